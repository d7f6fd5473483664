// The extended type against its exact definition: fixed cases that hold on
// every host, and on x86-64 a comparison with the x87 unit itself.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "gamedata/extended.h"

using namespace dvbullet;

namespace {

// Bit 63, the leading bit of a 64-bit significand. A value is significand * 2^(exponent - 63), so
// kTop with exponent 0 is 1.0 and kTop | (kTop >> 1) with exponent 0 is 1.5.
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// A zero has no meaningful exponent, so it is compared only for a nonzero significand; the sign is
// compared in both cases, which keeps +0 and -0 apart.
void ExpectParts(const Extended& value, bool negative, std::uint64_t significand, int exponent) {
    EXPECT_EQ(value.negative(), negative);
    EXPECT_EQ(value.significand(), significand);
    if (significand != 0) {
        EXPECT_EQ(value.exponent(), exponent);
    }
}

// A 64-bit significand has room for any int64 magnitude and any 53-bit double, so no conversion
// here may round. Each expected significand is shifted up until bit 63 is set.
TEST(ExtendedExact, ConversionsAreExact) {
    ExpectParts(Extended::FromInt(1), false, kTop, 0);
    // 3 is 1.5 * 2^1: the two top bits set, exponent 1.
    ExpectParts(Extended::FromInt(-3), true, kTop | (kTop >> 1), 1);
    // The magnitude 2^63 has no positive int64 counterpart, so a conversion that negated it as a
    // signed number would overflow.
    ExpectParts(Extended::FromInt(std::numeric_limits<std::int64_t>::min()), true, kTop, 63);
    // 2^63 - 1 is 63 one bits. Shifted up by one to fill bit 63 it leaves a zero at the bottom,
    // and its leading bit is worth 2^62.
    ExpectParts(Extended::FromInt(std::numeric_limits<std::int64_t>::max()), false, ~std::uint64_t{0} << 1,
                62);
    ExpectParts(Extended::FromDouble(0.5), false, kTop, -1);
    ExpectParts(Extended::FromFloat(-0.75f), true, kTop | (kTop >> 1), -1);
    // The double nearest 0.005 is 0x1.47AE147AE147Bp-8.
    ExpectParts(Extended::FromDouble(0.005), false, 0x147AE147AE147Bull << 11, -8);
    // Smallest subnormal double and float.
    ExpectParts(Extended::FromDouble(std::numeric_limits<double>::denorm_min()), false, kTop, -1074);
    // A subnormal has no implicit leading bit, so its lone low bit must be moved up to bit 63 and
    // the exponent lowered to match: here to -149, the weight of that bit.
    ExpectParts(Extended::FromFloat(std::numeric_limits<float>::denorm_min()), false, kTop, -149);
    EXPECT_TRUE(Extended::FromDouble(0.0).isZero());
    EXPECT_TRUE(Extended::FromDouble(-0.0).negative());
}

// With exponent 63 the last significand bit is worth exactly 1, so adding or subtracting 0.5 lands
// half way between two neighbours and shows which way a tie goes.
TEST(ExtendedExact, RoundsOnceToNearestTiesToEven) {
    const Extended two63 = Extended::FromParts(false, kTop, 63);        // 2^63
    const Extended oddWide = Extended::FromParts(false, kTop | 1, 63);  // 2^63 + 1
    const Extended half = Extended::FromDouble(0.5);
    // 2^-40 is small enough to vanish beside 2^63, yet 0.5 + 2^-40 is exact in 64 bits. The order
    // of the additions thus decides whether it survives.
    const Extended tiny = Extended::FromDouble(std::ldexp(1.0, -40));
    ExpectParts(two63 + Extended::FromInt(1), false, kTop | 1, 63);
    // 2^63 + 0.5 needs 65 bits: a tie, kept at the even neighbour.
    ExpectParts(two63 + half, false, kTop, 63);
    // 2^63 + 1.5 is half way between significands ending in 1 and 2; the even one, 2, wins.
    ExpectParts(oddWide + half, false, kTop | 2, 63);
    ExpectParts(oddWide - half, false, kTop, 63);
    // Off the tie by a little: rounded once, the little decides; rounded
    // twice, it is lost.
    ExpectParts(two63 + (half + tiny), false, kTop | 1, 63);
    // The first sum is a tie that falls back to 2^63; the 2^-40 added afterwards is far less than
    // half a unit and changes nothing.
    ExpectParts(two63 + half + tiny, false, kTop, 63);
    // This is 2^63 + 0.5 - 2^-40, just under the tie, so it goes down.
    ExpectParts(oddWide - (half + tiny), false, kTop, 63);
    // 1/3 and 2/3: the bits after the 64th are 1010..., so both round up.
    ExpectParts(Extended::FromInt(1) / Extended::FromInt(3), false, 0xAAAAAAAAAAAAAAABull, -2);
    ExpectParts(Extended::FromInt(2) / Extended::FromInt(3), false, 0xAAAAAAAAAAAAAAABull, -1);
    // (2^64 - 1)^2 = 2^128 - 2^65 + 1: the low 1 is dropped.
    const Extended ones = Extended::FromParts(false, ~std::uint64_t{0}, 63);
    // At exponent 127 the last bit is worth 2^64, and 2^128 - 2^65 is (2^64 - 2) * 2^64; hence the
    // significand 2^64 - 2.
    ExpectParts(ones * ones, false, ~std::uint64_t{0} - 1, 127);
    // A carry out of the top: (2^64 - 1) + 0.5 rounds up to 2^64.
    ExpectParts(ones + half, false, kTop, 64);
}

// Comparing with == cannot tell -0.0 from 0.0, so the sign is read with signbit after narrowing,
// which must itself keep the sign of a zero.
TEST(ExtendedExact, SignedZeros) {
    const Extended negativeZero = Extended::FromDouble(-0.0);
    EXPECT_TRUE(std::signbit((negativeZero + negativeZero).ToDouble()));
    // Zeros of opposite sign add up to +0 when rounding to nearest; only two negative zeros keep
    // the minus.
    EXPECT_FALSE(std::signbit((negativeZero + Extended()).ToDouble()));
    const Extended three = Extended::FromInt(3);
    // An exact cancellation gives +0, not the sign of either operand.
    EXPECT_FALSE(std::signbit((three - three).ToDouble()));
    // The sign of a product comes from the operands' signs alone, even when the result is zero.
    EXPECT_TRUE(std::signbit((negativeZero * three).ToDouble()));
    EXPECT_EQ((negativeZero + three).ToDouble(), 3.0);
}

// Truncation drops the fraction, so -2.5 becomes -2 and not -3. Values outside the int64 range are
// clamped to the nearer limit instead of wrapping.
TEST(ExtendedExact, TruncatesTowardZero) {
    struct Case {
        double value;
        std::int64_t expected;
    };
    // -2^63 is itself a valid int64 and must come through as a plain conversion; 1e30 and -1e30
    // are the rows that are clamped.
    const Case cases[] = {{0.0, 0},
                          {0.999, 0},
                          {-0.999, 0},
                          {2.5, 2},
                          {-2.5, -2},
                          {14.999999, 14},
                          {1e18, 1000000000000000000},
                          {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
                          {1e30, std::numeric_limits<std::int64_t>::max()},
                          {-1e30, std::numeric_limits<std::int64_t>::min()}};
    for (const Case& c : cases) {
        EXPECT_EQ(Extended::FromDouble(c.value).TruncateToInt(), c.expected) << c.value;
    }
}

// Below 2^-1022 a double has a fixed spacing of 2^-1074, so the number of bits kept shrinks with
// the exponent. Rounding has to happen at that spacing straight from the 64 bits; rounding to 53
// bits first could create a false tie.
TEST(ExtendedExact, NarrowsWithSubnormalsAndInfinity) {
    const double smallest = std::numeric_limits<double>::denorm_min();
    struct Case {
        std::uint64_t significand;
        int exponent;
        double expected;
    };
    // At the upper end, ~0 << 11 has exactly 53 one bits and is the largest double. With all 64
    // bits set the value lies nearer 2^1024 than that double, so it becomes infinity.
    const Case cases[] = {
        {kTop, -1075, 0.0},                         // half the smallest subnormal: tie to 0
        {kTop | 1, -1075, smallest},                // just above half
        {kTop | (kTop >> 1), -1074, 2 * smallest},  // 1.5 ulp: tie to even 2
        {kTop | (kTop >> 2), -1073, 2 * smallest},  // 2.5 ulp: tie to even 2
        {kTop, -1080, 0.0},
        {~std::uint64_t{0}, -1023, std::numeric_limits<double>::min()},  // up to the smallest normal
        {~std::uint64_t{0}, 1023, std::numeric_limits<double>::infinity()},
        {kTop, 1024, std::numeric_limits<double>::infinity()},
        {~std::uint64_t{0} << 11, 1023, std::numeric_limits<double>::max()},
    };
    for (const Case& c : cases) {
        const double got = Extended::FromParts(false, c.significand, c.exponent).ToDouble();
        // Bits are compared rather than values, so a result of -0.0 where 0.0 is expected fails
        // too.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.expected))
            << std::hex << c.significand << " " << std::dec << c.exponent;
    }
    // 2^200 is past the largest float, just under 2^128, and the overflow keeps its sign.
    EXPECT_EQ(Extended::FromParts(true, kTop, 200).ToFloat(), -std::numeric_limits<float>::infinity());
    // 1.5 units of the smallest float subnormal is a tie between 1 and 2 units; the even count, 2,
    // wins.
    EXPECT_EQ(Extended::FromParts(false, kTop | (kTop >> 1), -149).ToFloat(),
              2 * std::numeric_limits<float>::denorm_min());
}

// An infinite input must act as a value too large for either target: clamped as an integer,
// infinite as a float.
TEST(ExtendedExact, InfinitiesAndDivisionByZeroStaySane) {
    const Extended huge = Extended::FromDouble(std::numeric_limits<double>::infinity());
    EXPECT_EQ(huge.TruncateToInt(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(huge.ToFloat(), std::numeric_limits<float>::infinity());
    // Dividing by zero gives a quotient with the sign of the operands, large enough to clamp: -5 /
    // 0 truncates to the lowest int64.
    const Extended quotient = Extended::FromInt(-5) / Extended();
    EXPECT_TRUE(quotient.negative());
    EXPECT_EQ(quotient.TruncateToInt(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE((Extended() / Extended::FromInt(7)).isZero());
}

// Hard cases for arithmetic on two 64-bit halves, with results worked out
// by hand or in exact rational arithmetic, apart from this code. They run on
// every host, so a host whose results differ fails here.
struct HardCase {
    // Shown in the failure trace to tell which row went wrong.
    const char* what;
    // Computed while the table is being built, so a row holds a finished result and not the
    // operation.
    Extended got;
    bool negative;
    std::uint64_t significand;
    int exponent;
};

// The significands passed here all have bit 63 set, so the value lies from 2^exponent up to, but
// not including, 2^(exponent + 1).
Extended Positive(std::uint64_t significand, int exponent) {
    return Extended::FromParts(false, significand, exponent);
}

// The pointer pair lets tables of different lengths share one loop. Its checks are the non-fatal
// kind, so one bad row does not hide the rows after it.
void ExpectHardCases(const HardCase* begin, const HardCase* end) {
    for (const HardCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        ExpectParts(c->got, c->negative, c->significand, c->exponent);
    }
}

// Lets narrowed results be compared with exact hexadecimal patterns, where a decimal literal would
// hide which bits matter.
std::uint64_t DoubleBits(double value) { return std::bit_cast<std::uint64_t>(value); }
std::uint32_t FloatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(ExtendedHardCases, TiesCarriesAndBorrowsAcrossTheHalves) {
    const Extended one = Extended::FromInt(1);
    const Extended threeHalves = Positive(kTop | (kTop >> 1), 0);
    // A product of two 64-bit significands fills 127 or 128 bits. When it fills all 128, the
    // exponent is one more than the sum of the operands' exponents, which is why these products of
    // exponent 0 factors have exponent 1.
    const HardCase cases[] = {
        // 1.5 * 0xAAAAAAAAAAAAAAAE is 2^127 + 2^65 + 2^63 in units of the
        // last bit: the low half is exactly half way, the kept half even.
        {"product tie, even", threeHalves * Positive(0xAAAAAAAAAAAAAAAE, 0), false, 0x8000000000000002, 1},
        // ...B2: 2^127 + 5 * 2^64 + 2^63, half way above an odd half.
        {"product tie, odd", threeHalves * Positive(0xAAAAAAAAAAAAAAB2, 0), false, 0x8000000000000006, 1},
        // 1 - 2^-65 lies half way between 1 - 2^-64 (odd) and 1: the borrow
        // runs through both halves, the tie goes up to 1.
        {"difference tie", one - Positive(kTop, -65), false, kTop, 0},
        // 1 - 1.5 * 2^-65 is nearer 1 - 2^-64.
        {"difference below the tie", one - Positive(kTop | (kTop >> 1), -65), false, ~std::uint64_t{0}, -1},
        {"difference of a sticky bit only", one - Positive(kTop, -200), false, kTop, 0},
        // 2^63 + (1 - 2^-64): the smaller operand ends in the low half, its
        // top in the high one.
        {"sum across the halves", Positive(kTop, 63) + Positive(~std::uint64_t{0}, -1), false, kTop | 1, 63},
        // (2^64 - 2^32 + 1)^2 = 2^128 - 2^97 + 3 * 2^64 - 2^33 + 1.
        {"product with middle carries", Positive(0xFFFFFFFF00000001, 0) * Positive(0xFFFFFFFF00000001, 0),
         false, 0xFFFFFFFE00000003, 1},
        {"product of mixed halves", Positive(0x80000000FFFFFFFF, 0) * Positive(0xFFFFFFFF80000000, 0), false,
         0x80000000BFFFFFFF, 1},
        // Quotients whose first guesses of a 32-bit digit are one or two too
        // large, or a whole digit base too large.
        {"quotient, both digits guessed two too large",
         Positive(0x8000000200000000, 0) / Positive(0x80000000FFFFFFFF, 0), false, 0x80000000FFFFFFFF, 0},
        {"quotient, guess of a full digit base",
         Positive(0xFFFFFFFFFFFFFFFE, 0) / Positive(0x8000000080000000, 0), false, 0xFFFFFFFEFFFFFFFF, 0},
        // (2^64 - 1) / (2^63 + 1) is just under 2 - 3 * 2^-63.
        {"quotient just above three units below 2", Positive(~std::uint64_t{0}, 0) / Positive(kTop | 1, 0),
         false, 0xFFFFFFFFFFFFFFFD, 0},
        {"quotient just under 1", Positive(0xFFFFFFFF00000000, 0) / Positive(0xFFFFFFFF00000001, 0), false,
         ~std::uint64_t{0}, -1},
    };
    ExpectHardCases(std::begin(cases), std::end(cases));
}

// Exact arithmetic would give 52.5 + 0.5 = 53 for 21 of 40. The expected 52 comes from rounding to
// 64 bits after the division and again after the product, so no step may be merged, reordered or
// done more precisely.
TEST(ExtendedHardCases, PlanetCountsOnTheEdgeOfAHalf) {
    // citadels / planets * 100 + 0.5. 21/40 = 0x0.8666...66 with 0.4 of the
    // last bit dropped: times 100 it lies 0.625 of a bit under 52.5 and
    // rounds to the bit below, so the sum stays under 53: 52 %.
    // 23/40 = 0x0.9333...33 with 0.2 dropped: 0.3125 of a bit under 57.5,
    // which rounds to 57.5 itself: 58 %.
    const Extended hundred = Extended::FromInt(100);
    const Extended half = Extended::FromDouble(0.5);
    const Extended q21 = Extended::FromInt(21) / Extended::FromInt(40);
    const Extended q23 = Extended::FromInt(23) / Extended::FromInt(40);
    // At exponent 5 the top byte counts quarters: 0xD2 is 210 / 4 = 52.5, and 0xD1FF...FF is one
    // bit below it. Adding 0.5 raises the top byte by 2 without rounding, so that missing bit is
    // still there in the sum.
    const HardCase cases[] = {
        {"21/40", q21, false, 0x8666666666666666, -1},
        {"21/40 * 100", q21 * hundred, false, 0xD1FFFFFFFFFFFFFF, 5},
        {"21/40 * 100 + 0.5", q21 * hundred + half, false, 0xD3FFFFFFFFFFFFFF, 5},
        {"23/40", q23, false, 0x9333333333333333, -1},
        {"23/40 * 100", q23 * hundred, false, 0xE600000000000000, 5},
        {"23/40 * 100 + 0.5", q23 * hundred + half, false, 0xE800000000000000, 5},
    };
    ExpectHardCases(std::begin(cases), std::end(cases));
    EXPECT_EQ((q21 * hundred + half).TruncateToInt(), 52);
    EXPECT_EQ((q23 * hundred + half).TruncateToInt(), 58);
}

TEST(ExtendedHardCases, LargestAndSmallestValuesOfTheBulletins) {
    // The largest amount a six-byte real holds, (2 - 2^-39) * 2^126, in
    // every place money is counted, and the smallest, 2^-128.
    const Extended largest = Positive(0xFFFFFFFFFF000000, 126);
    const Extended smallest = Positive(kTop, -128);
    const Extended threefold = (largest + largest) + largest;
    // 444 * (2^40 - 1) needs 49 bits, so this product is exact, like the threefold sum before it.
    // The rounding in these cases comes from the divisions.
    const Extended allPlaces = largest * Extended::FromInt(444);
    // About 2^-264: a normal number as a double, but zero as a float, whose smallest step is
    // 2^-149.
    const Extended tiny = smallest / allPlaces;
    const Extended countFraction = Extended::FromInt(1) / Extended::FromInt(2147483647);
    const HardCase cases[] = {
        {"three largest amounts", threefold, false, 0xBFFFFFFFFF400000, 128},
        {"largest amount of its threefold", largest / threefold, false, 0xAAAAAAAAAAAAAAAB, -2},
        {"444 largest amounts", allPlaces, false, 0xDDFFFFFFFF220000, 135},
        {"smallest amount of them", tiny, false, 0x939A85C409CD42E2, -264},
        {"one of the largest count", countFraction, false, 0x8000000100000002, -31},
        {"largest count of the most negative",
         Extended::FromInt(2147483647) / Extended::FromInt(-2147483647 - 1), true, 0xFFFFFFFE00000000, -1},
    };
    ExpectHardCases(std::begin(cases), std::end(cases));
    EXPECT_EQ(FloatBits((largest / threefold).ToFloat()), 0x3EAAAAABu);
    EXPECT_EQ(DoubleBits(tiny.ToDouble()), 0x2F727350B88139A8u);
    EXPECT_EQ(FloatBits(tiny.ToFloat()), 0u);  // far below the smallest float
    // The quotient is 2^-31 * (1 + 2^-31 + ...). A float keeps 24 bits, so the excess disappears
    // and exactly 2^-31 remains.
    const float stored = countFraction.ToFloat();
    EXPECT_EQ(FloatBits(stored), 0x30000000u);  // 2^-31
    // Adding 0.005 before multiplying by 100 turns the later truncation into rounding to whole
    // percent. Here it gives about 0.50000005, which truncates to 0.
    const Extended percent =
        (Extended::FromFloat(stored) + Extended::FromDouble(0.005)) * Extended::FromInt(100);
    EXPECT_EQ(percent.TruncateToInt(), 0);
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64

// The fields of an x87 value as stored in memory.
Extended FromX87(long double value) {
    // The x87 format uses ten bytes; the rest of the array is padding with no defined content, so
    // it must stay out of any comparison.
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand = 0;
    // The significand is stored lowest byte first, so the loop starts at byte 7 and shifts each
    // byte in below the ones before it.
    for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
    // Bytes 8 and 9 hold the exponent in 15 bits, with the sign above them in bit 15.
    const int signAndExponent = bytes[8] | (bytes[9] << 8);
    const bool negative = (signAndExponent & 0x8000) != 0;
    // The stored exponent is biased by 16383: 1.0 is stored with 0x3FFF and comes out as 0. A zero
    // comes out as -16383, which is why SameAsX87 skips the exponent of zeros.
    return Extended::FromParts(negative, significand, (signAndExponent & 0x7FFF) - 16383);
}

::testing::AssertionResult SameAsX87(const Extended& got, long double expected) {
    const Extended want = FromX87(expected);
    if (got.negative() == want.negative() && got.significand() == want.significand() &&
        (got.isZero() || got.exponent() == want.exponent())) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << std::hexfloat << "got " << got.significand() << "p" << got.exponent() << ", x87 " << expected;
}

::testing::AssertionResult SameBits(double got, double want) {
    // Comparing bits makes the sign of a zero count, which == would ignore.
    if (std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hexfloat << got << " vs " << want;
}

::testing::AssertionResult SameBits(float got, float want) {
    // A separate float overload compares 32-bit patterns, so floats are not widened to double
    // first.
    if (std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hexfloat << got << " vs " << want;
}

// Doubles of the kinds the bulletin adds and divides, and kinds that make
// ties likely (few significant bits, far-apart exponents).
class Doubles {
public:
    // Picks one of five kinds with equal chance, then a random sign. The sign is applied to zeros
    // as well, so -0.0 can turn up as an operand.
    double Next() {
        std::uniform_int_distribution<int> kind(0, 4);
        std::uniform_int_distribution<int> coin(0, 1);
        double value = 0;
        switch (kind(random_)) {
            case 0: value = std::ldexp(FullSignificand(), Exponent(-80, 130)); break;
            case 1: value = std::ldexp(SparseSignificand(), Exponent(-30, 70)); break;
            // A right shift by 1 to 63 gives integers of widely varying size; at a shift of 63 one
            // bit is left, so zeros occur.
            case 2: value = static_cast<double>(random_() >> Exponent(1, 63)); break;
            // Whole hundredths below 10^9, mostly not exact in binary.
            case 3: value = static_cast<double>(random_() % 100000000000ull) / 100.0; break;
            // Pure powers of two, from 2^-64 to 2^65.
            default: value = std::ldexp(1.0, Exponent(-64, 64)) * (1 + coin(random_)); break;
        }
        return coin(random_) ? -value : value;
    }
    // Hands out the object's own generator, so numbers drawn through it and through Next come from
    // one sequence, and an added draw changes all later values.
    std::mt19937_64& random() { return random_; }

private:
    // Both ends are included. SparseSignificand also uses it for bit counts and bit positions.
    int Exponent(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double FullSignificand() {
        // The shift leaves 53 bits and the OR sets the topmost, so scaling by 2^-52 gives an exact
        // double in [1, 2).
        return static_cast<double>((random_() >> 11) | (std::uint64_t{1} << 52)) * 0x1p-52;
    }
    double SparseSignificand() {
        std::uint64_t bits = std::uint64_t{1} << 52;
        // Adds up to three bits below the leading one; a position drawn twice leaves fewer. With
        // so few bits set, results are often exact or exact ties.
        for (int i = Exponent(0, 3); i > 0; --i) bits |= std::uint64_t{1} << Exponent(0, 51);
        return static_cast<double>(bits) * 0x1p-52;
    }
    // The fixed seed makes a failing case come back on the next run with the same standard
    // library; the distributions may draw differently in another one.
    std::mt19937_64 random_{20240229};
};

TEST(ExtendedAgainstX87, SumsProductsAndQuotientsOfDoubles) {
    Doubles doubles;
    for (int i = 0; i < 300000; ++i) {
        const double a = doubles.Next();
        const double b = doubles.Next();
        // The operands are widened before any arithmetic, so each operation below is done and
        // rounded by the x87 unit at 64 bits rather than as a double.
        const long double la = a;
        const long double lb = b;
        const Extended ea = Extended::FromDouble(a);
        const Extended eb = Extended::FromDouble(b);
        // Checks the conversion first, so that a later mismatch points to the operation and not to
        // its input.
        ASSERT_TRUE(SameAsX87(ea, la));
        const Extended results[] = {ea + eb, ea - eb, ea * eb, ea / eb};
        const long double expected[] = {la + lb, la - lb, la * lb, la / lb};
        // Division by zero is the one place the type saturates instead.
        for (int op = 0; op < (b == 0 ? 3 : 4); ++op) {
            ASSERT_TRUE(SameAsX87(results[op], expected[op])) << a << " op" << op << " " << b;
            ASSERT_TRUE(SameBits(results[op].ToDouble(), static_cast<double>(expected[op])));
            ASSERT_TRUE(SameBits(results[op].ToFloat(), static_cast<float>(expected[op])));
        }
    }
}

TEST(ExtendedAgainstX87, FullWidthOperands) {
    std::mt19937_64 random(4711);
    for (int i = 0; i < 300000; ++i) {
        // 64-bit significands with runs of zeros or ones at the bottom, so
        // that ties and near-ties come up; exponents near and far apart.
        auto operand = [&random] {
            std::uint64_t significand = random() | kTop;
            // Clears 0 to 63 low bits. Bit 63 is never touched, so the significand stays
            // normalized.
            if (random() & 1) significand &= ~std::uint64_t{0} << (random() % 64);
            if (random() & 1) significand |= (std::uint64_t{1} << (random() % 64)) - 1;
            // Exponents run from -80 to 79. Two operands can thus be up to 159 apart, well past 64
            // bits, where the smaller one matters only for rounding.
            const int exponent = static_cast<int>(random() % 160) - 80;
            return Extended::FromParts((random() & 1) != 0, significand, exponent);
        };
        const Extended a = operand();
        const Extended b = operand();
        // Rebuilds the same number for the x87 unit without rounding: a 64-bit integer fits its
        // significand, ldexp changes just the exponent, and the factor of 1 or -1 sets the sign.
        const long double la = std::ldexp(static_cast<long double>(a.significand()), a.exponent() - 63) *
                               (a.negative() ? -1 : 1);
        const long double lb = std::ldexp(static_cast<long double>(b.significand()), b.exponent() - 63) *
                               (b.negative() ? -1 : 1);
        ASSERT_TRUE(SameAsX87(a + b, la + lb));
        ASSERT_TRUE(SameAsX87(a - b, la - lb));
        ASSERT_TRUE(SameAsX87(a * b, la * lb));
        // Needs no check for zero, as bit 63 is set in both operands.
        ASSERT_TRUE(SameAsX87(a / b, la / lb));
    }
}

// Each intermediate result must keep 64 bits: narrowing a + b to double before adding c could
// change the last bits of the sum.
TEST(ExtendedAgainstX87, ChainedSumsAsTheTotalsAddThem) {
    Doubles doubles;
    for (int i = 0; i < 100000; ++i) {
        const double a = doubles.Next(), b = doubles.Next(), c = doubles.Next();
        // The one cast is enough, as it makes both additions long double; the parentheses in the
        // next statement keep the same order.
        const long double sum = (static_cast<long double>(a) + b) + c;
        const Extended total = (Extended::FromDouble(a) + Extended::FromDouble(b)) + Extended::FromDouble(c);
        ASSERT_TRUE(SameAsX87(total, sum));
        ASSERT_TRUE(SameBits(total.ToDouble(), static_cast<double>(sum)));
        // The share divides by the sum, and division by zero is where the two sides differ by
        // design.
        if (sum == 0) continue;
        const long double share = (static_cast<long double>(a) / static_cast<long double>(sum)) * 28;
        ASSERT_TRUE(SameAsX87((Extended::FromDouble(a) / total) * Extended::FromInt(28), share));
    }
}

TEST(ExtendedAgainstX87, IntegersFloatsAndTruncation) {
    Doubles doubles;
    // Must stay a reference: a copy would start a second, identical sequence beside the one Next
    // draws from.
    auto& random = doubles.random();
    for (int i = 0; i < 200000; ++i) {
        const auto wide = static_cast<std::int64_t>(random() >> (random() % 64));
        const std::int64_t value = (random() & 1) ? -wide : wide;
        ASSERT_TRUE(SameAsX87(Extended::FromInt(value), static_cast<long double>(value)));
        const auto count = static_cast<std::int32_t>(random());
        // Setting the lowest bit keeps the divisor away from zero.
        const auto total = static_cast<std::int32_t>(random() >> (random() % 33)) | 1;
        const long double quotient = static_cast<long double>(count) / total;
        const Extended q = Extended::FromInt(count) / Extended::FromInt(total);
        ASSERT_TRUE(SameAsX87(q, quotient));
        const float f = static_cast<float>(quotient);
        ASSERT_TRUE(SameBits(q.ToFloat(), f));
        // The 0.005 is a double constant that is then widened, matching FromDouble(0.005). A long
        // double constant would be a slightly different number.
        const long double percent = (static_cast<long double>(f) + 0.005) * 100;
        const Extended p = (Extended::FromFloat(f) + Extended::FromDouble(0.005)) * Extended::FromInt(100);
        ASSERT_TRUE(SameAsX87(p, percent));
        ASSERT_EQ(p.TruncateToInt(), static_cast<std::int64_t>(percent));
        const double d = doubles.Next();
        // Converting a double outside the int64 range is undefined in C++, so the comparison stops
        // a little below 2^63, about 9.22e18.
        if (std::fabs(d) < 9e18) {
            ASSERT_EQ(Extended::FromDouble(d).TruncateToInt(), static_cast<std::int64_t>(d)) << d;
        }
    }
}

TEST(ExtendedAgainstX87, NarrowingNearTheEndsOfTheRanges) {
    std::mt19937_64 random(77);
    for (int i = 0; i < 200000; ++i) {
        // Random low bits, sometimes cut short so that ties come up.
        std::uint64_t significand = random() | kTop;
        if (random() & 1) significand &= ~std::uint64_t{0} << (random() % 64);
        // One half of the exponents runs from -1130 to -1011, across the subnormal doubles and
        // 2^-1022; the other from -170 to -111, across the subnormal floats and 2^-126.
        const int exponent = static_cast<int>(random() % 2) ? static_cast<int>(random() % 120) - 1130
                                                            : static_cast<int>(random() % 60) - 170;
        const Extended value = Extended::FromParts(false, significand, exponent);
        // Still exact: the x87 exponent reaches far below these values, so the first rounding
        // happens in the casts being compared.
        const long double exact = std::ldexp(static_cast<long double>(significand), exponent - 63);
        ASSERT_TRUE(SameAsX87(value, exact));
        ASSERT_TRUE(SameBits(value.ToDouble(), static_cast<double>(exact)));
        ASSERT_TRUE(SameBits(value.ToFloat(), static_cast<float>(exact)));
        // Adding 1140 moves the second group to 970 to 1029, on both sides of the double limit
        // 2^1024, so finite results and overflow to -infinity are both met.
        const Extended high = Extended::FromParts(true, significand, exponent + 1140);
        ASSERT_TRUE(SameBits(high.ToDouble(), static_cast<double>(-std::ldexp(exact, 1140))));
    }
}

#endif

}  // namespace
