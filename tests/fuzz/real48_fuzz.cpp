// Any six bytes as a Real48 and any eight as a double: a pattern with a
// non-zero exponent comes back unchanged through a double, a zero exponent
// is +0.0, and every double encodes with a result code and the bytes that
// code stands for.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "gamedata/real48.h"

using namespace dvbullet;

namespace {

constexpr Real48 kZeroBytes{};

Real48 LargestMagnitude(bool negative) {
    return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, static_cast<std::uint8_t>(negative ? 0xFF : 0x7F)};
}

void CheckPattern(const Real48& pattern) {
    const double value = Real48ToDouble(pattern);
    if (pattern[0] == 0) {
        FUZZ_CHECK(value == 0.0 && !std::signbit(value), "zero exponent does not decode to +0.0");
        return;
    }
    Real48 back{};
    FUZZ_CHECK(DoubleToReal48(value, back) == 0, "a decoded Real48 does not encode with code 0");
    FUZZ_CHECK(back == pattern, "decoding then encoding changed the bytes");
}

// The code the table gives for a double: magnitudes are compared with the
// bounds that round to the smallest and past the largest Real48 (half a unit
// of the last place, 39 fraction bits, ties away from zero).
int ExpectedCode(double value) {
    if (std::isnan(value)) return 5;
    if (std::isinf(value)) return 4;
    if (value == 0.0) return 0;
    const double magnitude = std::fabs(value);
    if (magnitude >= std::ldexp(1.0, 127) - std::ldexp(1.0, 86)) return 3;
    if (magnitude < std::ldexp(1.0, -128) - std::ldexp(1.0, -169)) return std::signbit(value) ? 2 : 1;
    return 0;
}

void CheckDouble(double value) {
    Real48 out{};
    out.fill(0xA5);  // every code writes all six bytes
    const int code = DoubleToReal48(value, out);
    FUZZ_CHECK(code == ExpectedCode(value), "wrong result code");
    if (code == 0 && value != 0.0) {
        // The nearest Real48: within half a unit of its last place, same sign.
        const double back = Real48ToDouble(out);
        FUZZ_CHECK(std::signbit(back) == std::signbit(value), "encoding lost the sign");
        FUZZ_CHECK(std::fabs(back - value) <= std::ldexp(std::fabs(value), -40),
                   "encoding is not the nearest");
    } else if (code == 3 || code == 4) {
        FUZZ_CHECK(out == LargestMagnitude(std::signbit(value)),
                   "out of range does not write the largest magnitude");
    } else {
        FUZZ_CHECK(out == kZeroBytes, "zero, underflow or not-a-number does not write six zero bytes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::size_t at = 0; at + 6 <= size; at += 6) {
        Real48 pattern{};
        std::memcpy(pattern.data(), data + at, 6);
        CheckPattern(pattern);
    }
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        double value = 0;
        std::memcpy(&value, data + at, 8);
        CheckDouble(value);
    }
    return 0;
}
