#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <string_view>
#include <vector>

#include "host/dos_replace_host.h"
#include "host/fresh_name.h"

namespace dvbullet {

int RefusalOfReplacing(const HostEntry& entry) {
    switch (entry.info.kind) {
        case HostFileKind::Missing: return 0;
        case HostFileKind::Regular: break;
        case HostFileKind::Directory: return EISDIR;
        default: return ESPIPE;
    }
    if ((entry.info.mode & 0222) == 0) return EACCES;
    // A rename would get round the file's own permissions.
    return HostWritableIn(*entry.folder, entry.name);
}

// The permission bits, and for root the owner; a new file has what the
// umask gives it. A set-user or set-group bit is not copied: the kernel
// drops them on any write that is not root's, and the new bytes are no
// program.
bool KeepWhatIsReplaced(int fd, const HostEntry& entry) {
    if (entry.info.kind == HostFileKind::Missing) return true;
    int error = 0;
    if (HostGiveAttributes(fd, entry.hostPath(), entry.info.mode & 01777, entry.info.owner, entry.info.group,
                           error))
        return true;
    errno = error;
    return false;
}

void RemoveStaleLeftovers(const HostEntry& entry, const std::string& prefix) {
    constexpr std::time_t kStaleSeconds = 60;
    const HostFolder& folder = *entry.folder;
    std::vector<std::string> names;
    if (!HostListFolder(folder, names)) return;
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : names) {
        if (!name.starts_with(prefix) || !IsRandomNameEnd(std::string_view(name).substr(prefix.size())))
            continue;
        struct stat st;
        const long looked = CallActingAs(
            folder.actor, [&] { return fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW); });
        if (looked == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kStaleSeconds)
            HostRemoveIn(folder, name);
    }
}

}  // namespace dvbullet
