#include "host/end_handlers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "host/end_handlers_store.h"

namespace dvbullet {

namespace {

struct TerminalRestore {
    std::array<char, 512> bytes{};
    std::size_t length = 0;
    int outputFd = -1;
    int inputFd = -1;
    termios settings{};
    std::atomic<bool> active{false};
};
TerminalRestore terminal;

constexpr std::array<int, 4> kTerminationSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array<int, 5> kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void GiveTerminalBack() {
    if (!terminal.active.exchange(false)) return;
    WriteAllTo(terminal.outputFd, terminal.bytes.data(), terminal.length);
    tcsetattr(terminal.inputFd, TCSANOW, &terminal.settings);
}

// The signal being installed over a disposition not yet known, and whether
// it arrived meanwhile (see Install).
volatile std::sig_atomic_t installing = 0;
volatile std::sig_atomic_t arrivedWhileInstalling = 0;

// Installed with SA_RESETHAND: the signal raised again at the end meets the
// default action once the handler returns (a fault simply happens again).
void OnSignal(int signalNumber) {
    if (signalNumber == installing) {
        arrivedWhileInstalling = 1;
        return;
    }
    const int savedErrno = errno;
    GiveTerminalBack();
    WriteHeldOutput();
    RemoveUnfinished();
    raise(signalNumber);
    errno = savedErrno;
}

// One call per signal, the previous disposition given back by the same
// call: a start-up costs no extra system call for each signal. A signal
// that was ignored (nohup) is ignored again at once; one that arrived in
// between meets what it would have met.
void Install(int signalNumber, bool keepIgnored) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    sigfillset(&action.sa_mask);
    struct sigaction previous {};
    installing = signalNumber;
    arrivedWhileInstalling = 0;
    sigaction(signalNumber, &action, &previous);
    installing = 0;
    if (keepIgnored && previous.sa_handler == SIG_IGN) {
        sigaction(signalNumber, &previous, nullptr);
    } else if (arrivedWhileInstalling) {
        // Nothing is held or unfinished this early: the default action.
        raise(signalNumber);
    }
}

void RemoveAtExit() { RemoveUnfinished(); }

}  // namespace

void WriteAllTo(int fd, const char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = write(fd, bytes + done, length - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// As the run itself, through the folder it holds open: whoever may change
// the folder could remove that name there too.
void RemoveHostFile(int folderFd, const char* name) { unlinkat(folderFd < 0 ? AT_FDCWD : folderFd, name, 0); }

bool HostFileThere(int folderFd, const char* name) {
    struct stat st;
    return fstatat(folderFd < 0 ? AT_FDCWD : folderFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool RenameHostFile(int folderFd, const char* from, const char* to) {
    const int fd = folderFd < 0 ? AT_FDCWD : folderFd;
    return renameat(fd, from, fd, to) == 0;
}

void InstallTerminationHandler() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signalNumber : kTerminationSignals) Install(signalNumber, true);
    for (int signalNumber : kFaultSignals) Install(signalNumber, false);
    std::atexit(RemoveAtExit);
}

bool SetTerminalRestore(int outputFd, int inputFd, const termios& settings, const std::string& bytes) {
    terminal.active = false;
    if (bytes.size() > terminal.bytes.size()) return false;
    std::copy(bytes.begin(), bytes.end(), terminal.bytes.begin());
    terminal.length = bytes.size();
    terminal.outputFd = outputFd;
    terminal.inputFd = inputFd;
    terminal.settings = settings;
    terminal.active = true;
    return true;
}

void ClearTerminalRestore() { terminal.active = false; }

}  // namespace dvbullet
