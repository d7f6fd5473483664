#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "bulletin/bulletin_file_state.h"
#include "host/acting_identity.h"
#include "host/host_call.h"

namespace {

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

long HostCall(DosOperation operation, const std::string& path, const std::function<long()>& call) {
    return DosHostCall(operation, path, call);
}

// A folder marked append-only or immutable keeps its bulletin: the new one
// could be written but never take the old one's place.
int RefusalOfFolder(const HostFolder& folder) {
    const long fd = HostOpenFolderItself(folder);
    if (fd < 0) return 0;  // the create below tells what is wrong, if anything
    int flags = 0;
    const bool known = ioctl(static_cast<int>(fd), FS_IOC_GETFLAGS, &flags) == 0;
    close(static_cast<int>(fd));
    return known && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0 ? EPERM : 0;
}

// The target's permissions (and, for root, its owner), or for a new one the
// usual ones, never writable by others whatever the umask, and for root the
// folder's owner and group. A set-user or set-group bit is not copied: a
// bulletin is no program.
bool TakePermissions(int fd, const BulletinTarget& target, int& failure) {
    const mode_t mode = target.exists ? (target.mode & 01777) : (0666 & ~CurrentUmask() & ~0002);
    const std::uint32_t owner = target.exists ? target.owner : target.folder->owner;
    const std::uint32_t group = target.exists ? target.group : target.folder->group;
    return HostGiveAttributes(fd, target.hostPath, mode, owner, group, failure);
}

// True for what is written in place: a pipe or a character device.
bool IsInPlaceKind(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

}  // namespace

// A character device or a pipe: never renamed over. A pipe without a reader
// fails at once (ENXIO) instead of waiting for one. What the name holds once
// opened must still be such a file: one swapped in meanwhile is refused.
bool BulletinFile::State::OpenInPlace(int& failure) {
    const HostFolder& folder = *target.folder;
    fd = static_cast<int>(HostCall(DosOperation::Open, target.hostPath, [&] {
        return CallActingAs(folder.actor, [&] {
            return openat(folder.fd, target.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        });
    }));
    if (fd >= 0 && !IsInPlaceKind(fd)) {
        close(fd);
        fd = -1;
        errno = EACCES;
    }
    if (fd < 0 || fcntl(fd, F_SETFL, O_WRONLY) != 0) {
        failure = errno;
        return false;
    }
    inPlace = true;
    return true;
}

bool BulletinFile::State::OpenNew(int& failure) {
    const HostFolder& folder = *target.folder;
    fd = static_cast<int>(HostCall(DosOperation::Create, target.directory, [&] {
        return CallActingAs(folder.actor,
                            [&] { return openat(folder.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); });
    }));
    if (fd >= 0) {
        unnamed = true;
        return TakePermissions(fd, target, failure);
    }
    // A file system (or a kernel) without unnamed files: a hidden named one.
    if (errno != EOPNOTSUPP && errno != EISDIR) {
        failure = errno;
        return false;
    }
    return MakeUnfinishedName(
               target,
               [&](const std::string& name) {
                   fd = static_cast<int>(HostCall(DosOperation::Create, PathIn(folder, name), [&] {
                       return HostOpenIn(folder, name, DosAccess::ReadWrite, HostCreation::New, 0600);
                   }));
                   return static_cast<long>(fd);
               },
               newName, failure) &&
           TakePermissions(fd, target, failure);
}

int RefusalOfPlacing(const BulletinTarget& target) {
    if (target.exists) {
        if (const int refusal = HostWritableIn(*target.folder, target.name); refusal != 0) return refusal;
    }
    return RefusalOfFolder(*target.folder);
}

// Links the unnamed file under a hidden name, so it can be renamed into place.
bool BulletinFile::State::GiveName(int& failure) {
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    const HostFolder& folder = *target.folder;
    return MakeUnfinishedName(
        target,
        [&](const std::string& name) {
            return HostCall(DosOperation::Rename, PathIn(folder, name), [&] {
                return CallActingAs(folder.actor, [&] {
                    int result =
                        linkat(AT_FDCWD, procPath.c_str(), folder.fd, name.c_str(), AT_SYMLINK_FOLLOW);
                    if (result != 0 && errno == ENOENT)
                        result = linkat(fd, "", folder.fd, name.c_str(), AT_EMPTY_PATH);
                    return result;
                });
            });
        },
        newName, failure);
}
