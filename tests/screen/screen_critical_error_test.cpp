// The DOS critical-error prompt on the in-memory screen, answered from a
// script of keys.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

#include "screen/critical_error.h"
#include "screen/keyboard.h"
#include "screen/window.h"
#include "support/fake_screen.h"
#include "support/screen_cells.h"

using namespace dvbullet;

namespace {

// Tests put the operator's keys in log.answers, run the prompt, then look at the log. Each wait
// for a key takes one answer and records the screen as it stood, and refused keys are counted as
// beeps.
class CriticalPromptTest : public ::testing::Test {
protected:
    // The prompt is gone from the screen once the call returns, so its look can only be checked in
    // the copy kept at the first wait. The reference points into the log and is good only until
    // log.waits changes.
    const ScreenBuffer& ShownAtFirstWait() {
        static const ScreenBuffer kNothing(1, 1);
        return log.waits.empty() ? kNothing : log.waits[0].screen;
    }
    FakeScreen screen;
    // Refers into screen, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    PresenterLog& log = screen.log;
};

int AttrAt(const ScreenBuffer& shown, int row, int col) { return shown.at(row, col).attr; }

TEST_F(CriticalPromptTest, ShowsTitleChoicesAndHotLettersCentred) {
    log.answers = {'f'};
    // The flags stand for Retry, Ignore and Fail in that order. Abort has none, as it can't be
    // refused.
    RunCriticalErrorPrompt(CriticalChoices{true, false, true});
    const ScreenBuffer& shown = ShownAtFirstWait();
    ASSERT_EQ(log.waits.size(), 1u);
    // 5 rows by 42 columns centred on 80 by 25: rows 10-14, columns 19-60.
    EXPECT_EQ(TextAt(shown, 10, 19, 42),
              "\xDA" + std::string(10, '\xC4') + "[DOS Critical Error]" + std::string(10, '\xC4') + "\xBF");
    EXPECT_EQ(TextAt(shown, 11, 19, 42), "\xB3" + std::string(40, ' ') + "\xB3");
    EXPECT_EQ(TextAt(shown, 12, 19, 42), "\xB3   [Abort]  [Retry]  [Ignore]  [Fail]   \xB3");
    EXPECT_EQ(TextAt(shown, 13, 19, 42), "\xB3" + std::string(40, ' ') + "\xB3");
    EXPECT_EQ(TextAt(shown, 14, 19, 42), "\xC0" + std::string(40, '\xC4') + "\xD9");
    for (int r = 10; r <= 14; ++r) {
        for (int c = 19; c <= 60; ++c) {
            bool hot = r == 12 && (c == 24 || c == 33 || c == 52);  // A, R, F; Ignore not allowed
            EXPECT_EQ(AttrAt(shown, r, c), hot ? 0x74 : 0x4F) << r << "," << c;
        }
    }
    EXPECT_EQ(TextAt(shown, 12, 42, 1), "I");
    EXPECT_EQ(TextAt(shown, 9, 19, 1), " ");  // nothing drawn outside
    EXPECT_EQ(TextAt(shown, 10, 18, 1), " ");
}

TEST_F(CriticalPromptTest, EveryAllowedLetterIsHighlighted) {
    log.answers = {'a'};
    RunCriticalErrorPrompt(CriticalChoices{false, true, false});
    const ScreenBuffer& shown = ShownAtFirstWait();
    EXPECT_EQ(AttrAt(shown, 12, 24), 0x74);  // Abort is always allowed
    EXPECT_EQ(AttrAt(shown, 12, 33), 0x4F);
    EXPECT_EQ(AttrAt(shown, 12, 42), 0x74);
    EXPECT_EQ(AttrAt(shown, 12, 52), 0x4F);
}

// Letters count in either case, and a refused key leaves the prompt waiting for the next one.
TEST_F(CriticalPromptTest, KeysPickAllowedChoicesAndRingOnOthers) {
    struct Case {
        const char* what;
        CriticalChoices allowed;
        std::deque<int> keys;
        CriticalAnswer answer;
        int waits;
    };
    const CriticalChoices host{true, false, true};
    const Case cases[] = {
        {"a", host, {'a'}, CriticalAnswer::Abort, 1},
        {"A", host, {'A'}, CriticalAnswer::Abort, 1},
        {"r", host, {'r'}, CriticalAnswer::Retry, 1},
        {"R", host, {'R'}, CriticalAnswer::Retry, 1},
        {"f", host, {'f'}, CriticalAnswer::Fail, 1},
        {"F", host, {'F'}, CriticalAnswer::Fail, 1},
        {"Ignore not allowed", host, {'i', 'I', 'r'}, CriticalAnswer::Retry, 3},
        {"other keys", host, {'x', KeyEnter, KeyEsc, ' ', 0x8E, 'f'}, CriticalAnswer::Fail, 6},
        {"Ignore allowed", {true, true, true}, {'i'}, CriticalAnswer::Ignore, 1},
        {"only Abort", {false, false, false}, {'r', 'f', 'i', 'a'}, CriticalAnswer::Abort, 4},
    };
    for (const Case& c : cases) {
        // All cases share one log, so the waits and beeps of the previous case must be cleared
        // before the counts are compared.
        log.answers = c.keys;
        log.waits.clear();
        log.beeps = 0;
        EXPECT_EQ(RunCriticalErrorPrompt(c.allowed), c.answer) << c.what;
        EXPECT_EQ(static_cast<int>(log.waits.size()), c.waits) << c.what;
        // Only the last key is accepted, so six waits mean five beeps.
        EXPECT_EQ(log.beeps, c.waits - 1) << c.what << ": every refused key rings";
    }
}

TEST_F(CriticalPromptTest, KeysTypedAheadAreDiscarded) {
    log.answers = {'r'};
    RunCriticalErrorPrompt(CriticalChoices{});
    EXPECT_EQ(log.flushes, 1);
    ASSERT_EQ(log.waits.size(), 1u);
    // A flush at some earlier moment isn't enough: a key typed between it and the wait could
    // answer a question the operator hasn't seen.
    EXPECT_TRUE(log.waits[0].flushedJustBefore);
}

TEST_F(CriticalPromptTest, GivesTheScreenAndTheActiveWindowBack) {
    ASSERT_GE(WinOpenCentred(3, 0, 0, 8, 60, 0x80, 0x0F, 0x0F), 0);
    WinPrintCentred(0, 0x0E, "Drevik Bulletin Generator v 1.20 (Make Bulletin)");
    WinGotoXY(4, 7);
    // A copy, as Screen() itself changes while the prompt runs. The cursor is compared separately
    // below.
    const ScreenBuffer before = Screen();
    CursorPos cursor = Screen().cursor;

    log.answers = {'x', 'r'};
    EXPECT_EQ(RunCriticalErrorPrompt(CriticalChoices{}), CriticalAnswer::Retry);
    // Without this the next check would also pass if the prompt had never been drawn.
    EXPECT_FALSE(SameCells(ShownAtFirstWait(), before));
    EXPECT_TRUE(SameCells(Screen(), before));
    EXPECT_EQ(WinOpenCount(), 1);
    EXPECT_EQ(Screen().cursor.row, cursor.row);
    EXPECT_EQ(Screen().cursor.col, cursor.col);
    EXPECT_EQ(WinPrintf(6, 0, 0x0B, "next"), 0);  // the progress window is active again
    // Row 6, column 0 of the window is row 15, column 10 of the screen, so the n there shows that
    // the text went to the window opened above.
    EXPECT_EQ(Screen().at(15, 10).ch, 'n');
}

// When the keys run out the prompt must not wait for ever. It answers Fail where that is allowed
// and otherwise Abort, the one choice that is always there.
TEST_F(CriticalPromptTest, WithNoKeyToComeTheCallFails) {
    log.answers = {};
    EXPECT_EQ(RunCriticalErrorPrompt(CriticalChoices{true, false, true}), CriticalAnswer::Fail);
    EXPECT_EQ(RunCriticalErrorPrompt(CriticalChoices{true, false, false}), CriticalAnswer::Abort);
}

TEST_F(CriticalPromptTest, TooSmallAScreenFailsTheCallWithoutDrawing) {
    // Four rows can't hold the five of the box. The r stays unused, since no key is waited for.
    screen.Restart(4, 80);
    const ScreenBuffer before = Screen();
    log.answers = {'r'};
    EXPECT_EQ(RunCriticalErrorPrompt(CriticalChoices{}), CriticalAnswer::Fail);
    EXPECT_TRUE(log.waits.empty());
    EXPECT_TRUE(SameCells(Screen(), before));
}

// The fixture's screen is made without the terminal flag. The r in the script would give Retry if
// the prompt were shown, so Fail proves that nobody was asked.
TEST_F(CriticalPromptTest, WithoutATerminalTheHandlerFailsAtOnce) {
    log.answers = {'r'};
    const ScreenBuffer before = Screen();
    EXPECT_EQ(AnswerCriticalError(DosOperation::Open, EIO), CriticalChoice::Fail);
    EXPECT_TRUE(log.waits.empty());
    EXPECT_TRUE(SameCells(Screen(), before));
}

TEST(CriticalErrorHandler, OnATerminalTheOperatorIsAsked) {
    // Passing true makes the fake screen count as a terminal, which is why this test doesn't use
    // the fixture.
    FakeScreen terminal(true);
    terminal.log.answers = {'r', 'f'};
    EXPECT_EQ(AnswerCriticalError(DosOperation::Read, EIO), CriticalChoice::Retry);
    // The same error again must ask again: the earlier Retry isn't remembered.
    EXPECT_EQ(AnswerCriticalError(DosOperation::Read, EIO), CriticalChoice::Fail);
    EXPECT_EQ(terminal.log.waits.size(), 2u);
}

}  // namespace
