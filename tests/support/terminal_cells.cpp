/*
 * Rebuilds a terminal screen from captured text with its colour sequences and checks the cells
 * against PC text attributes. ParseCapture goes through the bytes once, keeping a pen that SGR
 * sequences change and that is copied into the cell of each glyph. For a check, ColoursOfCell and
 * ColoursOfAttribute bring the two sides to one form, CellColours, in the terminal's colour order.
 * Expected text comes as code page 437, one byte to a cell, and becomes UTF-8 before glyphs are
 * compared. The frame and heading checks are built on ShowsText; ShowsBlanks compares cells
 * itself.
 */
#include "support/terminal_cells.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

// The numbers of one SGR sequence; sub-parameters after ':' are dropped, an
// empty parameter counts as 0.
std::vector<int> SgrNumbers(const std::string& parameters) {
    // For example "4:3;31" gives 4 and 31, and "1;;31" gives 1, 0 and 31.
    std::vector<int> numbers;
    std::string current;
    bool sub = false;
    auto flush = [&] {
        // After a ':' the main number has already been stored, so only the sub-parameter state is
        // cleared.
        if (!sub) numbers.push_back(current.empty() ? 0 : std::stoi(current));
        current.clear();
        sub = false;
    };
    for (char c : parameters) {
        if (c == ';') {
            flush();
        } else if (c == ':') {
            if (!sub) numbers.push_back(current.empty() ? 0 : std::stoi(current));
            current.clear();
            sub = true;
        } else if (!sub && c >= '0' && c <= '9') {
            current += c;
        }
    }
    // The last number has no ';' after it. For an empty string this stores a single 0, which makes
    // a bare "ESC[m" a reset.
    flush();
    return numbers;
}

// An extended colour (38/48/58 ; 5 ; n or ; 2 ; r ; g ; b) starting at
// numbers[i]; gives the palette index (-2 for direct colour) and moves i.
int ExtendedColour(const std::vector<int>& numbers, size_t& i) {
    if (i + 1 < numbers.size() && numbers[i + 1] == 5 && i + 2 < numbers.size()) {
        // Leaves i on the last number used, as the caller's loop steps on from there: in 38;5;196
        // it ends on 196.
        i += 2;
        return numbers[i];
    }
    if (i + 1 < numbers.size() && numbers[i + 1] == 2) {
        // May move i past the end when the sequence is cut short; the caller's loop then simply
        // stops.
        i += 4;
        return -2;
    }
    return -2;
}

// Applies the numbers in order, so a later one overrides an earlier one. What a sequence does not
// name stays as it was in the pen, and numbers without a branch here change nothing.
void ApplySgr(const std::vector<int>& numbers, TerminalCell& pen) {
    for (size_t i = 0; i < numbers.size(); ++i) {
        int n = numbers[i];
        if (n == 0) {
            pen = TerminalCell{};
        } else if (n == 1) {
            pen.bold = true;
        } else if (n == 5 || n == 6) {
            pen.blink = true;
        } else if (n == 7) {
            pen.reverse = true;
        } else if (n == 22) {
            pen.bold = false;
        } else if (n == 25) {
            pen.blink = false;
        } else if (n == 27) {
            pen.reverse = false;
        } else if (n >= 30 && n <= 37) {
            pen.fg = n - 30;
        } else if (n == 38) {
            pen.fg = ExtendedColour(numbers, i);
        } else if (n == 39) {
            pen.fg = -1;
        } else if (n >= 40 && n <= 47) {
            pen.bg = n - 40;
        } else if (n == 48) {
            pen.bg = ExtendedColour(numbers, i);
        } else if (n == 49) {
            pen.bg = -1;
        } else if (n == 58) {
            // Called only to move i past the colour's numbers; otherwise the 5 of 58;5;1 would be
            // taken for blink and the 1 for bold.
            ExtendedColour(numbers, i);  // underline colour: not ours
        } else if (n >= 90 && n <= 97) {
            // Bright colours take 8 to 15, so 94 becomes 12, which ColoursOfCell splits into
            // colour 4 and bright.
            pen.fg = n - 90 + 8;
        } else if (n >= 100 && n <= 107) {
            pen.bg = n - 100 + 8;
        }
    }
}

// Bytes in a glyph, told from its first byte. ASCII counts as 1, and so does a stray continuation
// byte, so the parser still moves forward.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Swaps the red and blue bits: PC colour order to the terminal's.
int SwapRedBlue(int colour) { return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2); }

// Gives the colours as compared and then the raw pen values, to show whether bold or reverse had a
// part in a mismatch.
std::string DescribeCell(const TerminalCell& cell) {
    CellColours c = ColoursOfCell(cell);
    std::ostringstream text;
    text << "'" << cell.glyph << "' fg " << c.fg << (c.bright ? " bright" : "") << " bg " << c.bg
         << (c.brightBackground ? " bright" : "") << (c.blink ? " blink" : "") << " (raw fg " << cell.fg
         << " bg " << cell.bg << (cell.bold ? " bold" : "") << (cell.reverse ? " reverse" : "") << ")";
    return text.str();
}

