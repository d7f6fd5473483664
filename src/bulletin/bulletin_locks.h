#pragma once
// The folders of a run's bulletins, locked from the first bulletin created
// to the last one put in place, so that two runs sharing a folder (cron and
// the sysop, or two configurations) never mix their bulletins. Folders are
// locked in a fixed order, so two runs never wait for each other in a ring.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/host_folder.h"

namespace dvbullet {

class FolderLocks {
public:
    FolderLocks() = default;
    ~FolderLocks();
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

    // Locks every folder of `held` (duplicates allowed),
    // waiting at most `limit` for another run to let go of them. False, with
    // `blocked` the path of the folder that stayed locked, when the wait ran out. A folder
    // that cannot be locked at all (a file system without locks) is used
    // without one. `onWait` runs once, as the wait for another run begins.
    bool Lock(const std::vector<HostFolderRef>& held, std::chrono::milliseconds limit, std::string& blocked,
              const std::function<void()>& onWait = {});
    void Unlock();

private:
    std::vector<std::intptr_t> locks_;  // as the host takes them (host/folder_lock.h)
};

// How long a run waits for another run's bulletins: runs take milliseconds.
constexpr std::chrono::milliseconds kFolderLockLimit{60000};

}  // namespace dvbullet
