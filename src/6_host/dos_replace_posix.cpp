#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "6_host/dos_replace_host.h"

int RefusalOfReplacing(const std::string& hostPath) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) return 0;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return ESPIPE;
    if ((st.st_mode & 0222) == 0) return EACCES;
    // A rename would get round the file's own permissions.
    return faccessat(AT_FDCWD, hostPath.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The permission bits, and for root the owner; a new file has what the
// umask gives it.
bool KeepWhatIsReplaced(int fd, const std::string& hostPath) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) return true;
    if (geteuid() == 0 && fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Keeping the owner is a courtesy; the permission bits below matter.
    }
    return fchmod(fd, st.st_mode & 07777) == 0;
}
