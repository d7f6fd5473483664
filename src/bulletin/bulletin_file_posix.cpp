#include <sys/stat.h>

#include <cerrno>

#include "bulletin/bulletin_file_state.h"
#include "host/host_call.h"

namespace dvbullet {

namespace {

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

long HostCall(DosOperation operation, const std::string& path, const std::function<long()>& call) {
    return DosHostCall(operation, path, call);
}

// The target's permissions (and, for root, its owner), or for a new one the
// usual ones, never writable by others whatever the umask, and for root the
// folder's owner and group. A set-user or set-group bit is not copied: a
// bulletin is no program.
HostStatus TakePermissions(int fd, const BulletinTarget& target) {
    const mode_t mode = target.exists ? (target.mode & 01777) : (0666 & ~CurrentUmask() & ~0002);
    const std::uint32_t owner = target.exists ? target.owner : target.folder->owner;
    const std::uint32_t group = target.exists ? target.group : target.folder->group;
    return HostGiveAttributes(fd, target.hostPath, mode, owner, group);
}

}  // namespace

// A character device or a pipe: never renamed over.
HostStatus BulletinFile::State::OpenInPlace() {
    fd = static_cast<int>(HostCall(DosOperation::Open, target.hostPath,
                                   [&] { return HostOpenInPlaceIn(*target.folder, target.name); }));
    if (fd < 0) return HostFailureFromErrno();
    inPlace = true;
    return {};
}

HostStatus BulletinFile::State::OpenNew() {
    const HostFolder& folder = *target.folder;
    fd = static_cast<int>(
        HostCall(DosOperation::Create, target.directory, [&] { return HostOpenUnnamedIn(folder, 0600); }));
    if (fd >= 0) {
        unnamed = true;
        return TakePermissions(fd, target);
    }
    // A file system (or a kernel) without unnamed files: a hidden named one.
    if (errno != EOPNOTSUPP && errno != EISDIR) return HostFailureFromErrno();
    HostResult<std::string> made = MakeUnfinishedName(target, [&](const std::string& name) {
        fd = static_cast<int>(HostCall(DosOperation::Create, PathIn(folder, name), [&] {
            return HostOpenIn(folder, name, DosAccess::ReadWrite, HostCreation::New, 0600);
        }));
        return static_cast<long>(fd);
    });
    if (!made) return made.status();
    newName = std::move(*made);
    return TakePermissions(fd, target);
}

int RefusalOfPlacing(const BulletinTarget& target) {
    if (target.exists) {
        if (const int refusal = HostWritableIn(*target.folder, target.name); refusal != 0) return refusal;
    }
    // A folder marked append-only or immutable keeps its bulletin: the new
    // one could be written but never take the old one's place.
    return HostFolderRefusesReplacing(*target.folder);
}

// Links the unnamed file under a hidden name, so it can be renamed into place.
HostStatus BulletinFile::State::GiveName() {
    const HostFolder& folder = *target.folder;
    HostResult<std::string> named = MakeUnfinishedName(target, [&](const std::string& name) {
        return HostCall(DosOperation::Rename, PathIn(folder, name),
                        [&] { return HostNameUnnamedIn(folder, fd, name); });
    });
    if (named) newName = std::move(*named);
    return named.status();
}

}  // namespace dvbullet
