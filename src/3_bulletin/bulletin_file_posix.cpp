#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "3_bulletin/bulletin_file_state.h"
#include "6_host/host_call.h"
#include "6_host/termination.h"

namespace {

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

long HostCall(DosOperation operation, const std::string& path, const std::function<int()>& call) {
    return DosHostCall(operation, path, [&] { return static_cast<long>(call()); });
}

// A folder marked append-only or immutable keeps its bulletin: the new one
// could be written but never take the old one's place.
int RefusalOfFolder(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;  // the create below tells what is wrong, if anything
    int flags = 0;
    const bool known = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    close(fd);
    return known && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0 ? EPERM : 0;
}

// The target's permissions (and, for root, its owner), or the usual ones
// for a file that did not exist.
bool TakePermissions(int fd, const BulletinTarget& target, int& failure) {
    const mode_t mode = target.exists ? target.mode : (0666 & ~CurrentUmask());
    if (target.exists && geteuid() == 0 && fchown(fd, target.owner, target.group) != 0) {
        // Keeping the owner is a courtesy; the permission bits below matter.
    }
    if (fchmod(fd, mode) == 0) return true;
    failure = errno;
    return false;
}

}  // namespace

// A device or a pipe: never renamed over. A pipe without a reader fails
// at once (ENXIO) instead of waiting for one.
bool BulletinFile::State::OpenInPlace(int& failure) {
    const std::string& path = target.hostPath;
    fd = static_cast<int>(HostCall(DosOperation::Open, path,
                                   [&] { return open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); }));
    if (fd < 0 || fcntl(fd, F_SETFL, O_WRONLY) != 0) {
        failure = errno;
        return false;
    }
    inPlace = true;
    return true;
}

bool BulletinFile::State::OpenNew(int& failure) {
    const std::string& dir = target.directory;
    fd = static_cast<int>(HostCall(DosOperation::Create, dir, [&] {
        return open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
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
                   fd = static_cast<int>(HostCall(DosOperation::Create, name, [&] {
                       return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                   }));
                   return static_cast<long>(fd);
               },
               namedPath, failure) &&
           TakePermissions(fd, target, failure);
}

int RefusalOfPlacing(const BulletinTarget& target) {
    if (target.exists && faccessat(AT_FDCWD, target.hostPath.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return RefusalOfFolder(target.directory);
}

// Links the unnamed file under a hidden name, so it can be renamed into place.
bool BulletinFile::State::GiveName(int& failure) {
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    return MakeUnfinishedName(
        target,
        [&](const std::string& name) {
            return HostCall(DosOperation::Rename, name, [&] {
                int result = linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
                if (result != 0 && errno == ENOENT)
                    result = linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
                return result;
            });
        },
        namedPath, failure);
}

long LinkSecondName(const std::string& existing, const std::string& name) {
    return link(existing.c_str(), name.c_str());
}
