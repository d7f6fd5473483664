#pragma once
// The host's own calls under the DOS handles, one call each: the reads and
// writes give a count, or -1 with errno set, as the handles keep a read's
// error; the others a HostStatus. POSIX descriptors on a POSIX
// host (host_file_posix.cpp); on Windows (host_file_windows.cpp) C run-time
// descriptors over Win32 handles, read and written through the handle in
// binary mode, so descriptors are numbers on every host.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "host/dos_file.h"
#include "host/file_identity.h"
#include "host/host_result.h"

namespace dvbullet {

// How an open treats a file that is there, or is not.
enum class HostCreation {
    Existing,  // only a file that is there
    New,       // only a file that is not there yet (EEXIST otherwise)
    Either,    // the file that is there, or a new one
};

// Why the open descriptor `fd` cannot serve as a DOS handle for `access`,
// success when it can: a folder (EISDIR), a pipe or socket (ESPIPE), a device on
// a POSIX host (EACCES: a game file or a configuration is never read from
// one), a regular file with the read-only attribute opened for writing
// (EACCES). Sets `identity` to the file's own, and `why` to words for the
// refusal where the host's reason would not say it.
HostStatus HostRefusal(int fd, DosAccess access, FileIdentity& identity, std::string& why);

long HostReadAt(int fd, void* buffer, std::size_t count, std::int64_t offset);
long HostWriteAt(int fd, const void* buffer, std::size_t count, std::int64_t offset);
// Writes at the descriptor's own position (a device, a pipe or a new file).
long HostWrite(int fd, const void* buffer, std::size_t count);
// True when `fd` is a terminal (on Windows a console), whatever its name.
bool HostIsTerminal(int fd);
HostStatus HostClose(int fd);
// Puts what was written through `fd` on the disk.
HostStatus HostFlush(int fd);

// Windows: the new file open as `fd` (made by HostCreateNewIn) removed as
// its last handle closes, however the program ends, or (`removed` false)
// kept after all. A failure where that cannot be done: always on a POSIX
// host (ENOTSUP), where a file without a name serves instead.
HostStatus HostSetRemovedOnClose(int fd, bool removed);

// The permission bits a new file gets where none are asked for: 0666 less
// the umask on a POSIX host.
std::uint32_t HostUsualFileMode();

// An owner and group to give a new file.
struct HostOwnership {
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

// Gives the new file open as `fd` (at `hostPath`) the permission bits
// `mode` and, for root, `ownership` (none: the one it was made with), as far as its file system
// keeps them: one that keeps no modes or owners (FAT, some SMB shares:
// ENOSYS, EPERM, ENOTSUP) takes the file as it is. The error of another
// failure. On Windows nothing: the replace keeps a replaced file's
// attributes itself.
HostStatus HostGiveAttributes(int fd, const std::string& hostPath, std::uint32_t mode,
                              const std::optional<HostOwnership>& ownership);

// The size in bytes of the file at `hostPath`, following a symbolic link.
HostResult<std::int64_t> HostFileSize(const std::string& hostPath);

}  // namespace dvbullet
