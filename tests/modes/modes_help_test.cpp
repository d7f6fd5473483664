// The help window: both pages cell by cell, the blinking version, the waits.
#include <gtest/gtest.h>

#include <string>

#include "modes/help_screen.h"
#include "screen/screen_buffer.h"
#include "screen/window.h"
#include "support/fake_screen.h"
#include "support/screen_cells.h"

using namespace dvbullet;

namespace {

// Outer corners on an 80 by 25 screen; the inside starts one further in.
constexpr int kTop = 6, kLeft = 4, kBottom = 18, kRight = 74;
// With these corners the inside is rows 7 to 17 and columns 5 to 73: 11 rows of 69 cells. The row
// and column offsets in the checks below count from its top-left cell, so the last inside row is
// offset 10 and the last column offset 68.
constexpr int kIn = kTop + 1, kCol = kLeft + 1, kLastCol = kRight - 1;

class HelpScreen : public testing::Test {
protected:
    // The count check doesn't stop the test, so `at` is what keeps a missing page from being read
    // past the end: it throws, and the test fails.
    const RecordedWait& Page(std::size_t n) {
        EXPECT_EQ(screen.log.waits.size(), 2u);
        return screen.log.waits.at(n);
    }
    FakeScreen screen;
};

// Checks the blanks around the heading as well as its text, so leftovers on either row fail. The
// 11 letters of "By Pemberly" start at 69 / 2 - 11 / 2 = 29 and end at 39, hence blanks again from
// 40.
void ExpectHeading(const ScreenBuffer& s) {
    EXPECT_TRUE(ShowsBorder(s, kTop, kLeft, kBottom, kRight, 0x0A));
    EXPECT_TRUE(ShowsBlanks(s, kIn, kCol, kCol + 14, 0x0F));
    ExpectProgramHeading(s, kIn, kCol + 15, "Help", kCol + 29);
    EXPECT_TRUE(ShowsBlanks(s, kIn, kCol + 54, kLastCol, 0x0F));
    EXPECT_TRUE(ShowsBlanks(s, kIn + 1, kCol, kCol + 28, 0x0F));
    EXPECT_TRUE(ShowsBlanks(s, kIn + 1, kCol + 40, kLastCol, 0x0F));
}

// The prompt is centred on the last inside row: its 23 characters start at 69 / 2 - 23 / 2 = 23
// and end at 45.
void ExpectPrompt(const ScreenBuffer& s) {
    EXPECT_TRUE(ShowsBlanks(s, kIn + 10, kCol, kCol + 22, 0x0F));
    EXPECT_TRUE(ShowsText(s, kIn + 10, kCol + 23, 0x0F, "Press a key when ready."));
    EXPECT_TRUE(ShowsBlanks(s, kIn + 10, kCol + 46, kLastCol, 0x0F));
}

// A line at `col` and nothing else on its row.
void ExpectLine(const ScreenBuffer& s, int row, int col, int attr, const std::string& text) {
    EXPECT_TRUE(ShowsBlanks(s, kIn + row, kCol, kCol + col - 1, 0x0F)) << "row " << row;
    EXPECT_TRUE(ShowsText(s, kIn + row, kCol + col, attr, text));
    // `end` is the first offset after the text. The /GENERATE line has 59 characters at offset 4,
    // so `end` is 63 and screen columns 68 to 73 must be blank. A text reaching the last column
    // leaves nothing to check.
    int end = col + static_cast<int>(text.size());
    if (kCol + end <= kLastCol) {
        EXPECT_TRUE(ShowsBlanks(s, kIn + row, kCol + end, kLastCol, 0x0F)) << "row " << row;
    }
}

TEST_F(HelpScreen, FirstPageShowsTheUsage) {
    ShowHelpScreen();
    // The page is read from the screen recorded at its wait, as the window has closed by the time
    // ShowHelpScreen returns.
    const ScreenBuffer& s = Page(0).screen;
    ExpectHeading(s);
    ExpectLine(s, 2, 2, 0x0C, "DVBULLET [/HELP] [/CONFIGURE] [/MAKE]");
    ExpectLine(s, 3, 4, 0x0B, "/HELP or HELP or /? or ?");
    ExpectLine(s, 4, 8, 0x03, "will bring up this screen.");
    ExpectLine(s, 5, 4, 0x0B, "/CONFIGURE or CONFIGURE or /SETUP or SETUP");
    ExpectLine(s, 6, 8, 0x03, "will allow you to configure the program.");
    ExpectLine(s, 7, 4, 0x0B, "/GENERATE or GENERATE or /MAKE or MAKE or /CREATE or CREATE");
    ExpectLine(s, 8, 8, 0x03, "will create the bulletin according to the config info.");
    EXPECT_TRUE(ShowsBlanks(s, kIn + 9, kCol, kLastCol, 0x0F));
    ExpectPrompt(s);
    // The rows just above and below the window keep the screen's own colour across their full
    // width, so a window drawn too tall would show here.
    EXPECT_TRUE(ShowsBlanks(s, kTop - 1, 0, 79, 0x07));
    EXPECT_TRUE(ShowsBlanks(s, kBottom + 1, 0, 79, 0x07));
    // The cursor stays at the inside's top-left.
    EXPECT_EQ(s.cursor.row, kIn);
    EXPECT_EQ(s.cursor.col, kCol);
}

TEST_F(HelpScreen, SecondPageDescribesTheProgramUnderTheSameHeading) {
    ShowHelpScreen();
    const ScreenBuffer& s = Page(1).screen;
    ExpectHeading(s);
    ExpectLine(s, 2, 2, 0x03, "This program was designed to allow a sysop to create");
    ExpectLine(s, 3, 2, 0x03, "an improved version of the usual DREVIK bulletin.  Creating");
    ExpectLine(s, 4, 2, 0x03, "both an ASCII and an ANSI coded bulletin into any filename");
    ExpectLine(s, 5, 2, 0x03, "this program was designed to work around any BBS program.");
    // Four contact lines of at most 60 characters, in cyan at column 2, with
    // nothing of the first page left beside them.
    for (int row = 6; row <= 9; ++row) {
        std::string line = TextAt(s, kIn + row, kCol + 2, 60);
        // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
        // becomes empty and the next check stops the test. Text running past the 60 cells read
        // fails the blank check in ExpectLine.
        line.erase(line.find_last_not_of(' ') + 1);
        ASSERT_FALSE(line.empty()) << "row " << row;
        ExpectLine(s, row, 2, 0x03, line);
    }
    ExpectPrompt(s);
    // The cursor now rests on the first row below the two heading rows, not at the inside's
    // top-left as on the first page.
    EXPECT_EQ(s.cursor.row, kIn + 2);
    EXPECT_EQ(s.cursor.col, kCol);
}

TEST_F(HelpScreen, EachPageWaitsFifteenHundredTicksForItsOwnKey) {
    screen.log.typedAhead = {'a'};
    screen.log.answers = {KeyEnter};     // the first page ends by a key...
    screen.log.typedDuringWait = {'b'};  // ...with another typed behind it
    ShowHelpScreen();
    ASSERT_EQ(screen.log.waits.size(), 2u);
    for (const RecordedWait& wait : screen.log.waits) {
        // 1500 / 18.2 is 82.4176 seconds, so the tolerance of 1 accepts the milliseconds rounded
        // or cut off.
        EXPECT_NEAR(wait.milliseconds, 82418, 1);  // 1500 ticks of 1/18.2 s
        EXPECT_TRUE(wait.flushedJustBefore);
        // Neither the key typed before the first page nor the one typed during its wait may be
        // left to dismiss a page unread.
        EXPECT_EQ(wait.keysWaiting, 0u);
    }
}

TEST_F(HelpScreen, LeavesTheScreenAsItFoundIt) {
    // A patterned screen shows cells that were merely blanked instead of put back.
    FillScreenWithPattern();
    const ScreenBuffer before = Screen();
    ShowHelpScreen();  // both pages end by their time-outs
    EXPECT_EQ(screen.log.waits.size(), 2u);
    EXPECT_TRUE(SameCells(Screen(), before));
    EXPECT_EQ(WinOpenCount(), 0);
}

TEST_F(HelpScreen, StaysCentredOnAScreenOfOtherSize) {
    screen.Restart(30, 100);
    ShowHelpScreen();
    const ScreenBuffer& s = Page(0).screen;
    // (30 - 12 - 1) / 2 = 8 and (100 - 70 - 1) / 2 = 14; same size.
    EXPECT_TRUE(ShowsBorder(s, 8, 14, 20, 84, 0x0A));
    // The version sits at inside offset 41, and the top bit of 0x8C is the blink bit over light
    // red.
    EXPECT_TRUE(ShowsText(s, 9, 15 + 41, 0x8C, "v 1.20"));
    EXPECT_TRUE(ShowsText(s, 19, 15 + 23, 0x0F, "Press a key when ready."));
}

TEST_F(HelpScreen, ScreenTooShortForTheWindowStaysUntouched) {
    // The window spans 13 rows, 6 to 18 on the usual screen, so 12 rows are one too few.
    screen.Restart(12, 80);
    FillScreenWithPattern();
    WinOpen(0, 0, 4, 30, 0, 0x4F, 0x4F);  // a window of the caller's stays open
    // Taken after the caller's window opens, so the comparison covers that window too; the count
    // of 1 below shows it was not closed in place of the help window.
    const ScreenBuffer before = Screen();
    ShowHelpScreen();
    EXPECT_TRUE(SameCells(Screen(), before));
    EXPECT_EQ(WinOpenCount(), 1);
    EXPECT_TRUE(screen.log.waits.empty());
}

}  // namespace
