// What Linux does with its own calls: a folder listed straight from its
// handle, files without a name, the append-only and immutable marks, and
// handles that only reach a folder's entries. Any other POSIX host does
// without them (host_folder_portable.cpp).
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "host/host_folder_posix.h"

namespace dvbullet {

int HostFolderHandleFlags() { return O_PATH | O_DIRECTORY | O_CLOEXEC; }

// Read with getdents64 straight from the folder's handle: a DIR stream
// would first ask the handle's type and flags again.
HostStatus HostListFolder(const HostFolder& folder,
                          const std::function<bool(const std::string& name)>& each) {
    const HostResult<long> opened = HostOpenFolderItself(folder);
    if (!opened) return opened.status();
    const int fd = static_cast<int>(*opened);
    std::array<char, std::size_t{32} * 1024> buffer;
    std::string name;
    long listed = 0;
    bool going = true;
    ssize_t length = 0;
    while (going && listed < kMostNamesListed &&
           (length = getdents64(fd, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; going && at < length && listed < kMostNamesListed;) {
            dirent64 entry;
            std::memcpy(&entry, buffer.data() + at, offsetof(dirent64, d_name));
            name.assign(buffer.data() + at + offsetof(dirent64, d_name));
            at += entry.d_reclen;
            if (name == "." || name == "..") continue;
            ++listed;
            going = each(name);
        }
    }
    const int readError = length < 0 ? errno : 0;
    close(fd);
    if (readError != 0) return HostFailure(readError);
    return {};
}

HostResult<long> HostOpenUnnamedIn(const HostFolder& folder, unsigned mode) {
    return HostResultOfCall(CallActingAs(folder.actor, [&] {
        // The file vanishes with its last descriptor unless it is linked first; O_EXCL would
        // forbid that linking.
        return openat(folder.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
    }));
}

// Linking by AT_EMPTY_PATH needs a capability that only root holds, and
// then only while it acts as itself; the way through /proc, which any user
// may take, costs a walk of /proc. Each is the other's fallback (ENOENT):
// a root run acting as an account has no capability, and /proc may be
// missing.
HostStatus HostLinkUnnamedIn(const HostFolder& folder, int fd, const std::string& name) {
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    const auto byProc = [&] {
        return linkat(AT_FDCWD, procPath.c_str(), folder.fd, name.c_str(), AT_SYMLINK_FOLLOW);
    };
    const auto byHandle = [&] { return linkat(fd, "", folder.fd, name.c_str(), AT_EMPTY_PATH); };
    const bool rootAsItself = ActsForOwners() && folder.actor.asSelf;
    return HostStatusOfCall(CallActingAs(folder.actor, [&] {
        int result = rootAsItself ? byHandle() : byProc();
        if (result != 0 && errno == ENOENT) result = rootAsItself ? byProc() : byHandle();
        return result;
    }));
}

// Asked of the folder's own handle where the file system reports the two
// attributes with its other facts; else of the folder opened for the flags.
HostStatus HostFolderAllowsReplacing(const HostFolder& folder) {
    constexpr std::uint64_t kKeeping = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
    struct statx facts;
    if (statx(folder.fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, 0, &facts) == 0 &&
        (facts.stx_attributes_mask & kKeeping) == kKeeping)
        return (facts.stx_attributes & kKeeping) != 0 ? HostFailure(EPERM) : HostStatus();
    const HostResult<long> opened = HostOpenFolderItself(folder);
    if (!opened) return {};
    const long fd = *opened;
    int flags = 0;
    const bool known = ioctl(static_cast<int>(fd), FS_IOC_GETFLAGS, &flags) == 0;
    close(static_cast<int>(fd));
    return known && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0 ? HostFailure(EPERM) : HostStatus();
}

}  // namespace dvbullet
