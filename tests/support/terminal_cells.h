#pragma once
// A terminal's screen as cells (glyph, colours, blink) read back from tmux,
// and checks of them in the PC text attributes our windows use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

// One character cell as the terminal holds it.
struct TerminalCell {
    std::string glyph = " ";  // one character, UTF-8
    int fg = -1;              // -1: the terminal's default; else palette index 0-255
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

// A captured screen: rows of cells, each row as wide as the pane.
struct TerminalScreen {
    int rows = 0;
    int columns = 0;
    std::vector<std::vector<TerminalCell>> cells;

    const TerminalCell& At(int row, int column) const { return cells.at(row).at(column); }
    // The glyphs of `length` cells from (row, column), as UTF-8.
    std::string Text(int row, int column, int length) const;
    std::string Row(int row) const { return Text(row, 0, columns); }
    // True when some row holds `utf8` anywhere.
    bool Contains(const std::string& utf8) const;
};

// Turns `capture-pane -e -p -N` output into cells. The SGR state runs on from
// one line to the next, as tmux writes only the changes.
TerminalScreen ParseCapture(const std::string& captured, int rows, int columns);

// Colours in PC terms: a colour 0-7 in the terminal's order (red = 1,
// blue = 4), the foreground's and the background's high intensity apart.
struct CellColours {
    int fg = 7;
    int bg = 0;
    bool bright = false;
    bool blink = false;
    bool brightBackground = false;
    bool operator==(const CellColours&) const = default;
};

// How bit 7 of an attribute shows: blinking on a terminal, as the
// background's high intensity on the Windows console.
enum class BitSeven { Blink, BrightBackground };

// What a PC text attribute (blue = 1, red = 4, bit 3 bright, bit 7 blink)
// should look like on the terminal.
CellColours ColoursOfAttribute(unsigned char attribute, BitSeven seven = BitSeven::Blink);

// What a cell shows, read tolerantly: bold or colours 8-15 both count as
// bright, the default colours as light grey on black, reverse swapped back.
CellColours ColoursOfCell(const TerminalCell& cell);

// Code page 437 text as the terminal shows it (the glyphs our windows use:
// lines, corners, bullet, square marker; everything else must be ASCII).
std::string Cp437ToUtf8(const std::string& cp437);

// Checks that the screen shows the code page 437 `text` at (row, column), every
// cell in `attribute`.
::testing::AssertionResult ShowsText(const TerminalScreen& screen, int row, int column,
                                     const std::string& text, unsigned char attribute,
                                     BitSeven seven = BitSeven::Blink);

// The heading of a window that carries the program's name, as the
// in-memory screen's ExpectProgramHeading (support/screen_cells.h) has it:
// from (row, column), the author on the next row from `authorColumn`.
void ExpectProgramHeading(const TerminalScreen& screen, int row, int column, const std::string& mode,
                          int authorColumn, BitSeven seven = BitSeven::Blink);

// Checks that every cell of the rectangle is a blank on the background of
// `attribute` (a blank's foreground cannot be seen, so it is not compared).
::testing::AssertionResult ShowsBlanks(const TerminalScreen& screen, int top, int left, int bottom, int right,
                                       unsigned char attribute);

// Checks a single-line frame with these outer corners, all in `attribute`.
::testing::AssertionResult ShowsFrame(const TerminalScreen& screen, int top, int left, int bottom, int right,
                                      unsigned char attribute);
