#pragma once
// Grouping and right-justifying the large numbers of the bulletin.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dvbullet {

// `source` with "," between each group of three digits before the decimal
// point. Blanks of a field width are dropped once separators go in; a number
// of three digits or fewer comes back unchanged, blanks and all.
std::string InsertThousandsSeparators(std::string_view source);

// Puts blanks in front of `text` until it is `width` characters long; a
// longer text is never cut, and a width of 0 or less leaves it as it is.
void PadLeftToWidth(std::string& text, std::int16_t width);

// Room for the digits of any long, and of any double in fixed notation
// without a fraction (the largest has 309 digits).
using DigitsRoom = std::array<char, 320>;
// The digits (and sign) of `value`, written into `room`. Inline, as every
// field of a bulletin row goes through both.
inline std::string_view DigitsOf(DigitsRoom& room, long value) {
    const char* end = std::to_chars(room.data(), room.data() + room.size(), value).ptr;
    return {room.data(), static_cast<std::size_t>(end - room.data())};
}
// How many blanks right-justify `digits` in a field of `width` characters.
inline std::size_t FieldPadding(std::string_view digits, int width) {
    return width > 0 && static_cast<std::size_t>(width) > digits.size()
               ? static_cast<std::size_t>(width) - digits.size()
               : 0;
}

// A whole number as printf's "%*ld" writes it: right-justified in a field
// of `width` characters, never cut.
std::string NumberText(long value, int width = 0);
// An amount rounded to whole credits as printf's "%*.0f" writes it.
std::string WholeAmountText(double amount, int width = 0);

}  // namespace dvbullet
