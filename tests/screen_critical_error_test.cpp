// The DOS critical-error prompt on the in-memory screen, answered by a
// scripted keyboard.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

#include "5_screen/critical_error.h"
#include "5_screen/keyboard.h"
#include "5_screen/screen_buffer.h"
#include "5_screen/window.h"

namespace {

std::vector<Cell> Snapshot() {
    std::vector<Cell> cells;
    for (int r = 0; r < Screen().rows(); ++r)
        for (int c = 0; c < Screen().columns(); ++c) cells.push_back(Screen().at(r, c));
    return cells;
}

// Reads from a saved snapshot, not the live screen, because the prompt has already closed by the
// time the tests look. The index assumes rows of 80 cells.
std::string Chars(const std::vector<Cell>& cells, int row, int col, int length) {
    std::string s;
    for (int c = col; c < col + length; ++c) s += static_cast<char>(cells[static_cast<std::size_t>(row * 80 + c)].ch);
    return s;
}

int AttrAt(const std::vector<Cell>& cells, int row, int col) { return cells[static_cast<std::size_t>(row * 80 + col)].attr; }

// Gives its keys one per wait, keeping what the screen showed at the first.
struct ScriptedKeys : KeySource {
    // The keys still to be given, in order.
    std::deque<int> keys;
    // Goes up even when no key is left, so it tells how often the prompt asked.
    int waits = 0;
    int flushes = 0;
    std::vector<Cell> shownAtFirstWait;
    void Flush() override { ++flushes; }
    // The time limit is ignored. An empty queue answers KeyNone at once, so a prompt that runs out
    // of script cannot hang the test.
    int Wait(long) override {
        // The picture is taken before the key is handed over, while the prompt is still open.
        // Setting `waits` back to 0 makes the next wait take a new one.
        if (waits++ == 0) shownAtFirstWait = Snapshot();
        if (keys.empty()) return KeyNone;
        int key = keys.front();
        keys.pop_front();
        return key;
    }
};

class CriticalPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScreen();
        auto source = std::make_unique<ScriptedKeys>();
        // The raw pointer is taken before the move, which hands ownership to the key source slot.
        // It is good for use until TearDown puts the previous source back.
        keys_ = source.get();
        previous_ = SetKeySource(std::move(source));
    }
    void TearDown() override { SetKeySource(std::move(previous_)); }

    ScriptedKeys* keys_ = nullptr;
    std::unique_ptr<KeySource> previous_;
};

TEST_F(CriticalPromptTest, ShowsTitleChoicesAndHotLettersCentred) {
    keys_->keys = {'f'};
    // The three flags allow Retry, Ignore and Fail in that order; Abort has no flag.
    RunCriticalErrorPrompt(CriticalChoices{true, false, true});
    const std::vector<Cell>& shown = keys_->shownAtFirstWait;
    // An empty snapshot means the prompt did not wait, and the index arithmetic below would then
    // read past its end.
    ASSERT_FALSE(shown.empty());
    // 5 rows by 42 columns centred on 80 by 25: rows 10-14, columns 19-60.
    EXPECT_EQ(Chars(shown, 10, 19, 42),
              "\xDA" + std::string(10, '\xC4') + "[DOS Critical Error]" + std::string(10, '\xC4') + "\xBF");
    EXPECT_EQ(Chars(shown, 11, 19, 42), "\xB3" + std::string(40, ' ') + "\xB3");
    // The border is at column 19 and three blanks follow, so the bracket is at 23 and the A at 24.
    // The other letters fall at 33, 42 and 52.
    EXPECT_EQ(Chars(shown, 12, 19, 42), "\xB3   [Abort]  [Retry]  [Ignore]  [Fail]   \xB3");
    EXPECT_EQ(Chars(shown, 13, 19, 42), "\xB3" + std::string(40, ' ') + "\xB3");
    EXPECT_EQ(Chars(shown, 14, 19, 42), "\xC0" + std::string(40, '\xC4') + "\xD9");
    for (int r = 10; r <= 14; ++r) {
        for (int c = 19; c <= 60; ++c) {
            bool hot = r == 12 && (c == 24 || c == 33 || c == 52);  // A, R, F; Ignore not allowed
            EXPECT_EQ(AttrAt(shown, r, c), hot ? 0x74 : 0x4F) << r << "," << c;
        }
    }
    // A choice that is not allowed is still shown, but in the ordinary attribute.
    EXPECT_EQ(Chars(shown, 12, 42, 1), "I");
    EXPECT_EQ(Chars(shown, 9, 19, 1), " ");  // nothing drawn outside
    EXPECT_EQ(Chars(shown, 10, 18, 1), " ");
}

