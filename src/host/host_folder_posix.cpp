/*
 * Reaches a folder's entries on a POSIX host by handing the kernel the folder's open handle and a
 * bare name, not a path. Each such call is made inside CallActingAs with the folder's actor, and
 * its result and errno are turned into a HostStatus or HostResult straight afterwards, so errno
 * must come through CallActingAs unchanged. Lookups by DOS name and bulk removal are built on
 * HostListFolder, which calls back here once for each name. Descriptors returned as results belong
 * to the caller, while the folder's own handle is closed by its destructor.
 */
#include "host/host_folder_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "host/ascii_text.h"

namespace dvbullet {

namespace {

// A mode that matches none of the tests counts as Socket, so Missing never comes from here.
HostFileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return HostFileKind::Regular;
    if (S_ISDIR(mode)) return HostFileKind::Directory;
    if (S_ISCHR(mode)) return HostFileKind::CharDevice;
    if (S_ISBLK(mode)) return HostFileKind::BlockDevice;
    if (S_ISFIFO(mode)) return HostFileKind::Fifo;
    if (S_ISLNK(mode)) return HostFileKind::Link;
    return HostFileKind::Socket;
}

// The values follow the field order of HostFileInfo. The mask drops the type bits: 0100644 becomes
// 0644.
HostFileInfo InfoOf(const struct stat& st) {
    return HostFileInfo{KindOf(st.st_mode),
                        static_cast<std::uint32_t>(st.st_mode & 07777),
                        st.st_uid,
                        st.st_gid,
                        FileIdentity{st.st_dev, st.st_ino},
                        st.st_nlink};
}

// Any access but ReadOnly opens for both reading and writing, so the entry must permit both.
int AccessFlags(DosAccess access) { return access == DosAccess::ReadOnly ? O_RDONLY : O_RDWR; }

int CreationFlags(HostCreation creation) {
    switch (creation) {
        case HostCreation::Existing: return 0;
        case HostCreation::New: return O_CREAT | O_EXCL;
        case HostCreation::Either: return O_CREAT;
    }
    return 0;
}

}  // namespace

// An fd of -1 means no handle was ever held. Copying is deleted, so no second object closes the
// same one.
HostFolder::~HostFolder() {
    if (fd >= 0) close(fd);
}

// With the name "a", "/srv" gives "/srv/a", "/" gives "/a" and an empty path gives "a".
std::string PathIn(const HostFolder& folder, const std::string& name) {
    if (folder.path.empty()) return name;
    return folder.path.back() == '/' ? folder.path + name : folder.path + "/" + name;
}

HostResult<long> HostOpenIn(const HostFolder& folder, const std::string& name, DosAccess access,
                            HostCreation creation, unsigned mode) {
    // O_NONBLOCK keeps the open of a pipe from waiting for its other end, and O_NOFOLLOW makes a
    // link at the name fail.
    const int flags = AccessFlags(access) | CreationFlags(creation) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    return HostResultOfCall(CallActingAs(
        folder.actor, [&] { return openat(folder.fd, name.c_str(), flags, static_cast<mode_t>(mode)); }));
}

HostStatus HostRenameIn(const HostFolder& folder, const std::string& from, const std::string& to) {
    return HostStatusOfCall(
        CallActingAs(folder.actor, [&] { return renameat(folder.fd, from.c_str(), folder.fd, to.c_str()); }));
}

HostStatus HostRemoveIn(const HostFolder& folder, const std::string& name) {
    return HostStatusOfCall(CallActingAs(folder.actor, [&] { return unlinkat(folder.fd, name.c_str(), 0); }));
}

HostStatus HostLinkIn(const HostFolder& folder, const std::string& existing, const std::string& name) {
    return HostStatusOfCall(CallActingAs(
        folder.actor, [&] { return linkat(folder.fd, existing.c_str(), folder.fd, name.c_str(), 0); }));
}

HostStatus HostWritableIn(const HostFolder& folder, const std::string& name) {
    return HostStatusOfCall(CallActingAs(folder.actor, [&] {
        // AT_EACCESS asks about the effective user; without it the real user's rights would be
        // checked.
        return faccessat(folder.fd, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW);
    }));
}

HostResult<HostFileInfo> HostInfoIn(const HostFolder& folder, const std::string& name) {
    struct stat st;
    if (CallActingAs(folder.actor,
                     [&] { return fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW); }) == 0)
        return InfoOf(st);
    // No entry is an answer, not an error; every other failure is passed on.
    if (errno == ENOENT) return HostFileInfo{};
    return HostFailureFromErrno();
}

// Opening "." yields a descriptor that can be read even where the folder's handle is O_PATH, with
// a read position of its own, so each listing starts at the first name.
HostResult<long> HostOpenFolderItself(const HostFolder& folder) {
    return HostResultOfCall(CallActingAs(
        folder.actor, [&] { return openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
}

HostResult<HostNamedEntry> HostEntryNamedIn(const HostFolder& folder, const std::string& name) {
    HostResult<HostFileInfo> looked = HostInfoIn(folder, name);
    if (!looked) return looked.status();
    if (looked->kind != HostFileKind::Missing || name == "." || name == "..")
        return HostNamedEntry{name, *looked};
    std::string match;
    const HostStatus listed = HostListFolder(folder, [&](const std::string& entry) {
        // The listing runs on after a match, since a smaller one may follow: for "readme",
        // "Readme" gives way to "README", as 'E' sorts before 'e'.
        if (EqualIgnoringAsciiCase(entry, name) && (match.empty() || entry < match)) match = entry;
        return true;
    });
    if (!listed) return listed;
    if (match.empty()) return HostNamedEntry{name, *looked};
    looked = HostInfoIn(folder, match);
    if (!looked) return looked.status();
    return HostNamedEntry{match, *looked};
}

std::uint32_t HostActingUser(const HostFolder& folder) {
    return folder.actor.asSelf ? EffectiveUser() : folder.actor.uid;
}

void HostRemoveFilesIn(const HostFolder& folder, const std::function<bool(const std::string& name)>& named,
                       std::int64_t unchangedSeconds) {
    const std::time_t now = std::time(nullptr);
    const std::uint32_t user = HostActingUser(folder);
    (void)HostListFolder(folder, [&](const std::string& name) {
        if (!named(name)) return true;
        struct stat st;
        if (CallActingAs(folder.actor,
                         [&] { return fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW); }) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == user &&
            (unchangedSeconds <= 0 || now - st.st_mtime >= unchangedSeconds))
            (void)HostRemoveIn(folder, name);
        return true;
    });
}

HostResult<long> HostOpenInPlaceIn(const HostFolder& folder, const std::string& name) {
    const long fd = CallActingAs(folder.actor, [&] {
        return openat(folder.fd, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    });
    if (fd < 0) return HostFailureFromErrno();
    struct stat st;
    if (fstat(static_cast<int>(fd), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) return fd;
    close(static_cast<int>(fd));
    return HostFailure(EACCES);
}

HostResult<long> HostCreateNewIn(const HostFolder& folder, const std::string& name, unsigned mode) {
    return HostOpenIn(folder, name, DosAccess::ReadWrite, HostCreation::New, mode);
}

}  // namespace dvbullet
