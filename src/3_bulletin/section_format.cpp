#include "3_bulletin/section_format.h"

#include <cstdarg>
#include <cstdio>

#include "3_bulletin/number_format.h"

std::string FormatTextList(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string FormatSectionText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextList(format, args);
    va_end(args);
    return text;
}

std::string BoxTop(const std::string& title, int runLength) {
    std::string top = "\x1b[0;34;40m\xC9\xCD\xCD\xCD\xB5 \x1b[1;36m";  // ╔═══╡
    top += title;
    top += "\x1b[0;34;40m \xC6";  // ╞
    top += std::string(static_cast<std::size_t>(runLength > 0 ? runLength : 0), '\xCD');
    return top + "\xBB\r\n";  // ╗
}

std::string FormatAmount(double amount, int fieldWidth, std::int16_t padWidth) {
    std::string text = InsertThousandsSeparators(FormatSectionText("%*.0f", fieldWidth, amount));
    PadLeftToWidth(text, padWidth);
    return text;
}

std::string FormatCount(std::int32_t count, int fieldWidth, std::int16_t padWidth) {
    std::string text =
        InsertThousandsSeparators(FormatSectionText("%*ld", fieldWidth, static_cast<long>(count)));
    PadLeftToWidth(text, padWidth);
    return text;
}
