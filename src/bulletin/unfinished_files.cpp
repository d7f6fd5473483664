#include "bulletin/unfinished_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Fixed slots of plain pointers, because a signal handler reads them: a run
// has two bulletins, the rest is room to spare.
constexpr std::size_t kSlots = 8;
std::array<std::atomic<char*>, kSlots> unfinished{};

constexpr std::array<int, 4> kTerminationSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
std::array<struct sigaction, kTerminationSignals.size()> previousActions{};

void UnlinkAll(bool release) {
    for (auto& slot : unfinished) {
        char* path = slot.exchange(nullptr);
        if (!path) continue;
        unlink(path);
        if (release) std::free(path);
    }
}

void RemoveAtExit() { UnlinkAll(true); }

// Removes the files, then lets whatever handled the signal before (the
// screen layer giving the terminal back, or the default end) take over.
void RemoveOnSignal(int signalNumber) {
    UnlinkAll(false);
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        if (kTerminationSignals[i] == signalNumber) sigaction(signalNumber, &previousActions[i], nullptr);
    }
    raise(signalNumber);
}

void InstallCleanupOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(RemoveAtExit);
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = RemoveOnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(kTerminationSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler == SIG_IGN) continue;  // e.g. a hang-up under nohup
        sigaction(kTerminationSignals[i], &action, nullptr);
    }
}

}  // namespace

void RememberUnfinished(const std::string& hostPath) {
    InstallCleanupOnce();
    char* copy = strdup(hostPath.c_str());
    if (!copy) return;
    for (auto& slot : unfinished) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, copy)) return;
    }
    std::free(copy);  // no slot left: only this file escapes the cleanup
}

void ForgetUnfinished(const std::string& hostPath) {
    for (auto& slot : unfinished) {
        char* path = slot.load();
        if (path && hostPath == path && slot.compare_exchange_strong(path, nullptr)) {
            std::free(path);
            return;
        }
    }
}
