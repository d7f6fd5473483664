#pragma once
// Grouping and right-justifying the large numbers of the bulletin.
#include <array>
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

// A whole number right-justified in a field of `width` characters, as
// printf's "%*ld" writes it (never cut), for widths up to kMaxWidth; a wider
// field takes NumberText. Made once where a field goes into both bulletins.
class NumberField {
public:
    static constexpr int kMaxWidth = 64;
    NumberField(long value, int width);
    std::string_view text() const { return {room_.data() + start_, room_.size() - start_}; }
    operator std::string_view() const { return text(); }

private:
    std::array<char, kMaxWidth> room_;  // written from the end; only the text is read
    std::size_t start_;
};

// A whole number as printf's "%*ld" writes it: right-justified in a field
// of `width` characters, never cut.
std::string NumberText(long value, int width = 0);
// An amount rounded to whole credits as printf's "%*.0f" writes it.
std::string WholeAmountText(double amount, int width = 0);

}  // namespace dvbullet
