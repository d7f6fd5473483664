/*
 * Serves the DOS handles with plain POSIX calls on descriptors. Reads and writes hand back the
 * kernel's count or -1 and leave errno as it was set, while the other calls turn errno into a
 * status. Only the giving of attributes goes through DosHostCall, with its retries and injected
 * faults; the rest make a single attempt.
 */
#include "host/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/acting_identity.h"
#include "host/host_call.h"

namespace dvbullet {

namespace {

// Why an open descriptor cannot serve as a handle, 0 when it can. A device
// gives endless zeros or a disk's bytes: neither is a game file to publish.
int RefusalOf(const struct stat& st, DosAccess access, std::string& why) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        why = S_ISCHR(st.st_mode) ? "a character device, not a file" : "a block device, not a file";
        return EACCES;
    }
    if (!S_ISREG(st.st_mode)) return ESPIPE;  // a pipe or a socket: no records to seek
    // Any one write bit is enough: 0644 passes, while 0444 & 0222 is 0 and is refused, even for
    // root, whose open for writing would succeed.
    if (access == DosAccess::ReadWrite && (st.st_mode & 0222) == 0) return EACCES;
    return 0;
}

}  // namespace

HostStatus HostRefusal(int fd, DosAccess access, FileIdentity& identity, std::string& why) {
    struct stat st;
    if (fstat(fd, &st) != 0) return HostFailureFromErrno();
    // Set before the refusal is worked out, so a refused file's identity is known too; a failed
    // fstat leaves it untouched.
    identity = FileIdentity{st.st_dev, st.st_ino};
    return HostStatusOfError(RefusalOf(st, access, why));
}

// pread and pwrite leave the descriptor's own position alone, so they do not disturb where
// HostWrite goes on.
long HostReadAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    return pread(fd, buffer, count, static_cast<off_t>(offset));
}

long HostWriteAt(int fd, const void* buffer, std::size_t count, std::int64_t offset) {
    return pwrite(fd, buffer, count, static_cast<off_t>(offset));
}

long HostWrite(int fd, const void* buffer, std::size_t count) { return write(fd, buffer, count); }

bool HostIsTerminal(int fd) { return isatty(fd) == 1; }

HostStatus HostClose(int fd) { return HostStatusOfCall(close(fd)); }

HostStatus HostFlush(int fd) { return HostStatusOfCall(fsync(fd)); }

HostStatus HostSetRemovedOnClose(int, bool) { return HostFailure(ENOTSUP); }

std::uint32_t HostUsualFileMode() {
    // The mask can only be read by setting another, so it is put back at once; a mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

namespace {

bool KeepsNoAttributes(int error) {
    return error == ENOSYS || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP;
}

}  // namespace

HostStatus HostGiveAttributes(int fd, const std::string& hostPath, std::uint32_t mode,
                              const std::optional<HostOwnership>& ownership) {
    if (ownership && ActsForOwners()) {
        // Keeping the owner is a courtesy; the permission bits below matter.
        (void)DosHostCall(DosOperation::Attributes, hostPath,
                          [&] { return HostStatusOfCall(fchown(fd, ownership->owner, ownership->group)); });
    }
    // After the change of owner, since fchown may clear the set-user-ID and set-group-ID bits that
    // `mode` asks for.
    HostStatus moded =
        DosHostCall(DosOperation::Attributes, hostPath, [&] { return HostStatusOfCall(fchmod(fd, mode)); });
    if (moded || KeepsNoAttributes(moded.error())) return {};
    return moded;
}

HostResult<std::int64_t> HostFileSize(const std::string& hostPath) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) return HostFailureFromErrno();
    return static_cast<std::int64_t>(st.st_size);
}

}  // namespace dvbullet
