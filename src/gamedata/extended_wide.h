#pragma once
// The 128-bit unsigned integer the extended type computes in, held as two
// 64-bit halves. 32-bit hosts have no wider integer type, and computing in
// the same form on every host keeps the results the same bits everywhere.
// The small operations are inline: the extended type's own operations are
// made of little else.
#include <bit>
#include <compare>
#include <cstdint>

namespace dvbullet {

struct WideUnsigned {
    std::uint64_t high = 0;  // declared first: the defaulted comparison
    std::uint64_t low = 0;   // then orders by value

    constexpr WideUnsigned() = default;
    constexpr explicit WideUnsigned(std::uint64_t value) : low(value) {}
    constexpr WideUnsigned(std::uint64_t highHalf, std::uint64_t lowHalf) : high(highHalf), low(lowHalf) {}

    friend constexpr bool operator==(const WideUnsigned&, const WideUnsigned&) = default;
    friend constexpr auto operator<=>(const WideUnsigned&, const WideUnsigned&) = default;
};

// Shifts by 0 to 127 bits; other counts shift every bit out. The bits that
// cross between the halves move in two steps, so that no single shift is
// by 64 or more.
constexpr WideUnsigned operator<<(const WideUnsigned& value, int count) {
    if (count < 0 || count >= 128) return {};
    if (count >= 64) return {value.low << (count - 64), 0};
    return {(value.high << count) | (value.low >> 1 >> (63 - count)), value.low << count};
}

constexpr WideUnsigned operator>>(const WideUnsigned& value, int count) {
    if (count < 0 || count >= 128) return {};
    if (count >= 64) return WideUnsigned{value.high >> (count - 64)};
    return {value.high >> count, (value.low >> count) | (value.high << 1 << (63 - count))};
}

// Modulo 2^128, as unsigned integers wrap.
constexpr WideUnsigned operator+(const WideUnsigned& a, const WideUnsigned& b) {
    const std::uint64_t low = a.low + b.low;
    const std::uint64_t carry = low < a.low ? 1 : 0;
    return {a.high + b.high + carry, low};
}

constexpr WideUnsigned operator-(const WideUnsigned& a, const WideUnsigned& b) {
    const std::uint64_t borrow = a.low < b.low ? 1 : 0;
    return {a.high - b.high - borrow, a.low - b.low};
}

constexpr WideUnsigned operator&(const WideUnsigned& a, const WideUnsigned& b) {
    return {a.high & b.high, a.low & b.low};
}

constexpr WideUnsigned operator|(const WideUnsigned& a, const WideUnsigned& b) {
    return {a.high | b.high, a.low | b.low};
}

// Position of the highest set bit, 0 to 127; -1 for zero.
constexpr int TopBit(const WideUnsigned& value) {
    if (value.high != 0) return 127 - std::countl_zero(value.high);
    return 63 - std::countl_zero(value.low);
}

// The exact product of two 64-bit numbers, from four 32-bit products.
constexpr WideUnsigned MultiplyWide(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLow = 0xFFFFFFFFu;
    const std::uint64_t lowLow = (a & kLow) * (b & kLow);
    const std::uint64_t lowHigh = (a & kLow) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & kLow);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    // Bits 32 to 63 of the three lower products; below 3 * 2^32, no overflow.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLow) + (highLow & kLow);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & kLow)};
}

struct WideQuotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// Divides a 128-bit number by a 64-bit one whose top bit is set (as every
// significand of the extended type is), where the quotient fits in 64 bits:
// the numerator's high half is below the divisor.
WideQuotient DivideWide(const WideUnsigned& numerator, std::uint64_t divisor);

}  // namespace dvbullet
