/*
 * Compares and pads text byte by byte, independent of the locale.
 */
#include "host/ascii_text.h"

namespace dvbullet {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(static_cast<unsigned char>(a[i])) != AsciiUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void PadToWidth(std::string& text, int width) {
    // A negative width would turn into a huge size, so it empties the text instead.
    text.resize(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
}

}  // namespace dvbullet
