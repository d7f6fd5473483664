/*
 * Collects a bulletin's bytes in memory, with formatted and plain text both passing through Write,
 * where the line-end rule is applied.
 */
#include "3_bulletin/bulletin_text.h"

#include <cstdarg>

#include "3_bulletin/section_format.h"

void BulletinText::Write(std::string_view text) {
    if (mode_ == Mode::Binary) {
        bytes_.append(text);
        return;
    }
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
        bytes_.append(text.substr(start, nl - start));
        bytes_.append("\r\n");
        start = nl + 1;
    }
    // The rest after the last newline, possibly empty: "a\nb" is stored as "a\r\n" and then "b".
    bytes_.append(text.substr(start));
}

void BulletinText::Printf(const char* format, ...) {
    FormatRoom room;
    std::string overflow;
    va_list args;
    va_start(args, format);
    const std::string_view text = FormatTextInto(room, overflow, format, args);
    va_end(args);
    Write(text);
}
