#include "gamedata/extended.h"

#include <bit>
#include <cstring>
#include <limits>

#include "gamedata/extended_wide.h"

namespace dvbullet {

namespace {

using Wide = WideUnsigned;

constexpr int kLargestExponent = 16383;  // top of the x87 range

// The lowest `count` bits set, 1 to 127 of them.
Wide LowBits(int count) { return (Wide{1} << count) - Wide{1}; }

bool RoundsUp(Wide kept, Wide rest, Wide half, bool sticky) {
    if (rest != half) return rest > half;
    return sticky || (kept.low & 1) != 0;  // exactly half way: to even
}

struct Rounded {
    std::uint64_t significand;
    int exponent;
};

// Rounds magnitude * 2^scale to 64 bits. `sticky` stands for nonzero bits
// below bit 0; callers pass it only with at least two bits to drop, so the
// rounding decision is exact.
Rounded RoundTo64(Wide magnitude, int scale, bool sticky) {
    const int top = TopBit(magnitude);
    int exponent = top + scale;
    if (top <= 63) {
        return {(magnitude << (63 - top)).low, exponent};
    }
    const int drop = top - 63;
    Wide kept = magnitude >> drop;
    const Wide rest = magnitude & LowBits(drop);
    if (RoundsUp(kept, rest, Wide{1} << (drop - 1), sticky)) kept = kept + Wide{1};
    if (kept.high != 0) {  // rounded up to the next power of two
        kept = kept >> 1;
        ++exponent;
    }
    return {kept.low, exponent};
}

struct BinaryFormat {
    int precision;    // significand bits, the hidden one included
    int minExponent;  // of the smallest normal number
    int maxExponent;  // of the largest finite number; also the bias
    int totalBits;
};

// The biased exponent field of infinity and NaN: all ones.
std::uint64_t SpecialExponent(const BinaryFormat& format) {
    return static_cast<std::uint64_t>(format.maxExponent) * 2 + 1;
}

constexpr BinaryFormat kDouble{53, -1022, 1023, 64};
constexpr BinaryFormat kFloat{24, -126, 127, 32};

// IEEE bits of the nearest value of `format`, subnormals and infinity
// included, ties to even.
std::uint64_t Narrow(bool negative, std::uint64_t significand, int exponent, const BinaryFormat& format) {
    const std::uint64_t sign = negative ? std::uint64_t{1} << (format.totalBits - 1) : 0;
    if (significand == 0) return sign;
    const std::uint64_t infinity = SpecialExponent(format) << (format.precision - 1);
    if (exponent > format.maxExponent) return sign | infinity;
    const bool subnormal = exponent < format.minExponent;
    const int keep = subnormal ? format.precision - (format.minExponent - exponent) : format.precision;
    const int drop = 64 - keep;
    if (drop > 64) return sign;  // below half the smallest subnormal
    Wide kept = Wide{significand} >> drop;
    const Wide rest = Wide{significand} & LowBits(drop);
    if (RoundsUp(kept, rest, Wide{1} << (drop - 1), false)) kept = kept + Wide{1};
    std::uint64_t mantissa = kept.low;
    // A subnormal that rounds up to the smallest normal encodes as such.
    if (subnormal) return sign | mantissa;
    if ((mantissa >> format.precision) != 0) {
        mantissa >>= 1;
        ++exponent;
        if (exponent > format.maxExponent) return sign | infinity;
    }
    const std::uint64_t hidden = std::uint64_t{1} << (format.precision - 1);
    const int biasedExponent = exponent + format.maxExponent;
    const auto biased = static_cast<std::uint64_t>(biasedExponent);
    return sign | (biased << (format.precision - 1)) | (mantissa & (hidden - 1));
}

Extended Largest(bool negative) { return Extended::FromParts(negative, ~std::uint64_t{0}, kLargestExponent); }

// A binary format's fields, decoded into an Extended.
Extended Widen(bool negative, std::uint64_t biased, std::uint64_t fraction, const BinaryFormat& format) {
    const int fractionBits = format.precision - 1;
    const int lowest = format.minExponent - fractionBits;  // of a subnormal's last bit
    if (biased == 0) return Extended::FromParts(negative, fraction, lowest + 63);
    if (biased == SpecialExponent(format)) return Largest(negative);
    const std::uint64_t significand = fraction | (std::uint64_t{1} << fractionBits);
    const int exponent = static_cast<int>(biased) - format.maxExponent - fractionBits;
    return Extended::FromParts(negative, significand, exponent + 63);
}

Extended Negated(const Extended& value) {
    return Extended::FromParts(!value.negative(), value.significand(), value.exponent());
}

bool MagnitudeBelow(const Extended& a, const Extended& b) {
    if (a.exponent() != b.exponent()) return a.exponent() < b.exponent();
    return a.significand() < b.significand();
}

}  // namespace

Extended Extended::FromParts(bool negative, std::uint64_t significand, int exponent) {
    Extended result;
    result.negative_ = negative;
    if (significand == 0) return result;
    const int shift = std::countl_zero(significand);
    result.significand_ = significand << shift;
    result.exponent_ = exponent - shift;
    return result;
}

Extended Extended::FromInt(std::int64_t value) {
    const bool negative = value < 0;
    const auto bits = static_cast<std::uint64_t>(value);
    return FromParts(negative, negative ? ~bits + 1 : bits, 63);
}

Extended Extended::FromDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return Widen((bits >> 63) != 0, (bits >> 52) & 0x7FF, bits & ((std::uint64_t{1} << 52) - 1), kDouble);
}

