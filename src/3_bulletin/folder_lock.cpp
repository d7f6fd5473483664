/*
 * Takes exclusive advisory locks on a set of folders and holds them through open descriptors until
 * Unlock or destruction. Folders are reduced to distinct ones and locked in a common order, within
 * one time limit; running out of time releases those already taken.
 */
#include "3_bulletin/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "6_host/clock.h"
#include "6_host/file_identity.h"

namespace {

constexpr std::chrono::milliseconds kRetryPause{10};

struct Folder {
    FileIdentity identity;
    std::string path;
};

bool Before(const Folder& a, const Folder& b) {
    if (a.identity.device != b.identity.device) return a.identity.device < b.identity.device;
    return a.identity.inode < b.identity.inode;
}

// Each folder once (two paths may name one folder), in the order of their
// identities, which every run sees alike.
std::vector<Folder> DistinctFolders(const std::vector<std::string>& directories) {
    std::vector<Folder> folders;
    for (const std::string& path : directories) {
        Folder folder{FileIdentity{}, path};
        if (!IdentityOfPath(path, folder.identity)) continue;
        // A second descriptor on the same folder would be refused by this run's own flock, so a
        // duplicate would wait until the deadline.
        const bool known = std::any_of(folders.begin(), folders.end(),
                                       [&](const Folder& f) { return f.identity == folder.identity; });
        if (!known) folders.push_back(folder);
    }
    // With one common order, two runs that want the same folders cannot each hold one the other
    // waits for.
    std::sort(folders.begin(), folders.end(), Before);
    return folders;
}

}  // namespace

FolderLocks::~FolderLocks() { Unlock(); }

bool FolderLocks::Lock(const std::vector<std::string>& directories, std::chrono::milliseconds limit,
                       std::string& blocked) {
    Clock& clock = CurrentClock();
    // The deadline is shared by the whole list and does not start afresh for each folder.
    const Clock::TimePoint deadline = clock.Now() + limit;
    for (const Folder& folder : DistinctFolders(directories)) {
        const int fd = open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;  // a folder we may not read: used without a lock
        // Stored before the lock is tried, so that Unlock also closes this descriptor on a
        // timeout.
        fds_.push_back(fd);
        // A blocking flock could outlast the limit, so it is polled. Even with a limit of zero
        // each folder reached gets one attempt.
        while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) break;  // no locks here
            if (clock.Now() >= deadline) {
                blocked = folder.path;
                Unlock();
                return false;
            }
            clock.Pause(kRetryPause);
        }
    }
    return true;
}

void FolderLocks::Unlock() {
    // Closing the descriptor also gives up its flock, so no separate unlocking call is needed.
    for (int fd : fds_) close(fd);
    fds_.clear();
}
