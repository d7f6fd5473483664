#include "bulletin/bulletin_target.h"

#include <cerrno>

#include "host/acting_identity.h"
#include "host/dos_file.h"
#include "host/dos_walk.h"
#include "host/file_identity.h"

namespace dvbullet {

namespace {

// Why no bulletin goes where `kind` is; empty where one may.
const char* RefusalOfKind(HostFileKind kind) {
    switch (kind) {
        case HostFileKind::Directory: return "a folder, not a file: not replaced";
        case HostFileKind::BlockDevice: return "a block device: a disk is never written as a bulletin";
        case HostFileKind::Socket: return "a socket, not a file: not replaced";
        // A missing file ends up here too, which lets a first bulletin be made.
        default: return "";
    }
}

// Why no bulletin goes to `entry` as the run reached it; empty where one may.
std::string RefusalOfEntry(const HostEntry& entry) {
    if (const char* why = RefusalOfKind(entry.info.kind); *why != '\0') return why;
    const HostFolder& folder = *entry.folder;
    // A device is written only where the sysop named it: not one that a way
    // another account could change leads to.
    if (entry.info.kind == HostFileKind::CharDevice && !folder.actor.asSelf)
        return "a device that the files of " + AccountName(folder.actor.uid) +
               " lead to: a device is written only where only root could change the way to it";
    // In a sticky folder each file is its owner's: a bulletin another user
    // put there first would stay that user's, to take from the BBS at will.
    const std::uint32_t user = HostActingUser(folder);
    if (entry.info.kind != HostFileKind::Missing && (folder.mode & 01000) != 0 && entry.info.owner != user)
        return "a file of " + AccountName(entry.info.owner) +
               " in a sticky folder, where it would stay theirs: not replaced for " + AccountName(user);
    return "";
}

}  // namespace

HostResult<BulletinTarget> ResolveBulletinTarget(const std::string& dosPath) {
    const HostResult<HostEntry> resolved = ResolveDosEntry(dosPath, DosEntryUse::Replace);
    if (!resolved) return resolved.status();
    const HostEntry& entry = *resolved;
    if (entry.name.empty() || entry.name == "." || entry.name == "..") return HostFailure(EISDIR);
    if (const std::string why = RefusalOfEntry(entry); !why.empty()) {
        return HostFailure(entry.info.kind == HostFileKind::Directory ? EISDIR : EACCES, why);
    }
    BulletinTarget target;
    target.folder = entry.folder;
    target.directory = entry.folder->path;
    target.name = entry.name;
    target.hostPath = entry.hostPath();
    target.exists = entry.info.kind != HostFileKind::Missing;
    target.regular = entry.info.kind == HostFileKind::Regular;
    target.mode = entry.info.mode;
    target.owner = entry.info.owner;
    target.group = entry.info.group;
    target.identity = entry.info.identity;
    return target;
}

HostResult<BulletinTarget> AcceptedBulletinTarget(const std::string& dosPath,
                                                  const std::string& programPath) {
    HostResult<BulletinTarget> target = ResolveBulletinTarget(dosPath);
    if (!target || !target->exists) return target;
    if (IsFileOpenedThisRun(target->identity) || IsProgramFile(target->identity, programPath)) {
        return HostFailure(EACCES, "the program reads this file; no bulletin may replace it");
    }
    return target;
}

}  // namespace dvbullet
