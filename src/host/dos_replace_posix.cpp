#include <cerrno>

#include "host/dos_replace_host.h"

namespace dvbullet {

HostStatus RefusalOfReplacing(const HostEntry& entry) {
    switch (entry.info.kind) {
        case HostFileKind::Missing: return {};
        case HostFileKind::Regular: break;
        case HostFileKind::Directory: return HostFailure(EISDIR);
        default: return HostFailure(ESPIPE);
    }
    if ((entry.info.mode & 0222) == 0) return HostFailure(EACCES);
    // A rename would get round the file's own permissions.
    return HostWritableIn(*entry.folder, entry.name);
}

// The permission bits, and for root the owner; a new file has what the
// umask gives it. A set-user or set-group bit is not copied: the kernel
// drops them on any write that is not root's, and the new bytes are no
// program.
HostStatus KeepWhatIsReplaced(int fd, const HostEntry& entry) {
    if (entry.info.kind == HostFileKind::Missing) return {};
    return HostGiveAttributes(fd, entry.hostPath(), entry.info.mode & 01777, entry.info.owner,
                              entry.info.group);
}

}  // namespace dvbullet
