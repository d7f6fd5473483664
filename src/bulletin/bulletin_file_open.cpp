#include <cerrno>

#include "bulletin/bulletin_file_state.h"
#include "host/host_call.h"
#include "host/host_file.h"

namespace dvbullet {

// The new bulletin goes away by itself should the program end before it is
// complete, however it ends: where the host can, it is a file without a
// name, named once complete; elsewhere (Windows, or a file system without
// such files) a hidden file beside the target, which Windows removes as its
// last handle closes until that is called off, and which the end handlers
// and the next run remove where nothing does.
namespace {

// The target's permissions (and, for root, its owner), or for a new one the
// usual ones, never writable by others whatever the umask, and for root the
// folder's owner and group. A set-user or set-group bit is not copied: a
// bulletin is no program. Windows keeps the target's own as it replaces it.
HostStatus TakePermissions(int fd, const BulletinTarget& target) {
    const std::uint32_t mode = target.exists ? (target.mode & 01777) : (HostUsualFileMode() & ~0002u);
    const std::uint32_t owner = target.exists ? target.owner : target.folder->owner;
    const std::uint32_t group = target.exists ? target.group : target.folder->group;
    return HostGiveAttributes(fd, target.hostPath, mode, owner, group);
}

}  // namespace

// A character device or a pipe: never renamed over. Never a terminal,
// whatever its name: a bulletin holds escape sequences that others chose.
HostStatus BulletinFile::State::OpenInPlace() {
    const HostResult<long> opened = DosHostCall(
        DosOperation::Open, target.hostPath, [&] { return HostOpenInPlaceIn(*target.folder, target.name); });
    if (!opened) return opened.status();
    fd = static_cast<int>(*opened);
    if (HostIsTerminal(fd)) {
        Close();
        refusal = "a terminal: a bulletin is never written to one";
        return HostFailure(EACCES);
    }
    inPlace = true;
    return {};
}

HostStatus BulletinFile::State::OpenNew() {
    const HostFolder& folder = *target.folder;
    const HostResult<long> opened =
        DosHostCall(DosOperation::Create, target.directory, [&] { return HostOpenUnnamedIn(folder, 0600); });
    if (opened) {
        fd = static_cast<int>(*opened);
        unnamed = true;
        return TakePermissions(fd, target);
    }
    // A host, a file system or a kernel without unnamed files: a hidden named one.
    if (opened.error() != EOPNOTSUPP && opened.error() != EISDIR) return opened.status();
    HostResult<std::string> made = MakeUnfinishedName(target, [&](const std::string& name) {
        const HostResult<long> created = DosHostCall(DosOperation::Create, PathIn(folder, name),
                                                     [&] { return HostCreateNewIn(folder, name, 0600); });
        fd = static_cast<int>(created.valueOr(-1));
        return created.status();
    });
    if (!made) return made.status();
    newName = std::move(*made);
    unnamed = HostSetRemovedOnClose(fd, true).ok();
    return TakePermissions(fd, target);
}

HostStatus RefusalOfPlacing(const BulletinTarget& target) {
    if (target.exists) {
        if (const HostStatus refusal = HostWritableIn(*target.folder, target.name); !refusal) return refusal;
    }
    // A folder marked append-only or immutable keeps its bulletin: the new
    // one could be written but never take the old one's place.
    return HostFolderRefusesReplacing(*target.folder);
}

// An unnamed file is linked under a hidden name, so it can be renamed into
// place; one named from the start keeps that name, its removal on closing
// called off.
HostStatus BulletinFile::State::GiveName() {
    if (!newName.empty()) return HostSetRemovedOnClose(fd, false);
    const HostFolder& folder = *target.folder;
    HostResult<std::string> named = MakeUnfinishedName(target, [&](const std::string& name) {
        return DosHostCall(DosOperation::Rename, PathIn(folder, name),
                           [&] { return HostNameUnnamedIn(folder, fd, name); });
    });
    if (named) newName = std::move(*named);
    return named.status();
}

}  // namespace dvbullet
