// Code page 437 glyphs, its text in UTF-8, and the colour mapping for the
// terminal.
#include <gtest/gtest.h>

#include <set>

#include "host/cp437.h"
#include "screen/terminal_colours.h"

using namespace dvbullet;

namespace {

TEST(Cp437, GlyphsOfTheCharactersTheProgramShows) {
    const std::pair<unsigned char, char32_t> glyphs[] = {
        {0xDA, U'\u250C'}, {0xC4, U'\u2500'}, {0xBF, U'\u2510'}, {0xB3, U'\u2502'}, {0xC0, U'\u2514'},
        {0xD9, U'\u2518'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'}, {0xB0, U'\u2591'}, {0xB1, U'\u2592'},
        {0xB2, U'\u2593'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'}, {0xCD, U'\u2550'},
        {0xBA, U'\u2551'}, {0xC9, U'\u2554'}, {0xBC, U'\u255D'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
        {0x80, U'\u00C7'}, {0x9B, U'\u00A2'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0x01, U'\u263A'},
        {0x07, U'\u2022'}, {0x1A, U'\u2192'}, {0x7F, U'\u2302'}, {0x00, U' '},      {'A', U'A'},
        {'~', U'~'},       {' ', U' '},
    };
    for (auto [byte, glyph] : glyphs) EXPECT_EQ(Cp437ToUnicode(byte), glyph) << int(byte);
}

TEST(Cp437, EveryUpperByteHasItsOwnGlyphAndComesBack) {
    std::set<char32_t> seen;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char32_t glyph = Cp437ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_GT(glyph, 0x7Fu) << byte;
        EXPECT_TRUE(seen.insert(glyph).second) << byte;
        EXPECT_EQ(UnicodeToCp437(glyph), byte);
    }
    EXPECT_EQ(UnicodeToCp437(U'A'), -1);
    EXPECT_EQ(UnicodeToCp437(U'\u263A'), -1);  // a control glyph is not typed as a control key
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);
}

TEST(Cp437, AsciiLookAlikes) {
    const std::pair<unsigned char, char> lookAlikes[] = {
        {0xDA, '+'}, {0xC4, '-'}, {0xB3, '|'}, {0xD9, '+'}, {0xCD, '='}, {0xBA, '|'}, {0xB0, '#'},
        {0xDB, '#'}, {0x82, 'e'}, {0x9A, 'U'}, {0xF9, '.'}, {0xFF, ' '}, {'x', 'x'},
    };
    for (auto [byte, ascii] : lookAlikes) EXPECT_EQ(Cp437AsciiLookAlike(byte), ascii) << int(byte);
    for (int byte = 0; byte <= 0xFF; ++byte) {
        char c = Cp437AsciiLookAlike(static_cast<unsigned char>(byte));
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << byte;
    }
}

TEST(TerminalColours, RedAndBlueSwapBetweenPcAndAnsi) {
    // PC: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey.
    // ANSI: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
    const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(AnsiColourOf(pc), ansi[pc]) << pc;
}

TEST(TerminalColours, AttributePartsOfTheProgramsColours) {
    struct Case {
        int attr, foreground, background;
        bool bright, blink;
    };
    const Case cases[] = {
        {0x4F, 7, 1, true, false},   // white on red
        {0x4E, 3, 1, true, false},   // yellow on red
        {0x74, 1, 7, false, false},  // red on light grey
        {0x1F, 7, 4, true, false},   // white on blue
        {0x8C, 1, 0, true, true},    // light red, blinking
        {0x03, 6, 0, false, false},  // cyan
        {0x09, 4, 0, true, false},   // light blue
    };
    for (const Case& c : cases) {
        AttributeParts p = SplitAttribute(c.attr);
        EXPECT_EQ(p.foreground, c.foreground) << c.attr;
        EXPECT_EQ(p.background, c.background) << c.attr;
        EXPECT_EQ(p.bright, c.bright) << c.attr;
        EXPECT_EQ(p.blink, c.blink) << c.attr;
    }
}

// Paths and dvconfig's values between code page 437 and UTF-8.
TEST(Cp437Text, GoesToUtf8AndBackAndRefusesWhatItCannotHold) {
    EXPECT_EQ(Cp437TextToUtf8("CAF\x82\\\xC9\xCD"), "CAF\xC3\xA9\\\xE2\x95\x94\xE2\x95\x90");
    std::string stored;
    ASSERT_TRUE(Utf8TextToCp437("caf\xC3\xA9 \xE2\x95\x94", stored));
    EXPECT_EQ(stored, "caf\x82 \xC9");
    struct Case {
        const char* text;
        bool utf8;  // valid UTF-8
    } cases[] = {
        {"plain", true},         {"\xE2\x82\xAC", true},  // the euro sign: UTF-8, but not in the code page
        {"caf\x82", false},                               // code page 437 as it is stored
        {"\xC0\xAF", false},                              // an overlong slash
        {"\xED\xA0\x80", false},                          // a surrogate
        {"\xE2\x82", false},                              // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
        std::string out;
        EXPECT_EQ(Utf8TextToCp437(c.text, out), std::string(c.text) == "plain") << c.text;
    }
}

}  // namespace
