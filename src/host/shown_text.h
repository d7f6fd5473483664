#pragma once
// Texts read from files (names, paths, fields) on their way to a reader: a
// control byte among them could drive the reader's terminal, so none is
// ever passed on raw.
#include <string>
#include <string_view>

namespace dvbullet {

// The bytes that drive a terminal instead of showing a character: 0x00 to
// 0x1F and DEL (0x7F). Code page 437's upper half (0x80 to 0xFF) is text.
constexpr bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// `c` as a bulletin or the screen shows it: a control byte as "?", any
// other byte as it is.
constexpr char ShowableByte(char c) { return IsControlByte(c) ? '?' : c; }

// `text` with each byte as ShowableByte shows it: it keeps its width.
std::string ShowableText(std::string text);

// `text` for a line on standard output or error: each control byte as "\x"
// and two capital hex digits (ESC as "\x1B"), every other byte as it is.
std::string EscapeControlBytes(std::string_view text);

}  // namespace dvbullet
