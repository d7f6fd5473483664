#include "6_host/termination.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Plain fixed storage, since the handler may read it at any moment: a slot
// is filled first and marked in use after, emptied by clearing the mark.
// The marks lie together, apart from the paths: a look for a slot touches
// one page of memory, not one for every slot.
constexpr std::size_t kPathRoom = 4096;
constexpr std::size_t kUnfinishedSlots = 8;  // a run has two bulletins and their kept predecessors
std::array<std::atomic<bool>, kUnfinishedSlots> unfinishedUsed{};
std::array<std::array<char, kPathRoom>, kUnfinishedSlots> unfinishedPaths{};

struct TerminalRestore {
    std::array<char, 512> bytes{};
    std::size_t length = 0;
    int outputFd = -1;
    int inputFd = -1;
    termios settings{};
    std::atomic<bool> active{false};
};
TerminalRestore terminal;

// Held texts one after the other, each as its descriptor, its length and
// its bytes; `length` grows only once an entry is whole.
struct HeldOutputStore {
    std::array<char, 65536> bytes{};
    std::atomic<std::size_t> length{0};
};
HeldOutputStore held;

struct HeldEntry {
    int fd;
    std::size_t length;
};

void WriteAll(int fd, const char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = write(fd, bytes + done, length - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void WriteHeld() {
    const std::size_t end = held.length.exchange(0);
    std::size_t at = 0;
    while (at + sizeof(HeldEntry) <= end) {
        HeldEntry entry{};
        std::memcpy(&entry, held.bytes.data() + at, sizeof entry);
        at += sizeof entry;
        WriteAll(entry.fd, held.bytes.data() + at, entry.length);
        at += entry.length;
    }
}

constexpr std::array<int, 4> kTerminationSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array<int, 5> kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void UnlinkUnfinished() {
    for (std::size_t i = 0; i < kUnfinishedSlots; ++i) {
        if (unfinishedUsed[i].exchange(false)) unlink(unfinishedPaths[i].data());
    }
}

void GiveTerminalBack() {
    if (!terminal.active.exchange(false)) return;
    WriteAll(terminal.outputFd, terminal.bytes.data(), terminal.length);
    tcsetattr(terminal.inputFd, TCSANOW, &terminal.settings);
}

// Installed with SA_RESETHAND: the signal raised again at the end meets the
// default action once the handler returns (a fault simply happens again).
void OnSignal(int signalNumber) {
    const int savedErrno = errno;
    GiveTerminalBack();
    WriteHeld();
    UnlinkUnfinished();
    raise(signalNumber);
    errno = savedErrno;
}

void Install(int signalNumber, bool keepIgnored) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    sigfillset(&action.sa_mask);
    struct sigaction previous {};
    sigaction(signalNumber, nullptr, &previous);
    if (keepIgnored && previous.sa_handler == SIG_IGN) return;
    sigaction(signalNumber, &action, nullptr);
}

void RemoveAtExit() { UnlinkUnfinished(); }

}  // namespace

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

bool HoldOutput(int fd, const std::string& text) {
    const std::size_t at = held.length;
    const HeldEntry entry{fd, text.size()};
    if (at + sizeof entry + text.size() > held.bytes.size()) return false;
    std::memcpy(held.bytes.data() + at, &entry, sizeof entry);
    std::copy(text.begin(), text.end(), held.bytes.begin() + static_cast<std::ptrdiff_t>(at + sizeof entry));
    held.length = at + sizeof entry + text.size();
    return true;
}

void WriteHeldOutput() { WriteHeld(); }

bool RememberUnfinished(const std::string& hostPath) {
    InstallTerminationHandler();
    if (hostPath.size() >= kPathRoom) return false;
    for (std::size_t i = 0; i < kUnfinishedSlots; ++i) {
        if (unfinishedUsed[i]) continue;
        std::copy(hostPath.begin(), hostPath.end(), unfinishedPaths[i].begin());
        unfinishedPaths[i][hostPath.size()] = '\0';
        unfinishedUsed[i] = true;
        return true;
    }
    return false;
}

void ForgetUnfinished(const std::string& hostPath) {
    for (std::size_t i = 0; i < kUnfinishedSlots; ++i) {
        if (unfinishedUsed[i] && hostPath == unfinishedPaths[i].data()) {
            unfinishedUsed[i] = false;
            return;
        }
    }
}
