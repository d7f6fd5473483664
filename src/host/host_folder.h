#pragma once
// Folders held open while a run works in them, and the host's calls on
// their entries. Every call on an entry goes through its folder's handle, so
// a folder renamed or swapped for a link while the run works redirects
// nothing; and each runs with the identity the run acts with in that folder
// (acting_identity.h). A call that opens something gives its descriptor. On
// Windows a folder is its path and the calls take the entry's full path.
// The calls only POSIX hosts have are in host_folder_posix.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/acting_identity.h"
#include "host/dos_file.h"
#include "host/file_identity.h"
#include "host/host_file.h"
#include "host/host_result.h"

namespace dvbullet {

struct HostFolder {
    HostFolder() = default;
    ~HostFolder();
    HostFolder(const HostFolder&) = delete;
    HostFolder& operator=(const HostFolder&) = delete;

    std::string path;  // the host path it was reached by, with no link in it
    int fd = -1;       // POSIX: the handle its entries are reached through
    ActingIdentity actor;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;  // permission bits, sticky bit included
    FileIdentity identity;
};
using HostFolderRef = std::shared_ptr<const HostFolder>;

enum class HostFileKind { Missing, Regular, Directory, CharDevice, BlockDevice, Fifo, Socket, Link };

// What an entry is, as the host says it without following a link.
struct HostFileInfo {
    HostFileKind kind = HostFileKind::Missing;
    std::uint32_t mode = 0;  // permission bits
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    FileIdentity identity;
    std::uint64_t links = 1;  // the names the file has (POSIX)
};

// The host path of `name` in `folder`, for reports and for the host's calls
// where a path is what they take.
std::string PathIn(const HostFolder& folder, const std::string& name);

// The calls on an entry `name` of `folder`; none follows a link at `name`.
HostResult<long> HostOpenIn(const HostFolder& folder, const std::string& name, DosAccess access,
                            HostCreation creation, unsigned mode = 0666);
HostStatus HostRenameIn(const HostFolder& folder, const std::string& from, const std::string& to);
HostStatus HostRemoveIn(const HostFolder& folder, const std::string& name);
// A second name `name` for the file `existing`.
HostStatus HostLinkIn(const HostFolder& folder, const std::string& existing, const std::string& name);
// Success when the acting identity may write the entry, else why not.
HostStatus HostWritableIn(const HostFolder& folder, const std::string& name);
// The user the run acts as in `folder` (acting_identity.h).
std::uint32_t HostActingUser(const HostFolder& folder);

// Removes the regular files of `folder` (never a folder, nor a link) whose
// name `named` accepts, that belong to the user the run acts as there
// (never another user's, which a sticky folder would keep from that user)
// and that have been unchanged for at least `unchangedSeconds`. Only the
// names accepted are looked at, in one listing of the folder. A file dated
// ahead of the clock (fine-grained file times, a file server's clock) is
// removed when no age is asked, and counts as changed just now when one is.
void HostRemoveFilesIn(const HostFolder& folder, const std::function<bool(const std::string& name)>& named,
                       std::int64_t unchangedSeconds = 0);

// `name` in `folder` opened to be written in place, a pipe or a character
// device: on a POSIX host nothing else (EACCES for anything swapped in
// since it was looked at), never made the run's controlling terminal, and
// left not to wait: a write that finds no room fails with EAGAIN
// (DosWriteDescriptorWithin waits for it). A pipe without a reader (on
// Windows a named pipe without a server) fails at once, ENXIO on a POSIX
// host, instead of waiting for one.
HostResult<long> HostOpenInPlaceIn(const HostFolder& folder, const std::string& name);

// A new file `name` in `folder` (EEXIST when there is one), open to be
// written: others may read it but not write it, and on Windows it may be
// removed as it closes (HostSetRemovedOnClose).
HostResult<long> HostCreateNewIn(const HostFolder& folder, const std::string& name, unsigned mode);

// Linux: a new file in `folder` without a name, gone with its descriptor
// until it is named; EOPNOTSUPP or EISDIR where the file system (or the
// kernel) cannot make one, and on every other host, which has no such
// files, always EOPNOTSUPP.
HostResult<long> HostOpenUnnamedIn(const HostFolder& folder, unsigned mode);
// Links the unnamed file open as `fd` into `folder` under the name `name`.
HostStatus HostLinkUnnamedIn(const HostFolder& folder, int fd, const std::string& name);
// Success when a new file may take an old one's place in `folder` (also
// when it cannot be told: on Windows, which has no such marks, and on a
// POSIX host but Linux, whose marks POSIX does not name); EPERM
// when it is marked append-only or immutable.
HostStatus HostFolderAllowsReplacing(const HostFolder& folder);

}  // namespace dvbullet