TEST_F(CriticalPromptTest, EveryAllowedLetterIsHighlighted) {
    keys_->keys = {'a'};
    RunCriticalErrorPrompt(CriticalChoices{false, true, false});
    const std::vector<Cell>& shown = keys_->shownAtFirstWait;
    EXPECT_EQ(AttrAt(shown, 12, 24), 0x74);  // Abort is always allowed
    EXPECT_EQ(AttrAt(shown, 12, 33), 0x4F);
    EXPECT_EQ(AttrAt(shown, 12, 42), 0x74);
    EXPECT_EQ(AttrAt(shown, 12, 52), 0x4F);
}

TEST_F(CriticalPromptTest, KeysPickAllowedChoicesAndRingOnOthers) {
    struct Case {
        const char* what;
        CriticalChoices allowed;
        std::deque<int> keys;
        CriticalAnswer answer;
        int waits;
    };
    const CriticalChoices host{true, false, true};
    // `waits` is the number of keys used up, the accepted one included. With Ignore barred, 'i'
    // and 'I' are passed over and 'r' answers on the third wait.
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
        keys_->keys = c.keys;
        // One source serves all the cases, so the count starts again for each.
        keys_->waits = 0;
        EXPECT_EQ(RunCriticalErrorPrompt(c.allowed), c.answer) << c.what;
        EXPECT_EQ(keys_->waits, c.waits) << c.what;
    }
}

TEST_F(CriticalPromptTest, KeysTypedAheadAreDiscarded) {
    keys_->keys = {'r'};
    RunCriticalErrorPrompt(CriticalChoices{});
    // One flush for the whole prompt. The scripted queue is not emptied by it, so 'r' still
    // arrives as the answer.
    EXPECT_EQ(keys_->flushes, 1);
}

TEST_F(CriticalPromptTest, GivesTheScreenAndTheActiveWindowBack) {
    // Opens at (8, 9) with text and a moved cursor, so there are contents, a position and an
    // active window to be given back.
    ASSERT_GE(WinOpenCentred(3, 0, 0, 8, 60, 0x80, 0x0F, 0x0F), 0);
    WinPrintCentred(0, 0x0E, "Drevik Bulletin Generator v 1.20 (Make Bulletin)");
    WinGotoXY(4, 7);
    std::vector<Cell> before = Snapshot();
    CursorPos cursor = Screen().cursor;

    keys_->keys = {'x', 'r'};
    EXPECT_EQ(RunCriticalErrorPrompt(CriticalChoices{}), CriticalAnswer::Retry);
    // Proves that the prompt did draw; without this, the equality below would also hold for a
    // prompt that showed nothing.
    EXPECT_NE(keys_->shownAtFirstWait, before);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(WinOpenCount(), 1);
    EXPECT_EQ(Screen().cursor.row, cursor.row);
    EXPECT_EQ(Screen().cursor.col, cursor.col);
    EXPECT_EQ(WinPrintf(6, 0, 0x0B, "next"), 0);  // the progress window is active again
    EXPECT_EQ(Screen().at(15, 10).ch, 'n');
}

TEST_F(CriticalPromptTest, WithNoKeyToComeTheCallFails) {
    keys_->keys = {};
    // With no key to come, the answer is Fail where that is allowed and Abort otherwise.
    EXPECT_EQ(RunCriticalErrorPrompt(CriticalChoices{true, false, true}), CriticalAnswer::Fail);
    EXPECT_EQ(RunCriticalErrorPrompt(CriticalChoices{true, false, false}), CriticalAnswer::Abort);
}

TEST_F(CriticalPromptTest, TooSmallAScreenFailsTheCallWithoutDrawing) {
    // Four rows cannot hold the five of the prompt. The queued 'r' would give Retry if a key were
    // read, so Fail with no waits shows that nothing was asked.
    ResetScreen(4, 80);
    std::vector<Cell> before = Snapshot();
    keys_->keys = {'r'};
    EXPECT_EQ(RunCriticalErrorPrompt(CriticalChoices{}), CriticalAnswer::Fail);
    EXPECT_EQ(keys_->waits, 0);
    EXPECT_EQ(Snapshot(), before);
    ResetScreen();
}

TEST_F(CriticalPromptTest, WithoutATerminalTheHandlerFailsAtOnce) {
    keys_->keys = {'r'};
    std::vector<Cell> before = Snapshot();
    // The handler answers Fail without opening the prompt, although a key that would mean Retry is
    // waiting in the queue.
    EXPECT_EQ(AnswerCriticalError(DosOperation::Open, EIO), CriticalChoice::Fail);
    EXPECT_EQ(keys_->waits, 0);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
