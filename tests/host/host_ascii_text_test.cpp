/*
 * Pins down text helpers that ignore the locale: case folding touches ASCII letters alone, and
 * padding gives a text exactly the requested width.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/ascii_text.h"

using namespace dvbullet;

namespace {

TEST(AsciiText, OnlyTheLettersAToZFold) {
    EXPECT_EQ(AsciiUpper('a'), 'A');
    EXPECT_EQ(AsciiUpper('z'), 'Z');
    // Neighbours of both letter ranges, plus 0x161, whose low byte is 'a': narrowing to a char
    // would wrongly fold it.
    for (int c : std::initializer_list<int>{'A', 'Z', '@', '[', '`', '{', '0', '\\', 0x82, 0xE9, 0x100 + 'a'})
        EXPECT_EQ(AsciiUpper(c), c) << c;
    EXPECT_TRUE(EqualIgnoringAsciiCase("DvData.dat", "DVDATA.DAT"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("DVDATA.DA", "DVDATA.DAT"));
    // Letters beyond ASCII are no capitals of each other here.
    EXPECT_FALSE(EqualIgnoringAsciiCase("\x82", "\x90"));
    // These differ by 0x20, just as 'A' and 'a' do, so masking that bit would match them.
    EXPECT_FALSE(EqualIgnoringAsciiCase("@", "`"));
}

TEST(AsciiText, PadToWidthCutsLongTextsAndFillsShortOnes) {
    struct Case {
        std::string text;
        std::string padded;
    } cases[] = {
        {"Captain Bartholomew Ravensworth III", "Captain Bartholomew Ravenswort"},
        {"Alpha", "Alpha                         "},
        {"", std::string(30, ' ')},
        {std::string(30, 'x'), std::string(30, 'x')},
    };
    for (auto& c : cases) {
        std::string text = c.text;
        PadToWidth(text, 30);
        EXPECT_EQ(text, c.padded);
    }
    std::string text = "kept";
    // A negative width counts as zero.
    PadToWidth(text, -3);
    EXPECT_EQ(text, "");
}

}  // namespace
