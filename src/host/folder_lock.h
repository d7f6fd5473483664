#pragma once
// One folder's lock as the host takes it (folder_lock_posix.cpp,
// folder_lock_windows.cpp): a lock that another run cannot take at the same
// time, and that is let go however the run ends.
#include <cstdint>
#include <string>

#include "host/file_identity.h"
#include "host/host_folder.h"

namespace dvbullet {

using FolderLock = std::intptr_t;
constexpr FolderLock kNoFolderLock = -1;

// What stands for the lock of `folder` (whose identity is `identity`);
// kNoFolderLock when the folder can have none (on a POSIX host one the run
// may not write, where only its writers may take the lock): it is used
// without a lock.
FolderLock OpenFolderLock(const HostFolder& folder, const FileIdentity& identity);

enum class LockAttempt { Taken, Busy, Impossible };
// Takes the lock without waiting.
LockAttempt TryFolderLock(FolderLock lock);
// Lets go of the lock (when taken) and of what stands for it.
void CloseFolderLock(FolderLock lock);

}  // namespace dvbullet
