/*
 * Opens, checks, reads, writes and replaces host files with plain POSIX calls. HostOpen opens
 * without waiting, and HostRefusal then tells whether the descriptor can serve, putting a device
 * back into waiting mode as it does so. Failures are left in errno, or returned as its value by
 * HostRefusal and HostEmpty.
 */
#include "6_host/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool IsDevice(const struct stat& st) { return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode); }

// Why an open descriptor cannot serve as a handle, 0 when it can.
int RefusalOf(const struct stat& st, DosAccess access) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode) && !IsDevice(st)) return ESPIPE;  // a pipe or a socket: no records to seek
    // Asked of the mode bits, because root may open a file for writing though none of them allows
    // it.
    if (S_ISREG(st.st_mode) && access == DosAccess::ReadWrite && (st.st_mode & 0222) == 0) return EACCES;
    return 0;
}

int AccessFlags(DosAccess access) { return access == DosAccess::ReadOnly ? O_RDONLY : O_RDWR; }

int CreationFlags(HostCreation creation) {
    switch (creation) {
        case HostCreation::Existing: return 0;
        // O_EXCL makes the open fail with EEXIST when the name is taken, even by a dangling
        // symbolic link.
        case HostCreation::New: return O_CREAT | O_EXCL;
        case HostCreation::Either: return O_CREAT;
    }
    return 0;
}

}  // namespace

long HostOpen(const std::string& hostPath, DosAccess access, HostCreation creation) {
    return open(hostPath.c_str(), AccessFlags(access) | CreationFlags(creation) | O_NONBLOCK | O_CLOEXEC,
                0666);
}

int HostRefusal(int fd, DosAccess access, FileIdentity& identity) {
    struct stat st;
    if (fstat(fd, &st) != 0) return errno;
    // Set before the checks, so a refused file has its identity filled in too.
    identity = FileIdentity{st.st_dev, st.st_ino};
    if (const int refusal = RefusalOf(st, access); refusal != 0) return refusal;
    // Opened without waiting; a device is read and written as usual.
    if (IsDevice(st) && fcntl(fd, F_SETFL, AccessFlags(access)) != 0) return errno;
    return 0;
}

long HostReadAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    return pread(fd, buffer, count, static_cast<off_t>(offset));
}

long HostWriteAt(int fd, const void* buffer, std::size_t count, std::int64_t offset) {
    return pwrite(fd, buffer, count, static_cast<off_t>(offset));
}

long HostWrite(int fd, const void* buffer, std::size_t count) { return write(fd, buffer, count); }

int HostEmpty(int fd) {
    struct stat st;
    // A device has no length to cut, so it counts as emptied.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) return errno;
    return 0;
}

bool HostClose(int fd) { return close(fd) == 0; }

bool HostFlush(int fd) { return fsync(fd) == 0; }

long HostRenameOver(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str());
}

long HostRemove(const std::string& path) { return unlink(path.c_str()); }
