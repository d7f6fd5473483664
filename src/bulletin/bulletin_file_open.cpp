#include <cerrno>

#include "bulletin/bulletin_file_state.h"
#include "host/host_call.h"
#include "host/host_file.h"

namespace dvbullet {

namespace {

// The target as the host's replacement takes it: a regular file, or none.
HostEntry EntryOf(const BulletinTarget& target) {
    HostEntry entry;
    entry.folder = target.folder;
    entry.name = target.name;
    entry.info.kind = target.exists ? HostFileKind::Regular : HostFileKind::Missing;
    entry.info.mode = target.mode;
    entry.info.owner = target.owner;
    entry.info.group = target.group;
    entry.info.identity = target.identity;
    return entry;
}

// The target's permissions (and, for root, its owner), or for a new one the
// usual ones, never writable by others whatever the umask, and for root the
// folder's owner and group. A set-user or set-group bit is not copied: a
// bulletin is no program. Windows keeps the target's own as it replaces it.
ReplacementAttributes PermissionsOf(const BulletinTarget& target) {
    if (target.exists) return {target.mode & 01777, HostOwnership{target.owner, target.group}};
    return {HostUsualFileMode() & ~0002u, HostOwnership{target.folder->owner, target.folder->group}};
}

}  // namespace

HostStatus BulletinFile::State::Open() {
    if (target.exists && !target.regular) return OpenInPlace();
    return OpenNew();
}

// A character device or a pipe: never renamed over. Never a terminal,
// whatever its name: a bulletin holds escape sequences that others chose.
HostStatus BulletinFile::State::OpenInPlace() {
    const HostResult<long> opened = DosHostCall(
        DosOperation::Open, target.hostPath, [&] { return HostOpenInPlaceIn(*target.folder, target.name); });
    if (!opened) return opened.status();
    fd = static_cast<int>(*opened);
    if (HostIsTerminal(fd)) {
        Close();
        return HostFailure(EACCES, "a terminal: a bulletin is never written to one");
    }
    inPlace = true;
    return {};
}

// A bulletin marked read-only stays as it is, whoever runs the program, and
// a folder marked append-only or immutable keeps its bulletin
// (RefusalOfReplacing).
HostStatus BulletinFile::State::OpenNew() {
    const HostEntry entry = EntryOf(target);
    if (HostStatus refusal = RefusalOfReplacing(entry); !refusal) return refusal;
    return replacement.Start(entry, PermissionsOf(target), false);
}

void BulletinFile::State::Close() {
    if (fd >= 0) {
        const HostStatus closed = HostClose(fd);
        if (failure) failure = closed;
    }
    fd = -1;
}

}  // namespace dvbullet
