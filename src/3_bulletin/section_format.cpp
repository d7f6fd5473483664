/*
 * Formats text through a fixed buffer with a string as fallback, and builds box edges and grouped
 * numbers from it. The number helpers format first, then insert separators, then pad.
 */
#include "3_bulletin/section_format.h"

#include <cstdarg>
#include <cstdio>

#include "3_bulletin/number_format.h"

std::string_view FormatTextInto(FormatRoom& room, std::string& overflow, const char* format, va_list args) {
    va_list again;
    // The first vsnprintf uses up `args`, so a copy is taken beforehand for a possible second
    // pass.
    va_copy(again, args);
    const int length = std::vsnprintf(room.data(), room.size(), format, args);
    std::string_view text;
    // The length leaves out the closing zero: 255 characters fit in the 256 bytes, 256 do not.
    // Zero or a negative length (a format error) gives an empty text.
    if (length > 0 && static_cast<std::size_t>(length) < room.size()) {
        text = std::string_view(room.data(), static_cast<std::size_t>(length));
    } else if (length > 0) {
        // Longer than any line of a bulletin: formatted again, at its length.
        overflow.assign(static_cast<std::size_t>(length), '\0');
        // The extra byte is the string's own terminator, where vsnprintf puts its closing zero.
        std::vsnprintf(overflow.data(), overflow.size() + 1, format, again);
        text = overflow;
    }
    va_end(again);
    return text;
}

std::string FormatSectionText(const char* format, ...) {
    FormatRoom room;
    std::string overflow;
    va_list args;
    va_start(args, format);
    // Copied into a string of its own, since the view points into locals that end with this
    // function.
    std::string text(FormatTextInto(room, overflow, format, args));
    va_end(args);
    return text;
}

std::string BoxTop(const std::string& title, int runLength) {
    std::string top = "\x1b[0;34;40m\xC9\xCD\xCD\xCD\xB5 \x1b[1;36m";  // ╔═══╡
    top += title;
    top += "\x1b[0;34;40m \xC6";  // ╞
    // A negative length cast to size_t would become enormous, so it counts as zero.
    top += std::string(static_cast<std::size_t>(runLength > 0 ? runLength : 0), '\xCD');
    return top + "\xBB\r\n";  // ╗
}

std::string FormatAmount(double amount, int fieldWidth, std::int16_t padWidth) {
    // The field width is applied before the separators go in and `padWidth` after, so the two
    // measure different texts.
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
