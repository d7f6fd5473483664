#include "gamedata/extended_wide.h"

namespace dvbullet {

namespace {

constexpr std::uint64_t kLowMask = 0xFFFFFFFFu;  // a 32-bit digit
constexpr std::uint64_t kDigitBase = std::uint64_t{1} << 32;

// One digit of a long division in base 2^32: divides the 96-bit number
// `upper` * 2^32 + `digit` by the 64-bit `divisor` (top bit set, `upper`
// below it). The first guess from the divisor's high digit is at most two
// too large; the loop brings it down.
std::uint64_t QuotientDigit(std::uint64_t upper, std::uint64_t digit, std::uint64_t divisor,
                            std::uint64_t& remainder) {
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & kLowMask;
    std::uint64_t guess = upper / divisorHigh;
    std::uint64_t rest = upper - guess * divisorHigh;
    while (guess >= kDigitBase || guess * divisorLow > ((rest << 32) | digit)) {
        --guess;
        rest += divisorHigh;
        if (rest >= kDigitBase) break;
    }
    // The true remainder is below the divisor, so arithmetic modulo 2^64
    // gives it exactly.
    remainder = ((upper << 32) | digit) - guess * divisor;
    return guess;
}

}  // namespace

WideQuotient DivideWide(const WideUnsigned& numerator, std::uint64_t divisor) {
    std::uint64_t partial = 0;
    const std::uint64_t high = QuotientDigit(numerator.high, numerator.low >> 32, divisor, partial);
    std::uint64_t remainder = 0;
    const std::uint64_t low = QuotientDigit(partial, numerator.low & kLowMask, divisor, remainder);
    return {(high << 32) | low, remainder};
}

}  // namespace dvbullet
