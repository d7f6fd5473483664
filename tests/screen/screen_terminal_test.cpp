// The screen layer on a real terminal: a child runs on a pseudo-terminal
// while the test reads what it draws and types keys at it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "host/dos_file.h"
#include "screen/form_picture.h"
#include "screen/form_view.h"
#include "screen/keyboard.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/screen_start.h"
#include "screen/window.h"
#include "support/fake_screen.h"

using namespace dvbullet;

namespace {

using namespace std::chrono_literals;

class PtyChild {
public:
    // Starts `body` on a terminal of the given size; a body that returns
    // ends the child with 0.
    PtyChild(int rows, int columns, const std::function<void()>& body) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            // The terminal library finds the terminal type and the encoding here.
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            alarm(30);  // never outlive a test that went wrong
            body();
            _exit(0);
        }
    }
    ~PtyChild() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& output() const { return output_; }

    // Reads until the output holds `text` (at `from` or later) or the time is up.
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = 15000ms, std::size_t from = 0) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (output_.find(text, from) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
        }
        return true;
    }

    void Type(const std::string& bytes) const {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

    // Types a key until `marker` shows that the child took it: a key typed
    // before the child's wait has begun is discarded by that wait.
    bool TypeUntil(const std::string& bytes, const std::string& marker) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            Type(bytes);
            if (WaitFor(marker, 1000ms)) return true;
        }
        return false;
    }

    // Reads to the end and gives the wait status.
    int Finish() {
        while (ReadSome(10000)) {
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);  // still running with nothing to say: it hangs
            waitpid(pid_, &status, 0);
        }
        reaped_ = true;
        return status;
    }

private:
    bool ReadSome(int timeoutMs) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;  // EIO: the child has gone
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string output_;
};

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

const std::string kModifyOtherKeysOn = "\x1b[>4;1m";
const std::string kModifyOtherKeysOff = "\x1b[>4;0m";

TEST(Terminal, DrawsTakesKeysAndGivesTheTerminalBack) {
    PtyChild child(25, 80, [] {
        TcxlInit();
        bool sized = Screen().rows() == 25 && Screen().columns() == 80 && TerminalActive();
        WinOpen(2, 2, 6, 30, 0, 0x4F, 0x1E);
        WinPrintf(1, 1, 0x4E, "FIRST");
        ScreenLogError("held line");
        // A key typed now, before the wait, is flushed by it: the child
        // waits until the key has arrived.
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 5000) != 1) ProgramExit(42);
        WinPrintf(2, 1, 0x4E, "SECOND");
        // Each wait discards what came before it, so the test types one key
        // per wait, after its marker.
        int first = KeyWaitTimed(-1);
        WinPrintf(2, 10, 0x4E, "ONE");
        int second = KeyWaitTimed(-1);
        WinPrintf(2, 14, 0x4E, "TWO");
        int third = KeyWaitTimed(-1);
        ProgramExit(sized && first == KeyCtrlEnter && second == KeyEsc && third == 0x82 ? 40 : 41);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.WaitFor("FIRST"));
    child.Type("x");
    ASSERT_TRUE(child.WaitFor("SECOND"));
    ASSERT_TRUE(child.TypeUntil("\x1b[13;5u", "ONE"));
    ASSERT_TRUE(child.TypeUntil("\x1b", "TWO"));              // Esc alone, not the start of a sequence
    ASSERT_TRUE(child.TypeUntil("\xc3\xa9", "\x1b[?1049l"));  // the last key ends the program
    EXPECT_EQ(ExitCode(child.Finish()), 40);

    const std::string& out = child.output();
    std::size_t on = out.find(kModifyOtherKeysOn);
    std::size_t drawn = out.find("FIRST");
    std::size_t off = out.rfind(kModifyOtherKeysOff);
    std::size_t held = out.rfind("held line");
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(off, std::string::npos);
    ASSERT_NE(held, std::string::npos);
    EXPECT_LT(on, drawn);
    EXPECT_LT(drawn, off);
    EXPECT_LT(off, held);  // standard error waits until the terminal is back
    EXPECT_NE(out.find("\xe2\x94\x8c"), std::string::npos);  // the border's corner as its glyph
    std::string ending = out.substr(out.rfind("SECOND"));
    EXPECT_NE(ending.find("\x1b[?25h"), std::string::npos);    // cursor visible
    EXPECT_NE(ending.find("\x1b[?1049l"), std::string::npos);  // the terminal's own screen back
}

