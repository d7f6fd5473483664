/*
 * Converts between the 6-byte Real48 format and doubles by moving bit fields, with no
 * floating-point arithmetic. Both directions go through a 48-bit word, least significant byte
 * first: exponent in the low byte, 39 fraction bits above it, sign on top. Reading is exact, while
 * writing rounds to 39 fraction bits. The result code reports values out of range, but the output
 * is set in every case.
 */
#include "gamedata/real48.h"

#include <cstring>

namespace dvbullet {

namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kFractionMask39 = (std::uint64_t{1} << 39) - 1;
constexpr std::uint64_t kFractionMask52 = (std::uint64_t{1} << 52) - 1;
constexpr int kExponentOffset = 894;                               // double bias 1023 less Real48 bias 129
constexpr std::uint64_t kSmallestExponent = 1 + kExponentOffset;   // 895
constexpr std::uint64_t kLargestExponent = 255 + kExponentOffset;  // 1149

std::uint64_t BitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOf(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Store(std::uint64_t word, Real48& out) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// All 48 bits set but the sign: (2 - 2^-39) * 2^126.
void StoreLargest(bool negative, Real48& out) {
    Store(((std::uint64_t{1} << 47) - 1) | (negative ? std::uint64_t{1} << 47 : 0), out);
}

}  // namespace

double Real48ToDouble(const Real48& value) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < value.size(); ++i) word |= std::uint64_t{value[i]} << (8 * i);
    const std::uint64_t exponent = word & 0xFF;
    // Exponent byte 0 means zero whatever the sign and fraction bits hold.
    if (exponent == 0) return 0.0;
    const std::uint64_t fraction = (word >> 8) & kFractionMask39;
    const std::uint64_t sign = (word >> 47) & 1;
    // 1.0 has exponent byte 129, and 129 + 894 gives 1023, the double's exponent for 1.0. The
    // shift by 13 widens the fraction from 39 to 52 bits.
    return DoubleOf(sign << 63 | (exponent + kExponentOffset) << 52 | fraction << 13);
}

int DoubleToReal48(double value, Real48& out) {
    std::uint64_t bits = BitsOf(value);
    const bool negative = (bits & kSignBit) != 0;
    // Catches -0.0 too, which is stored without its sign.
    if ((bits & ~kSignBit) == 0) {
        Store(0, out);
        return 0;
    }
    // Infinities and NaNs must leave before the rounding, whose carry could otherwise run into the
    // sign bit.
    if (((bits >> 52) & 0x7FF) == 0x7FF) {
        if ((bits & kFractionMask52) != 0) {
            Store(0, out);
            return 5;
        }
        StoreLargest(negative, out);
        return 4;
    }
    // Round on the highest dropped bit, ties away from zero; a carry out of
    // the fraction raises the exponent (it cannot reach the sign: the
    // exponent field is at most 2046 here).
    if (bits & (std::uint64_t{1} << 12)) bits += std::uint64_t{1} << 13;
    // Taken after the rounding: a value just below 2^127 can round up to exponent 1150 and so
    // count as overflow.
    const std::uint64_t exponent = (bits >> 52) & 0x7FF;
    if (exponent < kSmallestExponent) {
        Store(0, out);
        return negative ? 2 : 1;
    }
    if (exponent > kLargestExponent) {
        StoreLargest(negative, out);
        return 3;
    }
    const std::uint64_t fraction = (bits >> 13) & kFractionMask39;
    Store((exponent - kExponentOffset) | fraction << 8 | (negative ? std::uint64_t{1} << 47 : 0), out);
    return 0;
}

}  // namespace dvbullet
