/*
 * Makes text fit to show, either at its own width or with control bytes spelled out.
 */
#include "host/shown_text.h"

#include <algorithm>

namespace dvbullet {

std::string ShowableText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), ShowableByte);
    return text;
}

std::string EscapeControlBytes(std::string_view text) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (!IsControlByte(c)) {
            escaped += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        escaped += "\\x";
        // The high four bits give the first digit, the low four the second: DEL becomes "\x7F".
        escaped += kHexDigits[byte >> 4];
        escaped += kHexDigits[byte & 0x0F];
    }
    return escaped;
}

}  // namespace dvbullet