std::string DescribeAttribute(unsigned char attribute) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", attribute);
    return text;
}

// Compares one cell with a glyph and an attribute; an empty result is a match.
std::string CellMismatch(const TerminalScreen& screen, int row, int column, const std::string& glyph,
                         unsigned char attribute, BitSeven seven) {
    // Checked before At is called, so a position off the screen becomes a failure message.
    if (row < 0 || row >= screen.rows || column < 0 || column >= screen.columns)
        return "cell (" + std::to_string(row) + "," + std::to_string(column) + ") is off the screen";
    const TerminalCell& cell = screen.At(row, column);
    // Colours are compared as resolved, so a bright blue sent as bold plus 34 matches the same
    // attribute as one sent as 94.
    if (cell.glyph == glyph && ColoursOfCell(cell) == ColoursOfAttribute(attribute, seven)) return {};
    return "cell (" + std::to_string(row) + "," + std::to_string(column) + ") shows " + DescribeCell(cell) +
           ", expected '" + glyph + "' in " + DescribeAttribute(attribute) + "\nrow: [" + screen.Row(row) +
           "]";
}

}  // namespace

// The length counts cells, not bytes, and the text is cut at the right edge.
std::string TerminalScreen::Text(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length && c < columns; ++c) text += At(row, c).glyph;
    return text;
}

// Searches row by row, so a text that runs over from one row to the next is not found.
bool TerminalScreen::Contains(const std::string& utf8) const {
    for (int r = 0; r < rows; ++r)
        if (Row(r).find(utf8) != std::string::npos) return true;
    return false;
}

// Expects rows already laid out and parted by line feeds, as cursor movements are not followed.
// Rows past the given count are not read, and cells that the capture does not reach keep their
// default.
TerminalScreen ParseCapture(const std::string& captured, int rows, int columns) {
    TerminalScreen screen;
    screen.rows = rows;
    screen.columns = columns;
    screen.cells.assign(rows, std::vector<TerminalCell>(columns));
    // Kept across line feeds: a colour set on one row holds on the next until a sequence changes
    // it.
    TerminalCell pen;
    int row = 0, column = 0;
    size_t i = 0;
    while (i < captured.size() && row < rows) {
        unsigned char byte = static_cast<unsigned char>(captured[i]);
        if (byte == '\n') {
            ++row;
            column = 0;
            ++i;
        } else if (byte == 0x1B && i + 1 < captured.size() && captured[i + 1] == '[') {
            size_t end = i + 2;
            while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7E)) ++end;
            // A sequence ends at its first byte from 0x40 to 0x7E. Only those ending in 'm' have
            // an effect; others are skipped whole. One cut off by the end of the capture is
            // dropped, and the loop ends.
            if (end < captured.size() && captured[end] == 'm')
                ApplySgr(SgrNumbers(captured.substr(i + 2, end - i - 2)), pen);
            i = end + 1;
        } else {
            size_t length = Utf8Length(byte);
            // Glyphs beyond the right edge are dropped but still read through, so that the next
            // row starts in the right place.
            if (column < columns) {
                TerminalCell cell = pen;
                cell.glyph = captured.substr(i, length);
                screen.cells[row][column] = cell;
            }
            ++column;
            i += length;
        }
    }
    return screen;
}

// For example 0x8C has colour bits 4, PC red, which become 1, the terminal's red. Bit 3 makes it
// bright, the background is 0, and bit 7 means blink or a bright background as `seven` says.
CellColours ColoursOfAttribute(unsigned char attribute, BitSeven seven) {
    CellColours colours;
    colours.fg = SwapRedBlue(attribute & 7);
    colours.bright = (attribute & 8) != 0;
    colours.bg = SwapRedBlue((attribute >> 4) & 7);
    const bool bitSeven = (attribute & 0x80) != 0;
    colours.blink = bitSeven && seven == BitSeven::Blink;
    colours.brightBackground = bitSeven && seven == BitSeven::BrightBackground;
    return colours;
}

CellColours ColoursOfCell(const TerminalCell& cell) {
    int fg = cell.fg, bg = cell.bg;
    // Defaults stand for light grey on black. They are filled in before the swap, so a reversed
    // default cell comes out as 0 on 7.
    if (fg == -1) fg = 7;
    if (bg == -1) bg = 0;
    if (cell.reverse) std::swap(fg, bg);
    CellColours colours;
    // Bold brightens whichever colour is in front after the swap, not the one the pen had as
    // foreground.
    colours.bright = cell.bold || fg >= 8;
    // Colours outside the 16 of a PC stay out of range, so they never match.
    colours.fg = fg >= 0 && fg < 16 ? fg % 8 : 100 + fg;
    colours.bg = bg >= 0 && bg < 16 ? bg % 8 : 100 + bg;
    colours.brightBackground = bg >= 8 && bg < 16;
    colours.blink = cell.blink;
    return colours;
}

