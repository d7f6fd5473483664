#pragma once
// Driving the built program on a real terminal: a private tmux server per
// session, keys sent as tmux names them, the screen read back as cells.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/terminal_cells.h"

using Milliseconds = std::chrono::milliseconds;
// Generous: a wait that holds returns at once, and a loaded machine (a
// package build runs the tests side by side with compilers) may take
// seconds to start a program on a terminal.
constexpr Milliseconds kScreenDeadline{15000};

// One private tmux server with one session whose pane runs a command.
// Without tmux on the machine the constructor throws: the test fails.
class TmuxSession {
public:
    // Runs `argv` (argv[0] a path) in `workDir` on a pane of `columns` by
    // `rows`, with nothing in its environment but TERM=`term`, LANG=C.UTF-8
    // and PATH.
    TmuxSession(const std::vector<std::string>& argv, const std::string& workDir, int columns = 80,
                int rows = 25, const std::string& term = "tmux-256color");
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Each of the three sends first waits (a little) until the program is
    // blocked waiting for input, so a key is not lost to the flush before a
    // wait that has just drawn its prompt.
    // Keys by tmux's names: "Enter", "Escape", "BTab", "C-Home", "DC", "C-y".
    void SendKeys(const std::vector<std::string>& keyNames);
    // Text typed character by character.
    void SendText(const std::string& literal);
    // Raw bytes, for sequences tmux has no name for (ESC [ 13 ; 5 u).
    void SendBytes(const std::string& bytes);

    // The pane's text; with `history`, also the lines scrolled off its top.
    std::string CaptureText(bool history = false);
    TerminalScreen Capture();

    // Polls the screen until `ready` holds or `deadline` has passed; gives
    // the last screen it saw, once the program is done drawing it.
    bool WaitFor(const std::function<bool(const TerminalScreen&)>& ready, TerminalScreen* last = nullptr,
                 Milliseconds deadline = kScreenDeadline);
    // Waits until the screen shows the ASCII `text` somewhere.
    ::testing::AssertionResult WaitForText(const std::string& text, Milliseconds deadline = kScreenDeadline);

    // The command's exit status once it has ended; -1 when it has not ended
    // by the deadline, -2 when a signal ended it.
    int WaitForExit(Milliseconds deadline = kScreenDeadline);

    // Waits until the process at the end of the pane's chain of children (the
    // program, also under a shell) sleeps, twice in a row, or has ended or
    // stopped.
    bool WaitUntilBlocked(Milliseconds deadline = Milliseconds{10000});

    // The process at the end of the pane's chain of children: the program,
    // also when a shell started it.
    int ProgramPid();

    // A tmux format about the pane, such as "#{cursor_flag}".
    std::string Query(const std::string& format);

    // Gives the pane a new size, as a sysop resizing the terminal window;
    // the program is told by SIGWINCH.
    void Resize(int columns, int rows);

    int rows() const { return rows_; }
    int columns() const { return columns_; }

private:
    std::string Tmux(const std::vector<std::string>& args, bool mustSucceed = true);

    std::string server_;
    std::string socketPath_;  // removed with the server: tmux leaves it behind
    int columns_;
    int rows_;
};

// Where tmux is installed; empty when it is not.
std::string FindTmux();
