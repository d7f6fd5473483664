#pragma once
// A folder held open as a run holds its bulletins' folders.
#include <string>

#include "host/dos_walk.h"
#include "host/folder_lock.h"

using namespace dvbullet;

// The folder at `path` (a DOS or host path), or null when it cannot be reached.
inline HostFolderRef HeldFolder(const std::string& path) {
    const HostResult<HostEntry> resolved = ResolveDosEntry(path + "/");
    return resolved ? resolved->folder : nullptr;
}

// The folder at `path` locked as another run locks it, while this lives.
class LockedFolder {
public:
    explicit LockedFolder(const std::string& path) : folder_(HeldFolder(path)) {
        if (folder_) lock_ = OpenFolderLock(*folder_, folder_->identity);
        taken_ = lock_ != kNoFolderLock && TryFolderLock(lock_) == LockAttempt::Taken;
    }
    ~LockedFolder() { LetGo(); }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool taken() const { return taken_; }
    void LetGo() {
        if (lock_ != kNoFolderLock) CloseFolderLock(lock_);
        lock_ = kNoFolderLock;
        taken_ = false;
    }

private:
    HostFolderRef folder_;
    FolderLock lock_ = kNoFolderLock;
    bool taken_ = false;
};
