#pragma once
// Where a bulletin really goes on the host: the DOS path resolved, symbolic
// links followed to the file they name, its folder held open.
#include <cstdint>
#include <string>

#include "host/file_identity.h"
#include "host/host_folder.h"
#include "host/host_result.h"

namespace dvbullet {

struct BulletinTarget {
    std::string hostPath;   // the file the bulletin ends up in
    std::string directory;  // its folder's path, canonical
    std::string name;       // its last component
    HostFolderRef folder;   // its folder: every call on the bulletin goes through it
    bool exists = false;
    bool regular = false;  // an existing regular file (false for a device, a pipe)
    // Permission bits of an existing target (Windows: 0444 when read-only, else 0666).
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;  // its owner and group on a POSIX host
    std::uint32_t group = 0;
    FileIdentity identity;  // of an existing target
};

// The host's error number when the target's directory cannot be reached or
// a link cannot be followed, and for a target no bulletin is put in: a
// folder, a block device (a disk is never written), a socket (each with its
// reason).
HostResult<BulletinTarget> ResolveBulletinTarget(const std::string& dosPath);

// The target of a bulletin as every run takes it, the make run and
// dvconfig's check alike: resolved as above, and never a file the program
// reads (the game's files and the configuration, opened through handles this
// run, nor the program at `programPath`): EACCES for one, with its reason.
HostResult<BulletinTarget> AcceptedBulletinTarget(const std::string& dosPath, const std::string& programPath);

}  // namespace dvbullet