// A terminal whose Backspace sends 0x08 (its erase character says so) sends
// 0x7F for Ctrl+Backspace.
TEST(Terminal, BackspaceFollowsTheTerminalsEraseCharacter) {
    PtyChild child(25, 80, [] {
        termios settings{};
        tcgetattr(STDIN_FILENO, &settings);
        settings.c_cc[VERASE] = 0x08;
        tcsetattr(STDIN_FILENO, TCSANOW, &settings);
        TcxlInit();
        WinOpen(2, 2, 6, 30, 0, 0x4F, 0x4F);
        WinPrintf(0, 0, 0x4F, "READY");
        int first = KeyWaitTimed(-1);
        WinPrintf(1, 0, 0x4F, "ONE");
        int second = KeyWaitTimed(-1);
        ProgramExit(first != KeyBackspace ? 1 : second != KeyCtrlBackspace ? 2 : 0);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.WaitFor("READY"));
    ASSERT_TRUE(child.TypeUntil("\x08", "ONE"));
    ASSERT_TRUE(child.TypeUntil("\x7f", "\x1b[?1049l"));
    EXPECT_EQ(ExitCode(child.Finish()), 0);
}

TEST(Terminal, NarrowerThanEightyColumnsEndsWith255) {
    PtyChild child(25, 40, [] {
        TcxlInit();
        ProgramExit(0);
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(ExitCode(child.Finish()), 255);
    EXPECT_NE(child.output().find("Unsupported 40-column video mode -- exiting!\a"), std::string::npos);
}

TEST(Terminal, ADumbTerminalRunsAsWithoutOne) {
    // No cursor addressing: windows cannot be shown, so nothing is drawn and
    // no key is waited for, as in a scheduled job.
    PtyChild child(25, 80, [] {
        setenv("TERM", "dumb", 1);
        TcxlInit();
        ProgramExit(!TerminalActive() && KeyWaitTimed(1500) == -1 ? 0 : 1);
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(ExitCode(child.Finish()), 0);
}

TEST(Terminal, LargerTerminalGivesALargerScreen) {
    PtyChild child(30, 100, [] {
        TcxlInit();
        ProgramExit(Screen().rows() == 30 && Screen().columns() == 100 ? 0 : 1);
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(ExitCode(child.Finish()), 0);
}

// On a terminal the pauses of the growing effect are asked of the clock.
TEST(Terminal, GrowingWindowPausesTwentyMillisecondsAStep) {
    PtyChild child(25, 80, [] {
        FakeClock clock;
        TcxlInit();
        WinOpen(8, 0, 16, 79, 0x80, 0x0F, 0x0F);  // 20 steps to the full width
        ProgramExit(clock.pauses == std::vector<std::chrono::milliseconds>(20, 20ms) ? 0 : 1);
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(ExitCode(child.Finish()), 0);
}

TEST(Terminal, TerminationSignalGivesTheTerminalBackFirst) {
    PtyChild child(25, 80, [] {
        TcxlInit();
        ScreenLogError("held line");
        WinOpen(2, 2, 6, 30, 0, 0x4F, 0x4F);
        WinPrintf(0, 0, 0x4F, "WAITING");
        KeyWaitTimed(-1);
        ProgramExit(0);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.WaitFor("WAITING"));
    kill(child.pid(), SIGTERM);
    int status = child.Finish();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    std::size_t off = child.output().rfind(kModifyOtherKeysOff);
    ASSERT_NE(off, std::string::npos);
    EXPECT_GT(off, child.output().find("WAITING"));
    EXPECT_NE(child.output().find("held line", off), std::string::npos);
}

TEST(Terminal, ExitFromDeepInsideGivesTheTerminalBack) {
    PtyChild child(25, 80, [] {
        TcxlInit();
        WinPrintf(0, 0, 0x07, "unused");
        WinOpen(2, 2, 6, 30, 0, 0x4F, 0x4F);
        WinPrintf(0, 0, 0x4F, "DEEP");
        std::exit(7);
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(ExitCode(child.Finish()), 7);
    std::size_t off = child.output().rfind(kModifyOtherKeysOff);
    ASSERT_NE(off, std::string::npos);
    EXPECT_GT(off, child.output().find("DEEP"));
}

// A form of one field; ends with 0 when abandoned with Esc.
void RunOneFieldForm() {
    TcxlInit();
    WinOpen(2, 2, 6, 40, 0, 0x0F, 0x0F);
    WinPrintf(0, 0, 0x0F, "READY");
    FormField field;
    field.id = 1;
    field.row = 1;
    field.width = 10;
    field.picture = std::string(10, kPictureAny);
    Form form;
    form.fields = {field};
    ProgramExit(RunForm(form, {"AB"}).outcome == FormOutcome::Abandoned ? 0 : 1);
}

// Ins shows insert mode by a block cursor and overwrite mode by the
// terminal's usual cursor: by the cursor-style sequence where the terminal
// has one, else by its "very visible" cursor; every end gives the usual one
// back.
TEST(Terminal, InsertModeShowsABlockCursor) {
    struct Case {
        const char* term;
        std::string block, usual;
    };
    const std::string kInsKey = "\x1b[2~";
    for (const Case& c : {Case{"xterm-256color", "\x1b[1 q", "\x1b[0 q"},
                          Case{"linux", "\x1b[?25h\x1b[?8c", "\x1b[?25h\x1b[?0c"}}) {
        SCOPED_TRACE(c.term);
        PtyChild child(25, 80, [&] {
            setenv("TERM", c.term, 1);
            RunOneFieldForm();
        });
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.WaitFor("READY"));
        std::size_t from = child.output().size();
        child.Type(kInsKey);
        ASSERT_TRUE(child.WaitFor(c.block, 15000ms, from));
        from = child.output().find(c.block, from) + c.block.size();
        child.Type(kInsKey);
        ASSERT_TRUE(child.WaitFor(c.usual, 15000ms, from));
        from = child.output().find(c.usual, from) + c.usual.size();
        child.Type(kInsKey);
        ASSERT_TRUE(child.WaitFor(c.block, 15000ms, from));
        child.Type("\x1b");  // Esc ends the form in insert mode
        EXPECT_EQ(ExitCode(child.Finish()), 0);
        const std::string& out = child.output();
        EXPECT_GT(out.rfind(c.usual), out.rfind(c.block)) << "the usual cursor is not given back";
        EXPECT_GT(out.rfind(c.usual), out.rfind("READY"));
    }
}

// The file layer meets "device not ready" on its first try only.
int failuresLeft = 0;
int FailFirstOpen(DosOperation operation, const std::string&) {
    if (operation != DosOperation::Open || failuresLeft == 0) return 0;
    --failuresLeft;
    return EIO;
}

// A child that opens a file on a share that is not ready, under the progress
// window, and ends with 50 + the error its open gave (ENOENT once retried).
void OpenOnAShareNotReady() {
    TcxlInit();
    failuresLeft = 1;
    SetDosFaultInjector(FailFirstOpen);
    WinOpenCentred(3, 0, 0, 8, 60, 0, 0x0F, 0x0F);
    WinPrintf(0, 0, 0x0E, "PROGRESS");
    const HostResult<DosHandle> opened = DosOpen("Q:\\NOSUCHDIR\\DVDATA.DAT", DosAccess::ReadOnly);
    ProgramExit(!opened ? 50 + opened.error() : 1);
}

TEST(CriticalErrorPrompt, RetryRepeatsTheCallAfterTheBellForOtherKeys) {
    PtyChild child(25, 80, OpenOnAShareNotReady);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.WaitFor("[DOS Critical Error]"));
    EXPECT_TRUE(child.WaitFor("[Retry]"));
    ASSERT_TRUE(child.TypeUntil("x", "\a"));
    child.Type("r");
    EXPECT_EQ(ExitCode(child.Finish()), 50 + ENOENT);
}

TEST(CriticalErrorPrompt, FailMakesTheCallFailWithTheDeviceError) {
    PtyChild child(25, 80, OpenOnAShareNotReady);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.WaitFor("[DOS Critical Error]"));
    ASSERT_TRUE(child.TypeUntil("F", "\x1b[?1049l"));  // the prompt's answer ends the program
    EXPECT_EQ(ExitCode(child.Finish()), 50 + EIO);
}

TEST(CriticalErrorPrompt, AbortEndsWith94AndGivesTheTerminalBack) {
    PtyChild child(25, 80, OpenOnAShareNotReady);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.WaitFor("[DOS Critical Error]"));
    ASSERT_TRUE(child.TypeUntil("a", "\x1b[?1049l"));
    EXPECT_EQ(ExitCode(child.Finish()), 94);
    std::size_t off = child.output().rfind(kModifyOtherKeysOff);
    ASSERT_NE(off, std::string::npos);
    EXPECT_GT(off, child.output().find("[DOS Critical Error]"));
}

}  // namespace
