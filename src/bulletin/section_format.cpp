/*
 * Builds box tops and grouped numbers. Padding comes after grouping, because grouping drops the
 * blanks of any number above three digits.
 */
#include "bulletin/section_format.h"

#include "bulletin/number_format.h"

namespace dvbullet {

// The line is title length + runLength + 9 columns wide: "Credits" with 61 gives 77.
std::string BoxTop(const std::string& title, int runLength) {
    std::string top = "\x1b[0;34;40m\xC9\xCD\xCD\xCD\xB5 \x1b[1;36m";  // ╔═══╡
    top += title;
    top += "\x1b[0;34;40m \xC6";  // ╞
    top += std::string(static_cast<std::size_t>(runLength > 0 ? runLength : 0), '\xCD');
    return top + "\xBB\r\n";  // ╗
}

std::string FormatAmount(double amount, int fieldWidth, std::int16_t padWidth) {
    std::string text = InsertThousandsSeparators(WholeAmountText(amount, fieldWidth));
    PadLeftToWidth(text, padWidth);
    return text;
}

std::string FormatCount(std::int32_t count, int fieldWidth, std::int16_t padWidth) {
    std::string text = InsertThousandsSeparators(NumberText(count, fieldWidth));
    PadLeftToWidth(text, padWidth);
    return text;
}

}  // namespace dvbullet
