#include "host/paired_rename.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "host/end_handlers_store.h"

namespace dvbullet {

namespace {

// A name in its folder on a POSIX host, a full path on Windows: a pair too
// long for the room runs without the handlers' help, as a killed run does.
constexpr std::size_t kNameRoom = 1024;
using NameRoom = std::array<char, kNameRoom>;

// Plain fixed storage the handler reads without taking locks or memory.
struct StoredRename {
    int folderFd = -1;
    NameRoom from{};
    NameRoom to{};
};
struct StoredPair {
    StoredRename first, second;
    NameRoom firstKept{};
    bool firstHadPrevious = false;
    std::atomic<bool> armed{false};
};
StoredPair pair;

bool Store(const std::string& text, NameRoom& room) {
    if (text.size() >= room.size()) return false;
    std::copy(text.begin(), text.end(), room.begin());
    room[text.size()] = '\0';
    return true;
}

bool Store(const PairedRename& rename, StoredRename& stored) {
    stored.folderFd = rename.folder->fd;
    return Store(HandlerNameIn(*rename.folder, rename.from), stored.from) &&
           Store(HandlerNameIn(*rename.folder, rename.to), stored.to);
}

}  // namespace

bool ArmPairedRename(const PairedRename& first, const std::string& firstKept, bool firstHadPrevious,
                     const PairedRename& second) {
    pair.armed = false;
    const std::string kept = firstKept.empty() ? std::string() : HandlerNameIn(*first.folder, firstKept);
    if (!Store(first, pair.first) || !Store(second, pair.second) || !Store(kept, pair.firstKept))
        return false;
    pair.firstHadPrevious = firstHadPrevious;
    pair.armed = true;
    return true;
}

void DisarmPairedRename() { pair.armed = false; }

void FinishPairedRename() {
    if (!pair.armed.exchange(false)) return;
    const StoredRename& first = pair.first;
    const StoredRename& second = pair.second;
    // Where the new files still are tells how far the renames got.
    if (HostFileThere(first.folderFd, first.from.data())) return;     // neither: both old
    if (!HostFileThere(second.folderFd, second.from.data())) return;  // both: both new
    if (RenameHostFile(second.folderFd, second.from.data(), second.to.data())) return;
    if (pair.firstKept[0] != '\0') {
        RenameHostFile(first.folderFd, pair.firstKept.data(), first.to.data());
    } else if (!pair.firstHadPrevious) {
        RemoveHostFile(first.folderFd, first.to.data());
    }
}

}  // namespace dvbullet
