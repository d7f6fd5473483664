// Start-up and end of the screen layer, each run in a child process
// without a terminal, so its exit code and standard error can be seen.
#include "screen/screen_start.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "screen/keyboard.h"
#include "screen/no_terminal.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "support/run_program.h"

using namespace dvbullet;

namespace {

// RunInChild keeps the exit inside the child: the second call must end that process, and the empty
// r.out shows that control never reached the puts after it.
TEST(TcxlInit, SecondCallEndsWith255AndItsMessage) {
    ProgramResult r = RunInChild([] {
        TcxlInit();
        TcxlInit();
        std::puts("not reached");
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "\nTcxlInit MUST only be called ONCE -- exiting!\a\n");
    EXPECT_EQ(r.out, "");
}

TEST(TcxlInit, WithoutATerminalRunsOnAnEightyByTwentyFiveScreenWithNoKeyboard) {
    ProgramResult r = RunInChild([] {
        // A 10 by 40 screen is set up first, so the 25x80 printed below can only come from
        // TcxlInit putting its own size in place.
        StartScreen(MakeNoTerminal(10, 40));
        TcxlInit();
        int key = KeyWaitTimed(4000);
        std::printf("%dx%d active=%d key=%d", Screen().rows(), Screen().columns(), TerminalActive(), key);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "25x80 active=0 key=-1");
    EXPECT_EQ(r.err, "");
}

TEST(ProgramExit, EndsWithTheCodeAndFlushesOutput) {
    ProgramResult r = RunInChild([] {
        TcxlInit();
        WinOpen(1, 1, 5, 5, 0, 0x07, 0x07);
        // Without a newline or a flush this text is still in the stdio buffer when ProgramExit
        // runs, so it reaches r.out only if the exit flushes it.
        std::printf("unfinished line");
        ScreenLogError("a logged line");
        ProgramExit(99);
    });
    EXPECT_EQ(r.exitCode, 99);
    EXPECT_EQ(r.out, "unfinished line");
    EXPECT_EQ(r.err, "a logged line\n");
}

TEST(ProgramExit, WorksBeforeStartUp) {
    ProgramResult r = RunInChild([] {
        std::printf("early");
        ProgramExit(3);
    });
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "early");
}

}  // namespace
