#include "host/end_handlers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include "host/end_handlers_store.h"
#include "host/host_folder.h"
#include "host/paired_rename.h"

namespace dvbullet {

namespace {

// Plain fixed storage, since the handler may read it at any moment: a slot
// is filled first and marked in use after, emptied by clearing the mark.
// The marks lie together, apart from the paths: a look for a slot touches
// one page of memory, not one for every slot. A POSIX host keeps a name in
// its folder's handle, far shorter than a path, so that the few slots a run
// fills share a page too; Windows keeps a full path.
#ifdef _WIN32
constexpr std::size_t kPathRoom = 4096;
#else
constexpr std::size_t kPathRoom = 1024;
#endif
constexpr std::size_t kUnfinishedSlots = 8;  // a run has two bulletins and their kept predecessors
std::array<std::atomic<bool>, kUnfinishedSlots> unfinishedUsed{};
std::array<int, kUnfinishedSlots> unfinishedFolders{};
std::array<std::array<char, kPathRoom>, kUnfinishedSlots> unfinishedPaths{};

// Held texts one after the other, each as its descriptor, its length and
// its bytes; `length` grows only once an entry is whole.
struct HeldOutputStore {
    std::array<char, 16384> bytes{};  // a few lines; small, since a run in little memory needs its room
    std::atomic<std::size_t> length{0};
};
HeldOutputStore held;

struct HeldEntry {
    int fd;
    std::size_t length;
};

}  // namespace

void WriteHeldOutput() {
    const std::size_t end = held.length.exchange(0);
    std::size_t at = 0;
    while (at + sizeof(HeldEntry) <= end) {
        HeldEntry entry{};
        std::memcpy(&entry, held.bytes.data() + at, sizeof entry);
        at += sizeof entry;
        WriteAllTo(entry.fd, held.bytes.data() + at, entry.length);
        at += entry.length;
    }
}

void RemoveUnfinished() {
    FinishPairedRename();
    for (std::size_t i = 0; i < kUnfinishedSlots; ++i) {
        if (unfinishedUsed[i].exchange(false))
            RemoveHostFile(unfinishedFolders[i], unfinishedPaths[i].data());
    }
}

bool HoldOutput(int fd, const std::string& text) {
    const std::size_t at = held.length;
    const HeldEntry entry{fd, text.size()};
    if (at + sizeof entry + text.size() > held.bytes.size()) return false;
    std::memcpy(held.bytes.data() + at, &entry, sizeof entry);
    std::copy(text.begin(), text.end(), held.bytes.begin() + static_cast<std::ptrdiff_t>(at + sizeof entry));
    held.length = at + sizeof entry + text.size();
    return true;
}

bool RememberUnfinished(const HostFolder& folder, const std::string& name) {
    InstallTerminationHandler();
    const std::string text = HandlerNameIn(folder, name);
    if (text.size() >= kPathRoom) return false;
    for (std::size_t i = 0; i < kUnfinishedSlots; ++i) {
        if (unfinishedUsed[i]) continue;
        std::copy(text.begin(), text.end(), unfinishedPaths[i].begin());
        unfinishedPaths[i][text.size()] = '\0';
        unfinishedFolders[i] = folder.fd;
        unfinishedUsed[i] = true;
        return true;
    }
    return false;
}

void ForgetUnfinished(const HostFolder& folder, const std::string& name) {
    const std::string text = HandlerNameIn(folder, name);
    for (std::size_t i = 0; i < kUnfinishedSlots; ++i) {
        if (unfinishedUsed[i] && unfinishedFolders[i] == folder.fd && text == unfinishedPaths[i].data()) {
            unfinishedUsed[i] = false;
            return;
        }
    }
}

std::string HandlerNameIn(const HostFolder& folder, const std::string& name) {
    return folder.fd >= 0 ? name : PathIn(folder, name);
}

}  // namespace dvbullet
