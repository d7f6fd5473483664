#include "bulletin/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace dvbullet {

namespace {

std::string RightJustified(std::string_view digits, int width) {
    const std::size_t padding = width > 0 && static_cast<std::size_t>(width) > digits.size()
                                    ? static_cast<std::size_t>(width) - digits.size()
                                    : 0;
    std::string text(padding, ' ');
    text.append(digits);
    return text;
}

// Room for any double in fixed notation without a fraction (the largest has
// 309 digits).
using AmountRoom = std::array<char, 320>;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

}  // namespace

std::string InsertThousandsSeparators(std::string_view source) {
    const std::size_t integerEnd = std::min(source.find('.'), source.size());
    const std::string_view integer = source.substr(0, integerEnd);
    if (std::count_if(integer.begin(), integer.end(), IsDigit) <= 3) return std::string(source);

    // Built from the last digit back, then turned round.
    std::string grouped;
    int groupLength = 0;
    for (auto it = integer.rbegin(); it != integer.rend(); ++it) {
        if (IsDigit(*it)) {
            if (groupLength == 3) {
                grouped += ',';
                groupLength = 0;
            }
            grouped += *it;
            ++groupLength;
        } else if (IsSign(*it)) {
            grouped += *it;
        }
    }
    std::reverse(grouped.begin(), grouped.end());
    grouped += source.substr(integerEnd);
    return grouped;
}

void PadLeftToWidth(std::string& text, std::int16_t width) {
    if (width <= 0 || text.size() >= static_cast<std::size_t>(width)) return;
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
}

// Two digits at a time from the last, then the sign and the blanks: every
// field of a trader row comes through here.
NumberField::NumberField(long value, int width) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // The magnitude as unsigned, so that the most negative long has one.
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    char* out = room_.data() + room_.size();
    while (magnitude >= 100) {
        const char* pair = kPairs + std::size_t{2} * (magnitude % 100);
        magnitude /= 100;
        *--out = pair[1];
        *--out = pair[0];
    }
    if (magnitude >= 10) {
        const char* pair = kPairs + std::size_t{2} * magnitude;
        *--out = pair[1];
        *--out = pair[0];
    } else {
        *--out = static_cast<char>('0' + magnitude);
    }
    if (value < 0) *--out = '-';
    const char* fieldStart = room_.data() + room_.size() - std::min(std::max(width, 0), kMaxWidth);
    while (out > fieldStart) *--out = ' ';
    start_ = static_cast<std::size_t>(out - room_.data());
}

std::string NumberText(long value, int width) {
    if (width <= NumberField::kMaxWidth) return std::string(NumberField(value, width).text());
    return RightJustified(NumberField(value, 0).text(), width);
}

// The C library's own conversion, exact for every double: a run writes
// only a few amounts, and to_chars with a precision would load the maths
// library for its rounding mode, which costs a run more than all of them.
// Infinities and NaNs are written here, alike on every host.
std::string WholeAmountText(double amount, int width) {
    if (std::isinf(amount) || std::isnan(amount)) {
        const bool negative = std::signbit(amount);
        const std::string_view name =
            std::isinf(amount) ? (negative ? "-inf" : "inf") : (negative ? "-nan" : "nan");
        return RightJustified(name, width);
    }
    AmountRoom room;
    const int length = std::snprintf(room.data(), room.size(), "%.0f", amount);
    return RightJustified({room.data(), static_cast<std::size_t>(length)}, width);
}

}  // namespace dvbullet
