#include "support/tmux_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

constexpr Milliseconds kPollInterval{25};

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
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"),
                        const_cast<char*>("LANG=C.UTF-8"), nullptr};
        execve(args[0], args.data(), envp);
        _exit(127);
    }
    close(pipeFds[1]);
    CommandResult result;
    char buffer[4096];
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

std::string UniqueServerName() {
    static std::atomic<int> counter{0};
    return "dvbullet-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

std::string FindTmux() {
    for (const char* path : {"/usr/bin/tmux", "/bin/tmux", "/usr/local/bin/tmux"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const std::string& workDir,
                         int columns, int rows)
    : server_(UniqueServerName()), columns_(columns), rows_(rows) {
    if (FindTmux().empty())
        throw std::runtime_error("tmux is not installed: the terminal tests need it");
    // Options first, in the same command list, so remain-on-exit holds even
    // for a command that ends at once.
    std::vector<std::string> args = {"set", "-g", "remain-on-exit", "on", ";",
                                     "set", "-g", "default-terminal", "tmux-256color", ";",
                                     "set", "-g", "status", "off", ";",
                                     "new-session", "-d", "-s", "main",
                                     "-x", std::to_string(columns), "-y", std::to_string(rows),
                                     "-c", workDir,
                                     "/usr/bin/env", "-i", "TERM=tmux-256color", "LANG=C.UTF-8",
                                     "PATH=/usr/bin:/bin"};
    args.insert(args.end(), argv.begin(), argv.end());
    Tmux(args);
}

TmuxSession::~TmuxSession() { Tmux({"kill-server"}, false); }

std::string TmuxSession::Tmux(const std::vector<std::string>& args, bool mustSucceed) {
    std::vector<std::string> argv = {FindTmux(), "-L", server_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult result = RunCommand(argv);
    if (mustSucceed && result.status != 0)
        throw std::runtime_error("tmux " + args.front() + " failed: " + result.out);
    return result.out;
}

void TmuxSession::SendKeys(const std::vector<std::string>& keyNames) {
    std::vector<std::string> args = {"send-keys", "-t", "main"};
    args.insert(args.end(), keyNames.begin(), keyNames.end());
    Tmux(args);
}

void TmuxSession::SendText(const std::string& literal) { Tmux({"send-keys", "-t", "main", "-l", literal}); }

void TmuxSession::SendBytes(const std::string& bytes) {
    std::vector<std::string> args = {"send-keys", "-t", "main", "-H"};
    for (unsigned char byte : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02x", byte);
        args.push_back(two);
    }
    Tmux(args);
}

std::string TmuxSession::CaptureText() { return Tmux({"capture-pane", "-p", "-t", "main"}); }

TerminalScreen TmuxSession::Capture() {
    return ParseCapture(Tmux({"capture-pane", "-p", "-e", "-N", "-t", "main"}), rows_, columns_);
}

bool TmuxSession::WaitFor(const std::function<bool(const TerminalScreen&)>& ready,
                          TerminalScreen* last, Milliseconds deadline) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        TerminalScreen screen = Capture();
        bool done = ready(screen);
        if (last) *last = screen;
        if (done) return true;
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
        // The pane can be marked dead before its status is collected.
        std::string state = Query("#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}");
        size_t bar1 = state.find('|'), bar2 = state.rfind('|');
        if (state.substr(0, bar1) == "1") {
            std::string status = state.substr(bar1 + 1, bar2 - bar1 - 1);
            if (!status.empty()) return std::stoi(status);
            if (bar2 + 1 < state.size()) return -2;
        }
        if (std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string TmuxSession::Query(const std::string& format) {
    return Trimmed(Tmux({"display-message", "-p", "-t", "main", format}));
}
