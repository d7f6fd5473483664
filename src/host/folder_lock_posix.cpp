#include "host/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>

#include "host/end_handlers.h"

namespace dvbullet {

// The lock is the flock of a hidden file in the folder, which only the users
// who may write the folder may open: a lock on the folder itself could be
// taken by anyone who may read it, and would hold every run up. The holder
// removes the file as it lets go (and so do the end handlers), so a run
// that then takes the lock of the file it opened before looks whether that
// is still the one at the name, and opens that one when not.
namespace {

constexpr char kLockName[] = ".dvbullet.lock";

struct LockFile {
    std::unique_ptr<HostFolder> folder;  // its folder, through a handle of its own
    std::uint32_t user = 0;              // the user the run acts as there
    bool held = false;
};
std::map<FolderLock, LockFile> lockFiles;

// Read and write for the users who may write the folder, and no one else:
// for its group only when the file has the folder's group.
mode_t LockMode(const HostFolder& folder, gid_t fileGroup) {
    if ((folder.mode & S_IWOTH) != 0) return 0666;
    return (folder.mode & S_IWGRP) != 0 && fileGroup == folder.group ? 0660 : 0600;
}

bool OnlyWritersMayOpen(const struct stat& st, const HostFolder& folder) {
    if ((folder.mode & S_IWOTH) != 0) return true;
    if ((st.st_mode & 0006) != 0) return false;
    return (st.st_mode & 0060) == 0 || ((folder.mode & S_IWGRP) != 0 && st.st_gid == folder.group);
}

// The lock file at its name, made when there is none.
int OpenOrMake(const HostFolder& folder, bool& made) {
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    made = false;
    for (int round = 0; round < 2; ++round) {
        const long fd = CallActingAs(folder.actor, [&] { return openat(folder.fd, kLockName, kFlags); });
        if (fd >= 0 || errno != ENOENT) return static_cast<int>(fd);
        const long fresh = CallActingAs(
            folder.actor, [&] { return openat(folder.fd, kLockName, kFlags | O_CREAT | O_EXCL, 0600); });
        made = fresh >= 0;
        if (fresh >= 0 || errno != EEXIST) return static_cast<int>(fresh);
    }
    return -1;
}

// The lock file, open; -1 when it cannot be opened, or when others than
// the folder's writers could open it too. One of this user's own is set
// right first (the folder's group, the permissions a folder changed since
// calls for); a new one that cannot be is removed again.
int OpenLockFile(const LockFile& lock) {
    const HostFolder& folder = *lock.folder;
    bool made = false;
    const int fd = OpenOrMake(folder, made);
    if (fd < 0) return -1;
    struct stat st;
    bool fit = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (fit && st.st_uid == lock.user) {
        (void)CallActingAs(folder.actor, [&] {
            if ((folder.mode & (S_IWGRP | S_IWOTH)) == S_IWGRP && st.st_gid != folder.group &&
                fchown(fd, static_cast<uid_t>(-1), folder.group) == 0)
                st.st_gid = folder.group;
            const mode_t mode = LockMode(folder, st.st_gid);
            if ((st.st_mode & 07777) != mode && fchmod(fd, mode) == 0)
                st.st_mode = (st.st_mode & ~07777) | mode;
            return 0;
        });
    }
    if (fit && OnlyWritersMayOpen(st, folder)) return fd;
    close(fd);
    if (made) (void)CallActingAs(folder.actor, [&] { return unlinkat(folder.fd, kLockName, 0); });
    return -1;
}

// True when `fd` is the file at the lock's name.
bool AtTheName(int fd, const HostFolder& folder) {
    struct stat held, named;
    return fstat(fd, &held) == 0 &&
           CallActingAs(folder.actor,
                        [&] { return fstatat(folder.fd, kLockName, &named, AT_SYMLINK_NOFOLLOW); }) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

FolderLock OpenFolderLock(const HostFolder& folder, const FileIdentity&) {
    LockFile lock;
    lock.folder = std::make_unique<HostFolder>();
    lock.folder->fd = fcntl(folder.fd, F_DUPFD_CLOEXEC, 0);
    if (lock.folder->fd < 0) return kNoFolderLock;
    lock.folder->path = folder.path;
    lock.folder->actor = folder.actor;
    lock.folder->owner = folder.owner;
    lock.folder->group = folder.group;
    lock.folder->mode = folder.mode;
    lock.user = HostActingUser(folder);
    const int fd = OpenLockFile(lock);
    if (fd < 0) return kNoFolderLock;  // a folder the run may not write has no lock it could take
    lockFiles[fd] = std::move(lock);
    return fd;
}

LockAttempt TryFolderLock(FolderLock lock) {
    const auto found = lockFiles.find(lock);
    if (found == lockFiles.end()) return LockAttempt::Impossible;
    LockFile& file = found->second;
    const int fd = static_cast<int>(lock);
    // The file the last holder removed: the one at the name now, in its place.
    for (int round = 0; round < 3; ++round) {
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK || errno == EINTR ? LockAttempt::Busy : LockAttempt::Impossible;
        if (AtTheName(fd, *file.folder)) {
            file.held = true;
            (void)RememberUnfinished(*file.folder, kLockName);
            return LockAttempt::Taken;
        }
        const int fresh = OpenLockFile(file);
        if (fresh < 0) return LockAttempt::Impossible;
        const bool moved = dup2(fresh, fd) == fd && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
        close(fresh);
        if (!moved) return LockAttempt::Impossible;
    }
    return LockAttempt::Busy;
}

void CloseFolderLock(FolderLock lock) {
    const auto found = lockFiles.find(lock);
    const int fd = static_cast<int>(lock);
    if (found != lockFiles.end()) {
        const HostFolder& folder = *found->second.folder;
        if (found->second.held) {
            ForgetUnfinished(folder, kLockName);
            if (AtTheName(fd, folder))
                (void)CallActingAs(folder.actor, [&] { return unlinkat(folder.fd, kLockName, 0); });
        }
        lockFiles.erase(found);
    }
    close(fd);
}

}  // namespace dvbullet
