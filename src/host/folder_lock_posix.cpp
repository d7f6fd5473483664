#include "host/folder_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace dvbullet {

// The lock is the folder's own flock, let go when its descriptor closes.
FolderLock OpenFolderLock(const HostFolder& folder, const FileIdentity&) {
    return HostOpenFolderItself(folder).valueOr(kNoFolderLock);
}

LockAttempt TryFolderLock(FolderLock lock) {
    if (flock(static_cast<int>(lock), LOCK_EX | LOCK_NB) == 0) return LockAttempt::Taken;
    return errno == EWOULDBLOCK || errno == EINTR ? LockAttempt::Busy : LockAttempt::Impossible;
}

void CloseFolderLock(FolderLock lock) { close(static_cast<int>(lock)); }

}  // namespace dvbullet
