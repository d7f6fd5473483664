// Reading tmux's captured screens back into cells and PC colours.
#include "support/terminal_cells.h"

#include <gtest/gtest.h>

namespace {

// The three sequences must add up: 33 sets the foreground (33 - 30 = 3) without clearing the bold
// and blink set before it, and only the 0 after "Hi" clears them.
TEST(TerminalCellsTest, AttributesAndColoursCarryOverSeparateSequences) {
    // tmux splits one SGR into attributes, foreground and background.
    TerminalScreen screen = ParseCapture("\x1B[1;5m\x1B[33m\x1B[44mHi\x1B[0m\x1B[39m\x1B[49m x\n", 1, 6);
    const TerminalCell& h = screen.At(0, 0);
    EXPECT_EQ(h.glyph, "H");
    EXPECT_EQ(h.fg, 3);
    EXPECT_EQ(h.bg, 4);
    EXPECT_TRUE(h.bold);
    EXPECT_TRUE(h.blink);
    EXPECT_EQ(screen.At(0, 1).fg, 3);
    const TerminalCell& blank = screen.At(0, 2);
    EXPECT_EQ(blank.fg, -1);
    EXPECT_EQ(blank.bg, -1);
    EXPECT_FALSE(blank.bold);
    EXPECT_FALSE(blank.blink);
    EXPECT_EQ(screen.At(0, 3).glyph, "x");
    // Cells past the end of the captured line are default blanks.
    EXPECT_EQ(screen.At(0, 5).glyph, " ");
    EXPECT_EQ(screen.At(0, 5).fg, -1);
}

// Colour 9 comes in two forms, 38;5;9 and the bright code 91 (91 - 90 + 8). A single sequence may
// also set both background and foreground, as the one before C does.
TEST(TerminalCellsTest, PaletteAndBrightForms) {
    TerminalScreen screen =
        ParseCapture("\x1B[38;5;9mA\x1B[91mB\x1B[48;5;4;38;5;15mC\x1B[22;25;39;49mD\x1B[mE\n", 1, 5);
    EXPECT_EQ(screen.At(0, 0).fg, 9);
    EXPECT_EQ(screen.At(0, 1).fg, 9);
    EXPECT_EQ(screen.At(0, 2).fg, 15);
    EXPECT_EQ(screen.At(0, 2).bg, 4);
    EXPECT_EQ(screen.At(0, 3).fg, -1);
    EXPECT_EQ(screen.At(0, 3).bg, -1);
    EXPECT_EQ(screen.At(0, 4).fg, -1);
}

// The line feed ends the row but not the colour, so background 1 still holds for the first cell of
// the second row. Each line glyph is three bytes but fills one cell.
TEST(TerminalCellsTest, StateRunsOnAcrossLinesAndGlyphsAreUtf8) {
    TerminalScreen screen = ParseCapture("\x1B[41m\xE2\x94\x8C\xE2\x94\x80\n\xE2\x94\x82\x1B[49mz\n", 2, 3);
    EXPECT_EQ(screen.At(0, 0).glyph, "\u250C");
    EXPECT_EQ(screen.At(0, 1).glyph, "\u2500");
    EXPECT_EQ(screen.At(1, 0).glyph, "\u2502");
    EXPECT_EQ(screen.At(1, 0).bg, 1);
    EXPECT_EQ(screen.At(1, 1).bg, -1);
    EXPECT_EQ(screen.Row(1), "\u2502z ");
}

// Blue and red trade bits 0 and 2 while green stays: 0x03, green 2 and blue 1, becomes 2 + 4 = 6.
// In 0x8C the low half is bright red, giving 1, and bit 7 is the blink.
TEST(TerminalCellsTest, PcAttributesSwapRedAndBlue) {
    struct Case {
        unsigned char attribute;
        CellColours colours;
    };
    for (const Case& c :
         {Case{0x0E, {3, 0, true, false}}, Case{0x8C, {1, 0, true, true}}, Case{0x1F, {7, 4, true, false}},
          Case{0x4F, {7, 1, true, false}}, Case{0x07, {7, 0, false, false}}, Case{0x03, {6, 0, false, false}},
          Case{0x09, {4, 0, true, false}}, Case{0x74, {1, 7, false, false}}}) {
        EXPECT_EQ(ColoursOfAttribute(c.attribute), c.colours) << int(c.attribute);
    }
}

TEST(TerminalCellsTest, BrightAsBoldOrHighColourAndDefaultsAsLightGrey) {
    TerminalCell bold;
    bold.fg = 3;
    bold.bold = true;
    TerminalCell high;
    high.fg = 11;
    EXPECT_EQ(ColoursOfCell(bold), ColoursOfAttribute(0x0E));
    EXPECT_EQ(ColoursOfCell(high), ColoursOfAttribute(0x0E));
    EXPECT_EQ(ColoursOfCell(TerminalCell{}), ColoursOfAttribute(0x07));
    // Foreground 4 on background 7 swaps to 7 on 4, light grey on blue, which is 0x17 in PC terms.
    TerminalCell reversed;
    reversed.fg = 4;
    reversed.bg = 7;
    reversed.reverse = true;
    EXPECT_EQ(ColoursOfCell(reversed), ColoursOfAttribute(0x17));
    TerminalCell odd;
    // An index above 15 must not pass for one of the PC colours, even where the palette's shade is
    // close to it.
    odd.fg = 196;
    EXPECT_NE(ColoursOfCell(odd).fg, ColoursOfAttribute(0x0C).fg);
}

// "abc" fails on the colour of c, which follows the reset, and "c" on its glyph, as b stands in
// column 1. "xy" starts in the last column and would run past the edge; that must give a failed
// result, not an exception.
TEST(TerminalCellsTest, ShowsTextReportsTheFirstWrongCell) {
    TerminalScreen screen = ParseCapture("\x1B[1;33mab\x1B[0mc\n", 1, 4);
    EXPECT_TRUE(ShowsText(screen, 0, 0, "ab", 0x0E));
    EXPECT_FALSE(ShowsText(screen, 0, 0, "abc", 0x0E));
    EXPECT_FALSE(ShowsText(screen, 0, 1, "c", 0x0E));
    EXPECT_FALSE(ShowsText(screen, 0, 3, "xy", 0x07));
}

}  // namespace
