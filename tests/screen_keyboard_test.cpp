// Timed waits and flushing through the key source.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "5_screen/keyboard.h"

namespace {

// Records what it was asked and answers from a queue.
struct SourceLog {
    // Flushes and waits share one list, so a test can check their order as well as their number.
    std::vector<std::string> calls;
    std::deque<int> keys;
};

class RecordingSource : public KeySource {
public:
    // The log belongs to the fixture, since the source itself is handed over to SetKeySource. The
    // log must outlive the source.
    explicit RecordingSource(SourceLog& log) : log_(log) {}
    void Flush() override { log_.calls.push_back("flush"); }
    int Wait(long milliseconds) override {
        log_.calls.push_back("wait " + std::to_string(milliseconds));
        if (log_.keys.empty()) return KeyNone;
        int key = log_.keys.front();
        log_.keys.pop_front();
        return key;
    }

private:
    SourceLog& log_;
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = SetKeySource(std::make_unique<RecordingSource>(log_)); }
    // Puts the earlier source back, so later tests do not reach this fixture's log.
    void TearDown() override { SetKeySource(std::move(previous_)); }
    SourceLog log_;
    std::unique_ptr<KeySource> previous_;
};

TEST(TicksToMilliseconds, EighteenPointTwoTicksASecond) {
    EXPECT_EQ(TicksToMilliseconds(0), 0);
    // Results are rounded to the nearest millisecond: 1500 * 1000 / 18.2 is 82417.6 and gives
    // 82418, while 400 ticks are 21978.02 and give 21978.
    EXPECT_EQ(TicksToMilliseconds(1), 55);  // 54.9 ms
    EXPECT_EQ(TicksToMilliseconds(182), 10000);
    EXPECT_EQ(TicksToMilliseconds(400), 21978);
    EXPECT_EQ(TicksToMilliseconds(1500), 82418);
    EXPECT_EQ(TicksToMilliseconds(4000), 219780);
}

TEST_F(KeyboardTest, TimedWaitFlushesFirstThenWaitsTheTicksAsMilliseconds) {
    log_.keys = {'x'};
    EXPECT_EQ(KeyWaitTimed(4000), 'x');
    EXPECT_EQ(KeyWaitTimed(1500), KeyNone);
    // A negative time is passed on as -1 without conversion, but it is still preceded by a flush.
    EXPECT_EQ(KeyWaitTimed(-1), KeyNone);
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"flush", "wait 219780", "flush", "wait 82418", "flush",
                                                    "wait -1"}));
}

TEST_F(KeyboardTest, FlushAndGetReachTheSource) {
    log_.keys = {KeyEnter};
    KeyFlush();
    // KeyGet waits with -1 and does not flush, so the one flush in the log comes from KeyFlush.
    EXPECT_EQ(KeyGet(), KeyEnter);
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"flush", "wait -1"}));
}

TEST(NoKeyboard, WaitsEndAtOnceWithNoKey) {
    auto previous = SetKeySource(nullptr);  // nothing: as without a terminal
    auto start = std::chrono::steady_clock::now();
    KeyFlush();
    EXPECT_EQ(KeyWaitTimed(4000), KeyNone);
    EXPECT_EQ(KeyWaitTimed(-1), KeyNone);
    EXPECT_EQ(KeyGet(), KeyNone);
    // 4000 ticks are almost 220 seconds, so finishing within 100 ms shows that the time was not
    // waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    SetKeySource(std::move(previous));
}

}  // namespace
