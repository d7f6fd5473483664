#pragma once
// Extended precision as the x87 unit computes it: a sign, a 64-bit
// significand and an exponent; each operation is exact, then rounded once to
// 64 bits, to nearest with ties to even. The same results on every host.
#include <cstdint>

class Extended {
public:
    Extended() = default;                 // +0
    static Extended FromInt(std::int64_t value);
    static Extended FromDouble(double value);
    static Extended FromFloat(float value);

    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b);
    friend Extended operator*(const Extended& a, const Extended& b);
    friend Extended operator/(const Extended& a, const Extended& b);

    double ToDouble() const;              // rounded to nearest, ties to even
    float ToFloat() const;                // rounded to nearest, ties to even
    std::int64_t TruncateToInt() const;   // toward zero (saturates outside int64)

    bool isZero() const { return significand_ == 0; }
    bool negative() const { return negative_; }

private:
    bool negative_ = false;
    std::uint64_t significand_ = 0;  // normalised: top bit set unless zero
    int exponent_ = 0;               // value = significand * 2^(exponent - 63)
};
