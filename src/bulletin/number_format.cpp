#include "bulletin/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace dvbullet {

namespace {

std::string RightJustified(std::string_view digits, int width) {
    std::string text(FieldPadding(digits, width), ' ');
    text.append(digits);
    return text;
}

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

std::string NumberText(long value, int width) {
    DigitsRoom room;
    return RightJustified(DigitsOf(room, value), width);
}

// The C library's own conversion, exact for every double: a run writes
// only a few amounts, and to_chars with a precision would load the maths
// library for its rounding mode, which costs a run more than all of them.
// Infinities and NaNs are written here, alike on every host.
std::string WholeAmountText(double amount, int width) {
    if (std::isinf(amount) || std::isnan(amount)) {
        const std::string_view name = std::isinf(amount) ? "inf" : "nan";
        return RightJustified(std::signbit(amount) ? "-" + std::string(name) : std::string(name), width);
    }
    DigitsRoom room;
    const int length = std::snprintf(room.data(), room.size(), "%.0f", amount);
    return RightJustified({room.data(), static_cast<std::size_t>(length)}, width);
}

}  // namespace dvbullet
