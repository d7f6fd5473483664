// Windows on the in-memory screen: exact cells, centring, refusals,
// printing, the cursor and save-under.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "screen/window.h"
#include "support/fake_screen.h"
#include "support/screen_cells.h"

using namespace dvbullet;

namespace {

// The characters of `length` cells of a screen row.
std::string Chars(int row, int col, int length) {
    // Each cell code is cast to char so that the result compares equal to literals such as '\xDA'.
    // There is no bounds check here: the caller keeps row and col + length within the screen.
    std::string s;
    for (int c = col; c < col + length; ++c) s += static_cast<char>(Screen().at(row, c).ch);
    return s;
}

// True when every cell of the rectangle has attribute `attr`.
bool AllAttr(int top, int left, int bottom, int right, int attr) {
    // Both ends are inclusive, so 8, 9, 8, 69 checks a single row of 61 cells.
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (Screen().at(r, c).attr != attr) return false;
    return true;
}

// Cells are stored row after row, so cell (r, c) is at r * columns + c; tests that index a
// snapshot depend on this order.
std::vector<Cell> Snapshot() {
    std::vector<Cell> cells;
    for (int r = 0; r < Screen().rows(); ++r)
        for (int c = 0; c < Screen().columns(); ++c) cells.push_back(Screen().at(r, c));
    return cells;
}

// Fills the screen with a pattern so that save-under is visible.
void FillPattern() {
    // The letter follows r + c and the attribute follows the row, so text moved by one cell in any
    // direction no longer matches. Cell (8, 9), for example, gets 'A' + 17 = 'R' with attribute
    // 0x10 + 8 % 7 = 0x11.
    for (int r = 0; r < Screen().rows(); ++r)
        for (int c = 0; c < Screen().columns(); ++c)
            Screen().at(r, c) =
                Cell{static_cast<std::uint8_t>('A' + (r + c) % 26), static_cast<std::uint8_t>(0x10 + r % 7)};
}

// `inner` leaves out the two end characters: a window 61 columns wide needs 59. It must not be
// negative, as the cast to size_t would turn it into a huge length.
std::string Rule(char left, char fill, char right, int inner) {
    return std::string(1, left) + std::string(static_cast<std::size_t>(inner), fill) + right;
}

class WindowTest : public ::testing::Test {
protected:
    FakeScreen screen{false};  // no terminal: nothing pauses
};

TEST_F(WindowTest, StyleZeroDrawsSingleLineBorderAndBlankInside) {
    // The pattern goes down first so that a blank inside proves the window wrote the spaces; on an
    // empty screen it would prove nothing.
    FillPattern();
    // Corners are inclusive: rows 8 to 16 and columns 9 to 69 make 9 by 61 cells, with an inside
    // of 7 by 59. The last two arguments are the border's attribute and the inside's.
    ASSERT_GE(WinOpen(8, 9, 16, 69, 0, 0x4E, 0x4F), 0);
    EXPECT_EQ(Chars(8, 9, 61), Rule('\xDA', '\xC4', '\xBF', 59));
    for (int r = 9; r <= 15; ++r) EXPECT_EQ(Chars(r, 9, 61), Rule('\xB3', ' ', '\xB3', 59)) << r;
    EXPECT_EQ(Chars(16, 9, 61), Rule('\xC0', '\xC4', '\xD9', 59));
    EXPECT_TRUE(AllAttr(8, 9, 8, 69, 0x4E));
    EXPECT_TRUE(AllAttr(16, 9, 16, 69, 0x4E));
    EXPECT_TRUE(AllAttr(9, 9, 15, 9, 0x4E));
    EXPECT_TRUE(AllAttr(9, 69, 15, 69, 0x4E));
    EXPECT_TRUE(AllAttr(9, 10, 15, 68, 0x4F));
    // Just outside the corners nothing changed.
    EXPECT_EQ(Screen().at(7, 9).ch, 'A' + (7 + 9) % 26);
    EXPECT_EQ(Screen().at(8, 8).ch, 'A' + (8 + 8) % 26);
    EXPECT_EQ(Screen().at(17, 69).ch, 'A' + (17 + 69) % 26);
    EXPECT_EQ(Screen().at(16, 70).ch, 'A' + (16 + 70) % 26);
    EXPECT_EQ(WinOpenCount(), 1);
}

// On a terminal a growing window shows itself from the centre out, a row up
// and down and two columns left and right a step, 20 ms a step; without
// one it pauses for nothing. Either way it ends as the plain one does.
TEST_F(WindowTest, GrowingWindowGrowsStepByStepOnATerminalOnly) {
    FillPattern();
    ASSERT_GE(WinOpen(8, 0, 16, 79, 0, 0x0F, 0x0F), 0);
    // The snapshot holds the whole screen, so the comparison in the loop also proves that growing
    // leaves the pattern around the window alone.
    const std::vector<Cell> plain = Snapshot();

    for (bool onTerminal : {true, false}) {
        FakeScreen shown(onTerminal);
        shown.log.keepPresented = true;
        FakeClock clock;
        FillPattern();
        ASSERT_GE(WinOpen(8, 0, 16, 79, 0x80, 0x0F, 0x0F), 0);
        EXPECT_EQ(Snapshot(), plain);
        // From the centre (12, 39) to the corners: 20 steps of two columns.
        const std::size_t steps = onTerminal ? 20 : 0;
        // With zero steps the expected vector is empty, so the same check proves that no pause was
        // asked for off a terminal.
        EXPECT_EQ(clock.pauses, std::vector<std::chrono::milliseconds>(steps, std::chrono::milliseconds(20)));
        // This holds in both rounds: the steps are presented without a terminal too, and only the
        // waiting is left out.
        ASSERT_GE(shown.log.presented.size(), 21u);
        // One step out from (12, 39) gives rows 11 to 13 and columns 37 to 41, a complete small
        // window of 3 by 5.
        const ScreenBuffer& first = shown.log.presented[0];
        EXPECT_EQ(TextAt(first, 11, 37, 5), "\xDA\xC4\xC4\xC4\xBF");
        EXPECT_EQ(TextAt(first, 12, 37, 5), "\xB3   \xB3");
        EXPECT_EQ(TextAt(first, 13, 37, 5), "\xC0\xC4\xC4\xC4\xD9");
        EXPECT_EQ(first.at(10, 37).ch, 'A' + (10 + 37) % 26);
        // Index 3 is the fourth step: row 12 - 4 = 8 is the final top, while the columns have only
        // reached 39 - 8 = 31 and 39 + 8 = 47, which is 17 cells. From here on the window grows
        // sideways only.
        EXPECT_EQ(TextAt(shown.log.presented[3], 8, 31, 17), Rule('\xDA', '\xC4', '\xBF', 15));
    }
}

TEST_F(WindowTest, GrowingCaptionWindowInTheCornerStaysInsideItsCorners) {
    FillPattern();
    std::vector<Cell> before = Snapshot();
    // The centre column is 15, an odd distance from both sides, so eight steps of two columns
    // would reach -1 and 31. Each step has to be cut at the window's own corners, or it would
    // leave the screen on the left and draw over column 31 on the right.
    ASSERT_GE(WinOpen(0, 0, 4, 30, 0x80, 0x4F, 0x4F), 0);
    EXPECT_EQ(Chars(0, 0, 31), Rule('\xDA', '\xC4', '\xBF', 29));
    EXPECT_EQ(Chars(4, 0, 31), Rule('\xC0', '\xC4', '\xD9', 29));
    std::vector<Cell> after = Snapshot();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            if (r > 4 || c > 30) {
                ASSERT_EQ(after[r * 80 + c], before[r * 80 + c]) << r << "," << c;
            }
}

TEST_F(WindowTest, RefusedWindowsDrawNothing) {
    struct Case {
        const char* what;
        int top, left, bottom, right, style;
    };
    // Each case breaks one rule on a 25 by 80 screen, where the last row is 24 and the last column
    // 79. A single row or column is refused because the border needs two of each.
    const Case cases[] = {
        {"style 1", 2, 2, 10, 20, 1},
        {"style 0x81", 2, 2, 10, 20, 0x81},
        {"style 0x40", 2, 2, 10, 20, 0x40},
        {"top above the screen", -1, 2, 10, 20, 0},
        {"left of the screen", 2, -1, 10, 20, 0},
        {"bottom below the screen", 2, 2, 25, 20, 0},
        {"right of the screen", 2, 2, 10, 80, 0},
        {"one row", 5, 2, 5, 20, 0},
        {"one column", 2, 7, 10, 7, 0},
        {"upside down", 10, 2, 2, 20, 0},
    };
    FillPattern();
    std::vector<Cell> before = Snapshot();
    // One snapshot serves all cases because a refusal must change nothing. If one case did draw,
    // the later cases would report a difference as well, so look at the first failure.
    for (const Case& c : cases) {
        EXPECT_EQ(WinOpen(c.top, c.left, c.bottom, c.right, c.style, 0x0F, 0x0F), -1) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
        EXPECT_EQ(WinOpenCount(), 0) << c.what;
    }
}

TEST_F(WindowTest, SmallestAndFullScreenWindowsOpen) {
    // Two by two is the smallest size: the four corners fill it and there is no inside at all.
    EXPECT_GE(WinOpen(3, 3, 4, 4, 0, 0x07, 0x07), 0);
    EXPECT_EQ(Chars(3, 3, 2), "\xDA\xBF");
    EXPECT_EQ(Chars(4, 3, 2), "\xC0\xD9");
    EXPECT_GE(WinOpen(0, 0, 24, 79, 0x80, 0x07, 0x07), 0);
    EXPECT_EQ(Screen().at(24, 79).ch, 0xD9);
    EXPECT_EQ(WinOpenCount(), 2);
}

TEST(WindowCentring, TopAndLeftFollowTheScreenSize) {
    struct Case {
        int screenRows, screenColumns, bottom, right;
        int top, left;  // where the window lands, or -1 when refused
    };
    // `bottom` and `right` are the last row and column counted from 0, so the window has one more
    // of each: top = (rows - bottom - 1) / 2. For 24 rows and bottom 8 that is 15 / 2 = 7. The
    // division rounds toward zero, so a window one row too tall gives -1 / 2 = 0; the sign of the
    // result cannot reveal that it does not fit.
    const Case cases[] = {
        {25, 80, 8, 60, 8, 9},    // file error report and progress window
        {25, 80, 12, 70, 6, 4},   // help
        {25, 80, 8, 79, 8, 0},    // configure, the full width
        {25, 80, 4, 41, 10, 19},  // 5 by 42
        {30, 100, 8, 60, 10, 19}, {30, 100, 12, 70, 8, 14}, {24, 80, 8, 60, 7, 9},  // fewer rows than 25
        {24, 80, 12, 70, 5, 4},   {9, 80, 8, 60, 0, 9},  // exactly as many rows as the window
        {8, 80, 8, 60, -1, -1},                          // taller than the screen
        {25, 79, 8, 79, -1, -1},                         // wider than the screen
    };
    for (const Case& c : cases) {
        StartScreen(MakeNoTerminal(c.screenRows, c.screenColumns));
        int handle = WinOpenCentred(3, 0, 0, c.bottom, c.right, 0, 0x0F, 0x0F);
        std::string where = std::to_string(c.screenRows) + "x" + std::to_string(c.screenColumns) + " " +
                            std::to_string(c.bottom) + "," + std::to_string(c.right);
        if (c.top < 0) {
            EXPECT_EQ(handle, -1) << where;
            EXPECT_EQ(WinOpenCount(), 0) << where;
            continue;
        }
        ASSERT_GE(handle, 0) << where;
        EXPECT_EQ(Screen().at(c.top, c.left).ch, 0xDA) << where;
        EXPECT_EQ(Screen().at(c.top + c.bottom, c.left + c.right).ch, 0xD9) << where;
        // A window on the first row has nothing above it, and reading row -1 would be out of
        // range; the same goes for column -1 below.
        if (c.top > 0) {
            EXPECT_EQ(Screen().at(c.top - 1, c.left).ch, ' ') << where;
        }
        if (c.left > 0) {
            EXPECT_EQ(Screen().at(c.top, c.left - 1).ch, ' ') << where;
        }
    }
    // The current screen outlives the test, so the last case's 79 columns are replaced before
    // another test runs.
    StartScreen(MakeNoTerminal());
}

TEST_F(WindowTest, CentringOnOneAxisKeepsTheOther) {
    // The first argument picks the axes: 1 moves the columns, 2 the rows, 3 both. Here left
    // becomes (80 - 20 - 1) / 2 = 29 and right 29 + 20 = 49, while top 2 and bottom 6 are used as
    // given.
    ASSERT_GE(WinOpenCentred(1, 2, 0, 6, 20, 0, 0x07, 0x07), 0);  // horizontally only
    EXPECT_EQ(Screen().at(2, 29).ch, 0xDA);
    EXPECT_EQ(Screen().at(6, 49).ch, 0xD9);
    // Top becomes (25 - 4 - 1) / 2 = 10 and bottom 14; columns 5 and 15 are used as given.
    ASSERT_GE(WinOpenCentred(2, 0, 5, 4, 15, 0, 0x07, 0x07), 0);  // vertically only
    EXPECT_EQ(Screen().at(10, 5).ch, 0xDA);
    EXPECT_EQ(Screen().at(14, 15).ch, 0xD9);
}

TEST_F(WindowTest, PrintCentredUsesHalfWidthLessHalfLength) {
    struct Case {
        int bottom, right;  // centred window size
        const char* text;
        int column;  // inside the border
    };
    // The inside is right - 1 columns wide, and both halves are rounded down before subtracting.
    // For right 60 and the 36 characters of the first text, 59 / 2 - 36 / 2 = 29 - 18 = 11.
    const Case cases[] = {
        {8, 60, "ERROR:  Unable to open/create a file", 11},
        {8, 60, "- Recommendation -", 20},
        {8, 60, "Press a key when ready.", 18},
        {12, 70, "Drevik Bulletin Generator v 1.20 (Help)", 15},
        {8, 79, "Drevik Bulletin Generator v 1.20 (Configure)", 17},
        {8, 60, "Drevik Bulletin Generator v 1.20 (Make Bulletin)", 5},
        {4, 30, "Configure", 10},
    };
    for (const Case& c : cases) {
        // A new screen for each case keeps the windows from piling up on one another.
        StartScreen(MakeNoTerminal());
        ASSERT_GE(WinOpenCentred(3, 0, 0, c.bottom, c.right, 0, 0x4F, 0x4F), 0);
        int top = (25 - c.bottom - 1) / 2, left = (80 - c.right - 1) / 2;
        std::string text = c.text;
        EXPECT_EQ(WinPrintCentred(1, 0x4E, text), 0) << text;
        // Text row 1 is at top + 2 because the border takes one row; likewise the border adds one
        // to the column.
        EXPECT_EQ(Chars(top + 2, left + 1 + c.column, static_cast<int>(text.size())), text) << text;
        EXPECT_EQ(Screen().at(top + 2, left + 1 + c.column).attr, 0x4E) << text;
        // The cell just before the text must still be the window's own blank in its own colour,
        // which shows that the text was not padded on the left.
        EXPECT_EQ(Screen().at(top + 2, left + c.column).ch, ' ') << text;
        EXPECT_EQ(Screen().at(top + 2, left + c.column).attr, 0x4F) << text;
    }
}

TEST_F(WindowTest, PrintCentredRefusesWideTextAndRowsOutside) {
    ASSERT_GE(WinOpen(5, 10, 9, 20, 0, 0x07, 0x07), 0);  // inside: 3 rows by 9 columns
    std::vector<Cell> before = Snapshot();
    // Ten characters do not fit nine columns, and centred text is refused whole, whereas WinPrintf
    // cuts its text. Rows -1 and 3 are the border.
    EXPECT_EQ(WinPrintCentred(0, 0x0E, "0123456789"), -1);
    EXPECT_EQ(WinPrintCentred(-1, 0x0E, "x"), -1);
    EXPECT_EQ(WinPrintCentred(3, 0x0E, "x"), -1);
    EXPECT_EQ(Snapshot(), before);
    // Text exactly as wide as the inside is accepted and starts at column 0, since 9 / 2 - 9 / 2 =
    // 0.
    EXPECT_EQ(WinPrintCentred(2, 0x0E, "123456789"), 0);
    EXPECT_EQ(Chars(8, 11, 9), "123456789");
    EXPECT_EQ(WinPrintCentred(0, 0x0E, "ab"), 0);  // 9/2 - 2/2 = 3
    EXPECT_EQ(Chars(6, 14, 2), "ab");
}

TEST_F(WindowTest, PrintfFormatsAndCutsAtTheInnerRightEdge) {
    ASSERT_GE(WinOpenCentred(3, 0, 0, 8, 60, 0, 0x4F, 0x4F), 0);  // inside from row 9, column 10
    EXPECT_EQ(WinPrintf(1, 2, 0x4F, "Filename:"), 0);
    EXPECT_EQ(Chars(10, 12, 9), "Filename:");
    EXPECT_EQ(WinPrintf(2, 12, 0x4E, "%s %d%%)", "n", 42), 0);
    EXPECT_EQ(Chars(11, 22, 6), "n 42%)");
    EXPECT_EQ(Screen().at(11, 22).attr, 0x4E);

    std::string path(60, 'p');
    path[46] = 'L';  // the last one shown at column 12 of a 59-column inside
    // From column 12 of 59 there is room for 47 characters, so index 46 lands on screen column 10
    // + 12 + 46 = 68, just before the border at 69. The part that fits is drawn even though the
    // result is -1, so -1 does not mean that nothing was printed.
    EXPECT_EQ(WinPrintf(1, 12, 0x4E, "%s", path.c_str()), -1);
    EXPECT_EQ(Chars(10, 22, 47), path.substr(0, 47));
    EXPECT_EQ(Screen().at(10, 68).ch, 'L');
    EXPECT_EQ(Screen().at(10, 69).ch, 0xB3);
    EXPECT_EQ(Screen().at(10, 69).attr, 0x4F);
}

TEST_F(WindowTest, PrintfOutsideTheInsidePrintsNothing) {
    ASSERT_GE(WinOpen(5, 10, 9, 20, 0, 0x07, 0x07), 0);
    std::vector<Cell> before = Snapshot();
    // The inside is 3 rows by 9 columns, so the first four positions fall on the border. A start
    // outside draws nothing at all, unlike text that starts inside and is cut.
    const int outside[][2] = {{-1, 0}, {3, 0}, {0, -1}, {0, 9}, {100, 100}};
    for (const auto& rc : outside) EXPECT_EQ(WinPrintf(rc[0], rc[1], 0x0E, "x"), -1) << rc[0] << "," << rc[1];
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(WinPrintf(0, 8, 0x0E, "x"), 0);  // the last column
    EXPECT_EQ(Chars(6, 19, 1), "x");
}

TEST_F(WindowTest, OperationsWithoutAWindowFail) {
    std::vector<Cell> before = Snapshot();
    EXPECT_EQ(WinPrintf(0, 0, 0x07, "x"), -1);
    EXPECT_EQ(WinPrintCentred(0, 0x07, "x"), -1);
    EXPECT_EQ(WinGotoXY(0, 0), -1);
    EXPECT_EQ(WinClearToEnd(), -1);
    EXPECT_EQ(WinClose(), -1);
    EXPECT_EQ(WinCloseAll(), -1);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowTest, CursorMovesOnlyOnOpenAndGoto) {
    // An arbitrary place, remembered by the first window and expected again after the last close.
    Screen().cursor = {20, 70};
    ASSERT_GE(WinOpen(6, 4, 18, 74, 0, 0x0A, 0x0F), 0);
    EXPECT_EQ(Screen().cursor.row, 7);
    EXPECT_EQ(Screen().cursor.col, 5);
    WinPrintf(3, 4, 0x0B, "text");
    WinPrintCentred(0, 0x0E, "title");
    EXPECT_EQ(Screen().cursor.row, 7);
    EXPECT_EQ(Screen().cursor.col, 5);
    EXPECT_EQ(WinGotoXY(2, 0), 0);
    EXPECT_EQ(Screen().cursor.row, 9);
    EXPECT_EQ(Screen().cursor.col, 5);
    // The inside has rows 0 to 10 and columns 0 to 68, so 11 and 69 are the first positions out of
    // range. A refused move leaves the cursor where it was.
    EXPECT_EQ(WinGotoXY(11, 0), -1);
    EXPECT_EQ(WinGotoXY(0, 69), -1);
    EXPECT_EQ(Screen().cursor.row, 9);

    ASSERT_GE(WinOpen(0, 0, 4, 30, 0, 0x4F, 0x4F), 0);
    EXPECT_EQ(Screen().cursor.row, 1);
    EXPECT_EQ(Screen().cursor.col, 1);
    // Closing puts the cursor back where it stood when the closed window was opened, so the move
    // to row 2 made before that is kept.
    WinClose();
    EXPECT_EQ(Screen().cursor.row, 9);  // the help window's own cursor again
    EXPECT_EQ(Screen().cursor.col, 5);
    WinClose();
    EXPECT_EQ(Screen().cursor.row, 20);  // where it was before any window
    EXPECT_EQ(Screen().cursor.col, 70);
}

TEST_F(WindowTest, ClearToEndBlanksFromTheCursorInTheWindowColour) {
    ASSERT_GE(WinOpen(6, 4, 18, 74, 0, 0x0A, 0x1F), 0);  // inside rows 0-10, columns 0-68
    // Each line is exactly 69 characters, the full inner width, so every inner cell holds an x
    // before the clearing.
    for (int r = 0; r < 11; ++r) WinPrintf(r, 0, 0x0C, "%s", std::string(69, 'x').c_str());
    WinGotoXY(1, 5);
    // Clearing covers the rest of the cursor's row and all rows below it inside the border. The
    // cursor is at screen (8, 10), so five x's remain in columns 5 to 9 of that row.
    EXPECT_EQ(WinClearToEnd(), 0);
    EXPECT_EQ(Chars(7, 5, 69), std::string(69, 'x'));  // row 0 kept
    EXPECT_EQ(Chars(8, 5, 5), "xxxxx");
    EXPECT_EQ(Screen().at(8, 9).attr, 0x0C);
    EXPECT_EQ(Chars(8, 10, 64), std::string(64, ' '));
    for (int r = 9; r <= 17; ++r) EXPECT_EQ(Chars(r, 5, 69), std::string(69, ' ')) << r;
    // The blanks take the inside attribute given to WinOpen, 0x1F, and not the 0x0C of the text
    // they replace.
    EXPECT_TRUE(AllAttr(8, 10, 8, 73, 0x1F));
    EXPECT_TRUE(AllAttr(9, 5, 17, 73, 0x1F));
    EXPECT_EQ(Chars(18, 4, 3), "\xC0\xC4\xC4");  // border untouched
    EXPECT_EQ(Screen().at(9, 74).ch, 0xB3);
    EXPECT_TRUE(AllAttr(9, 74, 17, 74, 0x0A));
    EXPECT_EQ(Screen().cursor.row, 8);
    EXPECT_EQ(Screen().cursor.col, 10);
}

TEST_F(WindowTest, CloseRestoresWhatEachWindowCoveredAndReactivatesThePrevious) {
    FillPattern();
    std::vector<Cell> original = Snapshot();
    ASSERT_GE(WinOpen(8, 9, 16, 69, 0x80, 0x0F, 0x0F), 0);
    WinPrintf(0, 0, 0x0E, "progress");
    std::vector<Cell> withProgress = Snapshot();
    ASSERT_GE(WinOpenCentred(3, 0, 0, 4, 41, 0, 0x4F, 0x4F), 0);
    // The third window covers the whole screen, so the two closes below only bring back the
    // earlier picture if each window kept its own copy of what it covered.
    ASSERT_GE(WinOpen(0, 0, 24, 79, 0, 0x07, 0x07), 0);
    EXPECT_EQ(WinOpenCount(), 3);

    EXPECT_EQ(WinClose(), 0);
    EXPECT_EQ(WinClose(), 0);
    EXPECT_EQ(Snapshot(), withProgress);
    // Printing goes to the progress window again, inside its border.
    EXPECT_EQ(WinPrintf(6, 0, 0x0B, "again"), 0);
    EXPECT_EQ(Chars(15, 10, 5), "again");

    ASSERT_GE(WinOpen(2, 2, 20, 40, 0, 0x07, 0x07), 0);
    // The newest window covers part of the progress window, so the saved areas must go back newest
    // first; in the other order, pieces of the progress window would be left on the screen.
    EXPECT_EQ(WinCloseAll(), 0);
    EXPECT_EQ(WinOpenCount(), 0);
    EXPECT_EQ(Snapshot(), original);
    EXPECT_EQ(WinClose(), -1);
}

// A new terminal size: the centred windows move, with what they show and
// what they cover; the caption window in the corner stays; closing them
// afterwards gives back what was under each.
TEST_F(WindowTest, ANewSizeCentresTheWindowsAgainAndKeepsWhatTheyCover) {
    FillPattern();
    ASSERT_GE(WinOpen(0, 0, 4, 30, 0, 0x4F, 0x4F), 0);  // the caption window
    // WindowSize counts rows and columns, so 9 by 61 is the same window as bottom 8 and right 60
    // in the other form. It opens at (8, 9).
    ASSERT_GE(WinOpenCentred(WindowSize{9, 61}, 0, 0x0F, 0x0F), 0);
    WinPrintf(0, 0, 0x0E, "progress");
    ASSERT_GE(WinOpenCentred(3, 0, 0, 4, 41, 0, 0x4F, 0x4F), 0);
    WinPrintf(1, 2, 0x4E, "report");
    WinGotoXY(1, 8);

    // 30 by 100: (30 - 8 - 1) / 2 = 10, (100 - 60 - 1) / 2 = 19; and
    // (30 - 4 - 1) / 2 = 12, (100 - 41 - 1) / 2 = 29.
    screen.log.newSizes.push_back({30, 100});
    // The queued size takes effect during this call, which moves the windows before the checks
    // below read the screen.
    PresentScreen();
    ASSERT_EQ(Screen().rows(), 30);
    ASSERT_EQ(Screen().columns(), 100);
    EXPECT_EQ(Chars(0, 0, 1), "\xDA");
    EXPECT_EQ(Chars(10, 19, 1), "\xDA");
    EXPECT_EQ(Chars(11, 20, 8), "progress");
    EXPECT_EQ(Chars(12, 29, 1), "\xDA");
    EXPECT_EQ(Chars(14, 32, 6), "report");
    // The cursor moves with the report window: inside position (1, 8) is now 12 + 1 + 1 = 14 and
    // 29 + 1 + 8 = 38.
    EXPECT_EQ(Screen().cursor.row, 14);
    EXPECT_EQ(Screen().cursor.col, 38);
    // The old places show what lay under them: the pattern, or blank beyond it.
    EXPECT_EQ(Screen().at(8, 9), (Cell{static_cast<std::uint8_t>('A' + 17 % 26), 0x10 + 8 % 7}));
    EXPECT_EQ(Screen().at(26, 90), Cell{});

    // Smaller than the progress window: it starts at the top edge, and the
    // screen keeps room for all of it.
    screen.log.newSizes.push_back({6, 80});
    PresentScreen();
    // Nine rows are kept although six were asked for, because the progress window needs nine. The
    // report is still centred in the six: centring it in nine would put its top at (9 - 4 - 1) / 2
    // = 2.
    EXPECT_EQ(Screen().rows(), 9);
    EXPECT_EQ(Chars(1, 10, 8), "progress");
    EXPECT_EQ(Chars(0, 19, 1), "\xDA");  // (6 - 4 - 1) / 2 = 0 for the report

    screen.log.newSizes.push_back({25, 80});
    PresentScreen();
    EXPECT_EQ(Chars(9, 10, 8), "progress");
    EXPECT_EQ(WinClose(), 0);
    EXPECT_EQ(Chars(9, 10, 8), "progress");
    // Row 10 held the top border of the report. After the close it shows the blank inside of the
    // progress window, so what the report covers was kept up to date through all three sizes.
    EXPECT_EQ(Chars(10, 19, 41), std::string(41, ' '));
    EXPECT_EQ(WinCloseAll(), 0);
    // What lay below the 9 rows kept on the way is gone, as off a terminal.
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            const Cell pattern{static_cast<std::uint8_t>('A' + (r + c) % 26),
                               static_cast<std::uint8_t>(0x10 + r % 7)};
            // The screen shrank to 9 rows on the way, so only rows 0 to 8 of the pattern survive;
            // the rows added when it grew again are default cells.
            ASSERT_EQ(Screen().at(r, c), r < 9 ? pattern : Cell{}) << r << "," << c;
        }
    }
}

TEST_F(WindowTest, HandlesAreDistinctAndNotNegative) {
    // Both windows are open at once and overlap, which is allowed. Only the sign and the
    // difference of the handles are checked, so callers should test for a negative result and not
    // expect particular numbers.
    int a = WinOpen(1, 1, 5, 5, 0, 0x07, 0x07);
    int b = WinOpen(2, 2, 6, 6, 0, 0x07, 0x07);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    EXPECT_NE(a, b);
}

}  // namespace
