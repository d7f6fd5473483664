// Timed waits and flushing through the presenter.
#include <gtest/gtest.h>

#include "screen/keyboard.h"
#include "support/fake_screen.h"

using namespace dvbullet;

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    FakeScreen screen;
    // A reference into `screen`, so it must be declared after it: members are initialised in the
    // order of their declaration.
    PresenterLog& log = screen.log;
};

// Results are rounded to the nearest millisecond: 1500 ticks are 82417.58 ms and give 82418, where
// cutting off would give 82417.
TEST(TicksToMilliseconds, EighteenPointTwoTicksASecond) {
    EXPECT_EQ(TicksToMilliseconds(0), 0);
    EXPECT_EQ(TicksToMilliseconds(1), 55);  // 54.9 ms
    EXPECT_EQ(TicksToMilliseconds(182), 10000);
    EXPECT_EQ(TicksToMilliseconds(400), 21978);
    EXPECT_EQ(TicksToMilliseconds(1500), 82418);
    EXPECT_EQ(TicksToMilliseconds(4000), 219780);
}

TEST_F(KeyboardTest, TimedWaitFlushesFirstThenWaitsTheTicksAsMilliseconds) {
    log.typedAhead = {'y'};
    log.answers = {'x'};
    EXPECT_EQ(KeyWaitTimed(4000), 'x') << "a key typed before the wait does not end it";
    EXPECT_EQ(KeyWaitTimed(1500), KeyNone);
    EXPECT_EQ(KeyWaitTimed(-1), KeyNone);
    ASSERT_EQ(log.waits.size(), 3u);
    EXPECT_EQ(log.flushes, 3);
    // A negative tick count is not converted by the formula, which would make about -55 of it; it
    // reaches the presenter as -1, the value that KeyGet passes too.
    const long expected[] = {219780, 82418, -1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log.waits[i].milliseconds, expected[i]);
        EXPECT_TRUE(log.waits[i].flushedJustBefore);
    }
}

TEST_F(KeyboardTest, FlushAndGetReachThePresenter) {
    log.typedAhead = {'a'};
    log.answers = {KeyEnter};
    KeyFlush();
    EXPECT_EQ(KeyGet(), KeyEnter);
    ASSERT_EQ(log.waits.size(), 1u);
    EXPECT_EQ(log.waits[0].milliseconds, -1);
    // The one flush is KeyFlush's own: KeyGet waits without flushing, unlike KeyWaitTimed.
    EXPECT_EQ(log.flushes, 1);
}

// Without a terminal there is no keyboard: every wait ends at once.
TEST(NoKeyboard, WaitsEndAtOnceWithNoKey) {
    StartScreen(MakeNoTerminal());
    KeyFlush();
    EXPECT_EQ(KeyWaitTimed(4000), KeyNone);
    // Even the wait that KeyGet uses, with no time limit, has to return, or a run without a
    // terminal would hang.
    EXPECT_EQ(KeyWaitTimed(-1), KeyNone);
    EXPECT_EQ(KeyGet(), KeyNone);
}

}  // namespace
