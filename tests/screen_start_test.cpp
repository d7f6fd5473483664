// Start-up and end of the screen layer, each run in a child process
// without a terminal, so its exit code and standard error can be seen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "5_screen/keyboard.h"
#include "5_screen/no_terminal.h"
#include "5_screen/screen.h"
#include "5_screen/program_end.h"
#include "5_screen/screen_start.h"
#include "5_screen/window.h"

namespace {

struct ChildResult {
    int exitCode = -1;
    std::string out, err;
};

std::string Drain(int fd) {
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Runs `body` in a child with standard input from /dev/null and both
// output streams captured; a body that returns ends the child with 0.
ChildResult RunInChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    ChildResult result;
    result.err = Drain(errPipe[0]);  // small outputs: the pipes never fill
    result.out = Drain(outPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

TEST(TcxlInit, SecondCallEndsWith255AndItsMessage) {
    ChildResult r = RunInChild([] {
        TcxlInit();
        TcxlInit();
        std::puts("not reached");
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "\nTcxlInit MUST only be called ONCE -- exiting!\a\n");
    EXPECT_EQ(r.out, "");
}

TEST(TcxlInit, WithoutATerminalRunsOnAnEightyByTwentyFiveScreenWithNoKeyboard) {
    ChildResult r = RunInChild([] {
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
    ChildResult r = RunInChild([] {
        TcxlInit();
        WinOpen(1, 1, 5, 5, 0, 0x07, 0x07);
        std::printf("unfinished line");
        ScreenLogError("a logged line");
        ProgramExit(99);
    });
    EXPECT_EQ(r.exitCode, 99);
    EXPECT_EQ(r.out, "unfinished line");
    EXPECT_EQ(r.err, "a logged line\n");
}

TEST(ProgramExit, WorksBeforeStartUp) {
    ChildResult r = RunInChild([] {
        std::printf("early");
        ProgramExit(3);
    });
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "early");
}

}  // namespace
