/*
 * Drives a program on a private tmux server by running the tmux client once for each request and
 * reading what it prints. The constructor starts the server and its pane, and later requests reach
 * the same server through Tmux() by its name. Sends first wait for the program to block, and the
 * waits are polling loops over /proc, captured screens or tmux formats, with a deadline on each.
 * columns_ and rows_ must follow the pane's size, since Capture() shapes its cells by them.
 */
#include "support/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

constexpr Milliseconds kPollInterval{25};
// Caps the settling wait in WaitFor, so a program that never stops drawing holds up a match for
// about three seconds, not for WaitUntilBlocked's default ten.
constexpr Milliseconds kSettleDeadline{3000};

// The status is the command's exit code, or -1 when it did not exit by itself, as when a signal
// ended it.
struct CommandResult {
    int status = -1;
    std::string out;
};

// Runs a command without a shell; standard input from /dev/null, standard
// output captured, standard error joined to it. Pipes are close-on-exec so
// a server that the command leaves behind does not hold them open.
CommandResult RunCommand(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        // Descriptors made by dup2 do not inherit close-on-exec, so these copies outlive execve
        // while the pipe's own two descriptors close.
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // Replaces the whole environment, so a TMUX variable or a locale set around the tests does
        // not reach the client or the server it starts.
        char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>("LANG=C.UTF-8"), nullptr};
        execve(args[0], args.data(), envp);
        // Reached only when execve fails. _exit skips the exit handlers and the stdio buffers
        // copied from the test process, which would otherwise run or be written twice.
        _exit(127);
    }
    // Must come before the reading: while the parent itself holds a write end, read never reports
    // the end and the loop would hang.
    close(pipeFds[1]);
    CommandResult result;
    char buffer[4096];
    // Reads to the end before waitpid: a command with more output than the pipe holds would block
    // in its write and never exit if it were waited for first.
    for (;;) {
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.out.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The process id keeps test processes running side by side apart, the counter the sessions within
// one process: the second session of process 412 gets "dvbullet-test-412-1".
std::string UniqueServerName() {
    static std::atomic<int> counter{0};
    return "dvbullet-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The last of a process's chain of first children.
int LeafProcess(int pid) {
    // Steps down until a process lists no child; a process that has gone has no list to read and
    // ends the walk too. A shell 100 whose child 101 has none gives 101.
    for (;;) {
        std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
        int child = 0;
        if (!(children >> child)) return pid;
        pid = child;
    }
}

// The state letter of /proc/PID/stat (R running, S sleeping, ...).
char ProcessState(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name before the state stands in parentheses and may itself hold spaces or a ')',
    // so the last one counts: "812 (a) b) S 1" gives 'S'. A file that cannot be read gives '?',
    // which WaitUntilBlocked takes as ended.
    size_t paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

}  // namespace

std::string FindTmux() {
    for (const char* path : {"/usr/bin/tmux", "/bin/tmux", "/usr/local/bin/tmux"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const std::string& workDir, int columns,
                         int rows, const std::string& term)
    : server_(UniqueServerName()), columns_(columns), rows_(rows) {
    if (FindTmux().empty()) throw std::runtime_error("tmux is not installed: the terminal tests need it");
    // Options first, in the same command list, so remain-on-exit holds even
    // for a command that ends at once.
    std::vector<std::string> args = {"set",
                                     "-g",
                                     "remain-on-exit",
                                     "on",
                                     ";",
                                     "set",
                                     "-g",
                                     "default-terminal",
                                     "tmux-256color",
                                     ";",
                                     "set",
                                     "-g",
                                     "status",
                                     "off",
                                     ";",
                                     "new-session",
                                     "-d",
                                     "-s",
                                     "main",
                                     "-x",
                                     std::to_string(columns),
                                     "-y",
                                     std::to_string(rows),
                                     "-c",
                                     workDir,
                                     "/usr/bin/env",
                                     "-i",
                                     "TERM=" + term,
                                     "LANG=C.UTF-8",
                                     "PATH=/usr/bin:/bin"};
    // The command follows as separate words, which tmux runs without a shell. env -i drops what
    // tmux puts into a pane's environment and leaves just the three assignments.
    args.insert(args.end(), argv.begin(), argv.end());
    Tmux(args);
    // Asked while the server runs, as the destructor needs the path after the server has been told
    // to end.
    socketPath_ = Query("#{socket_path}");
}

// No exception may leave it: a server that cannot be asked to end (no
// pipe, no process to run tmux in) is said on standard error and left.
TmuxSession::~TmuxSession() {
    try {
        Tmux({"kill-server"}, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tmux server %s left running: %s\n", server_.c_str(), e.what());
    }
    if (!socketPath_.empty()) unlink(socketPath_.c_str());
}

std::string TmuxSession::Tmux(const std::vector<std::string>& args, bool mustSucceed) {
    // The -f /dev/null keeps a user's own tmux configuration from changing keys or options under
    // the tests.
    std::vector<std::string> argv = {FindTmux(), "-L", server_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult result = RunCommand(argv);
    if (mustSucceed && result.status != 0)
        throw std::runtime_error("tmux " + args.front() + " failed: " + result.out);
    return result.out;
}

bool TmuxSession::WaitUntilBlocked(Milliseconds deadline) {
    auto end = std::chrono::steady_clock::now() + deadline;
    // The pane's process stays the same, but its leaf is looked up anew in each round, since a
    // shell may start the program during the wait.
    const int panePid = std::stoi(Query("#{pane_pid}"));
    for (int sleeping = 0;;) {
        const char state = ProcessState(LeafProcess(panePid));
        // Ended (a zombie, or gone) or stopped: it will draw nothing more.
        if (state != 'R' && state != 'S' && state != 'D') return true;
        // One sleep may be a short pause between two writes, so two looks in a row must find it:
        // S, R, S, S succeeds at the fourth look, as R sets the count back to 0.
        sleeping = state == 'S' ? sleeping + 1 : 0;
        if (sleeping == 2) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

int TmuxSession::ProgramPid() { return LeafProcess(std::stoi(Query("#{pane_pid}"))); }

void TmuxSession::SendKeys(const std::vector<std::string>& keyNames) {
    WaitUntilBlocked();
    std::vector<std::string> args = {"send-keys", "-t", "main"};
    args.insert(args.end(), keyNames.begin(), keyNames.end());
    Tmux(args);
}

void TmuxSession::SendText(const std::string& literal) {
    WaitUntilBlocked();
    // With -l the text is not looked up as key names: "Enter" is typed as five letters.
    Tmux({"send-keys", "-t", "main", "-l", literal});
}

void TmuxSession::SendBytes(const std::string& bytes) {
    WaitUntilBlocked();
    std::vector<std::string> args = {"send-keys", "-t", "main", "-H"};
    // Going through unsigned char keeps high bytes to two digits: 0x9B gives "9b", where a
    // negative char would print as "ffffff9b" and be cut.
    for (unsigned char byte : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02x", byte);
        args.push_back(two);
    }
    Tmux(args);
}

std::string TmuxSession::CaptureText(bool history) {
    if (history) return Tmux({"capture-pane", "-p", "-S", "-", "-t", "main"});
    return Tmux({"capture-pane", "-p", "-t", "main"});
}

TerminalScreen TmuxSession::Capture() {
    // -e keeps the colour sequences and -N the trailing spaces, so coloured blanks at the end of a
    // line are captured as well.
    return ParseCapture(Tmux({"capture-pane", "-p", "-e", "-N", "-t", "main"}), rows_, columns_);
}

bool TmuxSession::WaitFor(const std::function<bool(const TerminalScreen&)>& ready, TerminalScreen* last,
                          Milliseconds deadline) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        TerminalScreen screen = Capture();
        // The condition runs once per poll and once more after a match, so it must bear repeated
        // calls.
        if (ready(screen)) {
            // A picture comes in several writes, so the first screen that
            // holds may be half drawn: once the program is done drawing,
            // look again, and keep the first if what held was passing.
            WaitUntilBlocked(kSettleDeadline);
            TerminalScreen settled = Capture();
            if (ready(settled)) screen = settled;
            if (last) *last = screen;
            return true;
        }
        if (last) *last = screen;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

::testing::AssertionResult TmuxSession::WaitForText(const std::string& text, Milliseconds deadline) {
    TerminalScreen screen;
    std::string glyphs = Cp437ToUtf8(text);
    if (WaitFor([&](const TerminalScreen& s) { return s.Contains(glyphs); }, &screen, deadline))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the screen never showed \"" << glyphs << "\"; it shows:\n";
    for (int r = 0; r < screen.rows; ++r) failure << "[" << screen.Row(r) << "]\n";
    return failure;
}

int TmuxSession::WaitForExit(Milliseconds deadline) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // With these four fields, "1|0||4711" means ended with status 0 and "1||15|4711" ended by
        // signal 15, which returns -2.
        std::string state = Query("#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}|#{pid}");
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            size_t bar = state.find('|', start);
            // At the last field bar is npos, and the oversized count makes substr take the rest of
            // the string.
            fields.push_back(state.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        if (fields.size() == 4 && fields[0] == "1") {
            if (!fields[1].empty()) return std::stoi(fields[1]);
            if (!fields[2].empty()) return -2;
            // The pane has seen the end of its terminal but no exit status:
            // tmux 3.3 can miss the SIGCHLD of a pane's command, and only
            // collects it at the next one. Its own server, so nudge it.
            kill(std::stoi(fields[3]), SIGCHLD);
        }
        if (std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string TmuxSession::Query(const std::string& format) {
    return Trimmed(Tmux({"display-message", "-p", "-t", "main", format}));
}

void TmuxSession::Resize(int columns, int rows) {
    Tmux({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
    // Stored only once tmux has accepted the size, as Tmux() throws on failure; the next Capture()
    // parses with the new one.
    columns_ = columns;
    rows_ = rows;
}
