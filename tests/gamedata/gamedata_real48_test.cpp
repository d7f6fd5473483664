/*
 * Checks the conversion between the six-byte Real48 and double in both directions. A table holds
 * the exact values, rounding cases, overflows and underflows with the code the encoder must return
 * for each. After that a million pseudo-random patterns are decoded, compared with a second
 * decoder written from the value formula, and encoded back to the same bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "gamedata/real48.h"

using namespace dvbullet;

namespace {

// Not every case can go both ways: a rounded, clamped or lost value does not decode to the double
// it came from, and bytes with exponent 0 do not come back from encoding 0.0.
enum class Direction { Both, DecodeOnly, EncodeOnly };

struct Real48Case {
    const char* what;
    Real48 bytes;
    double value;
    Direction direction;
    // 0 also covers a value that was merely rounded. 1 and 2 are positive and negative underflow,
    // 3 is too large, 4 infinity and 5 not a number.
    int code;  // of the encoding
};

// Exponent byte 255 stands for 255 - 129 = 126, and all 39 fraction bits set give 2 - 2^-39. The
// table uses these constants, so they must be defined before it.
const double kLargest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
constexpr Real48 kZeroBytes{};
constexpr Real48 kLargestBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
constexpr Real48 kLargestNegativeBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Worked example for 100: exponent byte 0x87 is 135, and 135 - 129 = 6 gives 64; 0x48 in the top
// fraction byte is 72/128 = 0.5625, and 64 * 1.5625 = 100. One unit of the fraction is 2^-39, so 1
// + 2^-40 lies exactly on a tie.
const Real48Case kCases[] = {
    {"one", {0x81, 0, 0, 0, 0, 0x00}, 1.0, Direction::Both, 0},
    {"minus one", {0x81, 0, 0, 0, 0, 0x80}, -1.0, Direction::Both, 0},
    {"half", {0x80, 0, 0, 0, 0, 0x00}, 0.5, Direction::Both, 0},
    {"hundred", {0x87, 0, 0, 0, 0, 0x48}, 100.0, Direction::Both, 0},
    {"exponent 0 is zero whatever follows",
     {0x00, 0x01, 0x02, 0x03, 0x04, 0x85},
     0.0,
     Direction::DecodeOnly,
     0},
    {"largest magnitude", kLargestBytes, kLargest, Direction::Both, 0},
    {"smallest magnitude", {0x01, 0, 0, 0, 0, 0}, std::ldexp(1.0, -128), Direction::Both, 0},
    {"plus zero", kZeroBytes, 0.0, Direction::Both, 0},
    {"minus zero loses its sign", kZeroBytes, -0.0, Direction::EncodeOnly, 0},
    {"half a unit rounds up", {0x81, 0x01, 0, 0, 0, 0}, 1.0 + std::ldexp(1.0, -40), Direction::EncodeOnly, 0},
    {"negative tie rounds away from zero",
     {0x81, 0x01, 0, 0, 0, 0x80},
     -(1.0 + std::ldexp(1.0, -40)),
     Direction::EncodeOnly,
     0},
    {"below half a unit is dropped, lower bits play no part",
     {0x81, 0, 0, 0, 0, 0},
     1.0 + std::ldexp(1.0, -41) + std::ldexp(1.0, -52),
     Direction::EncodeOnly,
     0},
    {"rounding carries into the exponent",
     {0x82, 0, 0, 0, 0, 0},
     2.0 - std::ldexp(1.0, -41),
     Direction::EncodeOnly,
     0},
    {"rounding up reaches the smallest magnitude",
     {0x01, 0, 0, 0, 0, 0},
     std::ldexp(2.0 - std::ldexp(1.0, -40), -129),
     Direction::EncodeOnly,
     0},
    {"too large", kLargestBytes, 1.8e38, Direction::EncodeOnly, 3},
    {"too large negative", kLargestNegativeBytes, -1.8e38, Direction::EncodeOnly, 3},
    {"rounding up past the largest", kLargestBytes, std::ldexp(2.0 - std::ldexp(1.0, -40), 126),
     Direction::EncodeOnly, 3},
    {"plus infinity", kLargestBytes, kInf, Direction::EncodeOnly, 4},
    {"minus infinity", kLargestNegativeBytes, -kInf, Direction::EncodeOnly, 4},
    {"not a number", kZeroBytes, kNaN, Direction::EncodeOnly, 5},
    {"positive underflow", kZeroBytes, std::ldexp(1.0, -129), Direction::EncodeOnly, 1},
    {"negative underflow", kZeroBytes, -std::ldexp(1.0, -129), Direction::EncodeOnly, 2},
    {"subnormal double", kZeroBytes, std::numeric_limits<double>::denorm_min(), Direction::EncodeOnly, 1},
};

// Compares bit patterns because == treats 0.0 and -0.0 as equal.
std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(Real48, ConvertsTheCasesOfTheTable) {
    for (const Real48Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.direction != Direction::EncodeOnly) {
            const double decoded = Real48ToDouble(c.bytes);
            EXPECT_EQ(BitsOf(decoded), BitsOf(c.value)) << decoded;  // +0.0, never -0.0
        }
        if (c.direction != Direction::DecodeOnly) {
            Real48 out;
            out.fill(0xAA);  // every byte must be written
            EXPECT_EQ(DoubleToReal48(c.value, out), c.code);
            EXPECT_EQ(out, c.bytes);
        }
    }
}

// Decodes by the value formula, independently of the bit-building code.
double ByFormula(const Real48& bytes) {
    if (bytes[0] == 0) return 0.0;
    std::uint64_t fraction = 0;
    // Starts at byte 5, so that it ends up on top. Bit 39 of the 40 bits is then the sign, and the
    // 39 below it are the fraction.
    for (int i = 5; i >= 1; --i) fraction = fraction << 8 | bytes[static_cast<std::size_t>(i)];
    const bool negative = (fraction >> 39) & 1;
    fraction &= (std::uint64_t{1} << 39) - 1;
    const double magnitude =
        std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -39), static_cast<int>(bytes[0]) - 129);
    return negative ? -magnitude : magnitude;
}

// Exact comparison is right here: 39 fraction bits fit into the 52 of a double, and exponents from
// -128 to 126 are within its normal range.
TEST(Real48, EveryNonZeroPatternDecodesExactlyAndEncodesBack) {
    // The fixed seed gives the same patterns in every run, so a reported pattern number can be
    // found again.
    std::mt19937_64 random(20240613);
    for (int i = 0; i < 1'000'000; ++i) {
        const std::uint64_t word = random();
        Real48 bytes;
        for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<std::uint8_t>(word >> (8 * b));
        // Exponent 0 decodes to 0.0 whatever follows and would not encode back. It is replaced by
        // a value from 1 to 255, taken from the top byte of the word, which the six bytes do not
        // use.
        if (bytes[0] == 0) bytes[0] = static_cast<std::uint8_t>(1 + (word >> 56) % 255);
        const double value = Real48ToDouble(bytes);
        ASSERT_EQ(value, ByFormula(bytes)) << "pattern " << i;
        Real48 back;
        ASSERT_EQ(DoubleToReal48(value, back), 0) << "pattern " << i;
        ASSERT_EQ(back, bytes) << "pattern " << i;
    }
}

}  // namespace
