#include "bulletin/bulletin_locks.h"

#include <algorithm>

#include "host/clock.h"
#include "host/file_identity.h"
#include "host/folder_lock.h"

namespace dvbullet {

namespace {

constexpr std::chrono::milliseconds kRetryPause{10};

struct Folder {
    FileIdentity identity;
    HostFolderRef folder;
};

bool Before(const Folder& a, const Folder& b) {
    if (a.identity.device != b.identity.device) return a.identity.device < b.identity.device;
    return a.identity.inode < b.identity.inode;
}

// Each folder once (two paths may name one folder), in the order of their
// identities, which every run sees alike.
std::vector<Folder> DistinctFolders(const std::vector<HostFolderRef>& held) {
    std::vector<Folder> folders;
    for (const HostFolderRef& ref : held) {
        Folder folder{ref->identity, ref};
        // Windows holds a folder by its path only.
        if (folder.identity == FileIdentity{} && !IdentityOfPath(ref->path, folder.identity)) continue;
        const bool known = std::any_of(folders.begin(), folders.end(),
                                       [&](const Folder& f) { return f.identity == folder.identity; });
        if (!known) folders.push_back(folder);
    }
    std::sort(folders.begin(), folders.end(), Before);
    return folders;
}

}  // namespace

FolderLocks::~FolderLocks() { Unlock(); }

bool FolderLocks::Lock(const std::vector<HostFolderRef>& held, std::chrono::milliseconds limit,
                       std::string& blocked, const std::function<void()>& onWait) {
    Clock& clock = CurrentClock();
    const Clock::TimePoint deadline = clock.Now() + limit;
    bool waited = false;
    for (const Folder& folder : DistinctFolders(held)) {
        const FolderLock lock = OpenFolderLock(*folder.folder, folder.identity);
        if (lock == kNoFolderLock) continue;  // a folder with no lock for this run: used without one
        locks_.push_back(lock);
        // A folder whose file system has no locks is used without one.
        for (LockAttempt attempt = TryFolderLock(lock); attempt == LockAttempt::Busy;
             attempt = TryFolderLock(lock)) {
            if (clock.Now() >= deadline) {
                blocked = folder.folder->path;
                Unlock();
                return false;
            }
            if (!waited && onWait) onWait();
            waited = true;
            clock.Pause(kRetryPause);
        }
    }
    return true;
}

void FolderLocks::Unlock() {
    for (const FolderLock lock : locks_) CloseFolderLock(lock);
    locks_.clear();
}

}  // namespace dvbullet
