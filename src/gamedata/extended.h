#pragma once
// Extended precision as the x87 unit computes it: a sign, a 64-bit
// significand and an exponent; each operation is exact, then rounded once to
// 64 bits, to nearest with ties to even. The same results on every host.
//
// The exponent is a plain int, wider than the x87 one; the values this
// program meets stay far inside either range. Zeros carry a sign as IEEE
// zeros do. A double or float infinity or NaN, and a division by zero, give
// the largest value of the x87 range with the sign of the result, so nothing
// downstream ever sees an undefined value.
#include <cstdint>

namespace dvbullet {

class Extended {
public:
    Extended() = default;  // +0
    static Extended FromInt(std::int64_t value);
    static Extended FromDouble(double value);
    static Extended FromFloat(float value);
    // significand * 2^(exponent - 63), normalised; exact.
    static Extended FromParts(bool negative, std::uint64_t significand, int exponent);

    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b);
    friend Extended operator*(const Extended& a, const Extended& b);
    friend Extended operator/(const Extended& a, const Extended& b);

    double ToDouble() const;             // rounded to nearest, ties to even
    float ToFloat() const;               // rounded to nearest, ties to even
    std::int64_t TruncateToInt() const;  // toward zero (saturates outside int64)

    bool isZero() const { return significand_ == 0; }
    bool negative() const { return negative_; }
    // The value is significand() * 2^(exponent() - 63); the top bit of the
    // significand is set unless the value is zero.
    std::uint64_t significand() const { return significand_; }
    int exponent() const { return exponent_; }

private:
    bool negative_ = false;
    std::uint64_t significand_ = 0;  // normalised: top bit set unless zero
    int exponent_ = 0;               // value = significand * 2^(exponent - 63)
};

}  // namespace dvbullet
