#include <gtest/gtest.h>

#include <string>

#include "host/shown_text.h"

using namespace dvbullet;

namespace {

// Each text as the bulletins and the screen show it (every control byte as
// "?", the width kept) and as a line on standard output or error gives it
// (every control byte as "\x" and two capital hex digits).
TEST(ShownText, ControlBytesNeverPassRaw) {
    struct Case {
        std::string text, showable, escaped;
    } cases[] = {
        {"\x1b[2J\x1b[31mRed\x07", "?[2J?[31mRed?", "\\x1B[2J\\x1B[31mRed\\x07"},
        // A clipboard write, as a ship name or a path could carry it.
        {"\x1b]52;c;cm0gLXJm\x07Hawk", "?]52;c;cm0gLXJm?Hawk", "\\x1B]52;c;cm0gLXJm\\x07Hawk"},
        {std::string("a\0b\x1f\x7f", 5), "a?b??", "a\\x00b\\x1F\\x7F"},
        {"\x1f\x20\x7e\x7f\x80", "? ~?\x80", "\\x1F ~\\x7F\x80"},  // the edges of the control bytes
        {"out\\\r\nbull.txt\t", "out\\??bull.txt?", "out\\\\x0D\\x0Abull.txt\\x09"},
        // Blanks, the code page's upper half and UTF-8 are ordinary text.
        {"Zo\x94 \x8E\xFF", "Zo\x94 \x8E\xFF", "Zo\x94 \x8E\xFF"},
        {"/srv/bbs/\xC3\xA9t\xC3\xA9 ~x", "/srv/bbs/\xC3\xA9t\xC3\xA9 ~x", "/srv/bbs/\xC3\xA9t\xC3\xA9 ~x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowableText(c.text), c.showable) << c.escaped;
        EXPECT_EQ(EscapeControlBytes(c.text), c.escaped);
    }
}

}  // namespace
