#pragma once
// Text as DOS programs handle it: case folds only for the letters a to z,
// and fields have fixed widths.
#include <string>
#include <string_view>

namespace dvbullet {

// `c` as a capital when it is a letter a to z; any other byte or key code
// as it is.
constexpr int AsciiUpper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// Cuts `text` after `width` characters, or fills it with blanks to `width`.
void PadToWidth(std::string& text, int width);

}  // namespace dvbullet