// Throws on a high byte not listed here or a control byte, so a new symbol in an expected text
// needs its own case first.
std::string Cp437ToUtf8(const std::string& cp437) {
    std::string utf8;
    for (unsigned char byte : cp437) {
        switch (byte) {
            case 0xB3: utf8 += "\u2502"; break;  // vertical line
            case 0xBF: utf8 += "\u2510"; break;  // top right corner
            case 0xC0: utf8 += "\u2514"; break;  // bottom left corner
            case 0xC4: utf8 += "\u2500"; break;  // horizontal line
            case 0xD9: utf8 += "\u2518"; break;  // bottom right corner
            case 0xDA: utf8 += "\u250C"; break;  // top left corner
            case 0xF9: utf8 += "\u2219"; break;  // bullet operator
            case 0xFE: utf8 += "\u25A0"; break;  // black square
            default:
                if (byte >= 0x80 || byte < 0x20)
                    throw std::invalid_argument("no glyph for this code page 437 byte");
                utf8 += static_cast<char>(byte);
        }
    }
    return utf8;
}

::testing::AssertionResult ShowsText(const TerminalScreen& screen, int row, int column,
                                     const std::string& text, unsigned char attribute, BitSeven seven) {
    // Steps by code page bytes, one per cell. Stepping through the UTF-8 form would go wrong, as a
    // line glyph takes three bytes there. The first mismatch ends the check.
    for (size_t k = 0; k < text.size(); ++k) {
        std::string mismatch = CellMismatch(screen, row, column + static_cast<int>(k),
                                            Cp437ToUtf8(text.substr(k, 1)), attribute, seven);
        if (!mismatch.empty())
            return ::testing::AssertionFailure() << "text \"" << Cp437ToUtf8(text) << "\": " << mismatch;
    }
    return ::testing::AssertionSuccess();
}

void ExpectProgramHeading(const TerminalScreen& screen, int row, int column, const std::string& mode,
                          int authorColumn, BitSeven seven) {
    SCOPED_TRACE("the heading of " + mode);
    EXPECT_TRUE(ShowsText(screen, row, column, "Drevik Bulletin Generator ", 0x0E, seven));
    // The title before it is 26 characters long and the version 6, which puts the mode at 32. Of
    // these attributes only 0x8C has bit 7 set, so `seven` matters for the version alone.
    EXPECT_TRUE(ShowsText(screen, row, column + 26, "v 1.20", 0x8C, seven));
    EXPECT_TRUE(ShowsText(screen, row, column + 32, " (" + mode + ")", 0x0E, seven));
    EXPECT_TRUE(ShowsText(screen, row + 1, authorColumn, "By Pemberly", 0x0A, seven));
}

::testing::AssertionResult ShowsBlanks(const TerminalScreen& screen, int top, int left, int bottom, int right,
                                       unsigned char attribute) {
    // The rectangle includes all four edges. Foreground and blink are not compared, as a blank
    // shows only its background.
    const CellColours expected = ColoursOfAttribute(attribute);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            if (r < 0 || r >= screen.rows || c < 0 || c >= screen.columns)
                return ::testing::AssertionFailure() << "(" << r << "," << c << ") is off the screen";
            const TerminalCell& cell = screen.At(r, c);
            const CellColours shown = ColoursOfCell(cell);
            if (cell.glyph != " " || shown.bg != expected.bg ||
                shown.brightBackground != expected.brightBackground)
                return ::testing::AssertionFailure()
                       << "cell (" << r << "," << c << ") shows " << DescribeCell(cell)
                       << ", expected a blank on the background of " << DescribeAttribute(attribute)
                       << "\nrow: [" << screen.Row(r) << "]";
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsFrame(const TerminalScreen& screen, int top, int left, int bottom, int right,
                                      unsigned char attribute) {
    // The corners take one column each: left 0 and right 79 leave 78 lines between. `right` must
    // be greater than `left`, or the count goes negative and turns into a huge length.
    std::string inner(right - left - 1, '\xC4');
    auto row = [&](int r, char first, char last) {
        return ShowsText(screen, r, left, first + inner + last, attribute);
    };
    if (auto result = row(top, '\xDA', '\xBF'); !result) return result;
    if (auto result = row(bottom, '\xC0', '\xD9'); !result) return result;
    // Corners were checked with the top and bottom rows, so the sides cover only the rows between;
    // the inside is not looked at.
    for (int r = top + 1; r < bottom; ++r) {
        if (auto result = ShowsText(screen, r, left, "\xB3", attribute); !result) return result;
        if (auto result = ShowsText(screen, r, right, "\xB3", attribute); !result) return result;
    }
    return ::testing::AssertionSuccess();
}