Extended Extended::FromFloat(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return Widen((bits >> 31) != 0, (bits >> 23) & 0xFF, bits & ((1u << 23) - 1), kFloat);
}

Extended operator+(const Extended& a, const Extended& b) {
    if (a.isZero() && b.isZero()) return Extended::FromParts(a.negative_ && b.negative_, 0, 0);
    if (a.isZero()) return b;
    if (b.isZero()) return a;
    const bool swap = MagnitudeBelow(a, b);
    const Extended& large = swap ? b : a;
    const Extended& small = swap ? a : b;
    // Two bits of headroom above the larger significand for the carry, 62
    // below it; what the shift drops of the smaller one is kept as a sticky
    // lowest bit.
    const Wide largeBits = Wide{large.significand_} << 62;
    const Wide smallFull = Wide{small.significand_} << 62;
    const int distance = large.exponent_ - small.exponent_;
    Wide smallBits = distance >= 128 ? Wide{} : smallFull >> distance;
    if (distance >= 128 || (smallBits << distance) != smallFull) smallBits = smallBits | Wide{1};
    const Wide sum = large.negative_ == small.negative_ ? largeBits + smallBits : largeBits - smallBits;
    if (sum == Wide{}) return Extended{};  // x - x is +0 when rounding to nearest
    const Rounded r = RoundTo64(sum, large.exponent_ - 63 - 62, false);
    return Extended::FromParts(large.negative_, r.significand, r.exponent);
}

Extended operator-(const Extended& a, const Extended& b) { return a + Negated(b); }

Extended operator*(const Extended& a, const Extended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.isZero() || b.isZero()) return Extended::FromParts(negative, 0, 0);
    const Wide product = MultiplyWide(a.significand_, b.significand_);
    const Rounded r = RoundTo64(product, (a.exponent_ - 63) + (b.exponent_ - 63), false);
    return Extended::FromParts(negative, r.significand, r.exponent);
}

Extended operator/(const Extended& a, const Extended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (b.isZero()) return Largest(negative);
    if (a.isZero()) return Extended::FromParts(negative, 0, 0);
    // Long division in two 64-bit steps: a quotient of 127 or 128 bits, and
    // the last remainder as the sticky bit.
    const WideQuotient high = DivideWide(Wide{a.significand_} << 63, b.significand_);
    const WideQuotient low = DivideWide(Wide{high.remainder, 0}, b.significand_);
    const Wide quotient{high.quotient, low.quotient};
    const Rounded r = RoundTo64(quotient, a.exponent_ - b.exponent_ - 127, low.remainder != 0);
    return Extended::FromParts(negative, r.significand, r.exponent);
}

double Extended::ToDouble() const {
    return std::bit_cast<double>(Narrow(negative_, significand_, exponent_, kDouble));
}

float Extended::ToFloat() const {
    const auto bits = Narrow(negative_, significand_, exponent_, kFloat);
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

std::int64_t Extended::TruncateToInt() const {
    if (isZero() || exponent_ < 0) return 0;
    if (exponent_ >= 63) {
        return negative_ ? std::numeric_limits<std::int64_t>::min()
                         : std::numeric_limits<std::int64_t>::max();
    }
    const auto magnitude = static_cast<std::int64_t>(significand_ >> (63 - exponent_));
    return negative_ ? -magnitude : magnitude;
}

}  // namespace dvbullet
