/*
 * Tells whether two names or descriptors mean the same file by comparing device and inode numbers,
 * which stay equal across links and different spellings of a path.
 */
#include "6_host/file_identity.h"

#include <sys/stat.h>

namespace {

FileIdentity IdentityOf(const struct stat& st) { return FileIdentity{st.st_dev, st.st_ino}; }

}  // namespace

bool IdentityOfPath(const std::string& hostPath, FileIdentity& identity) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) return false;
    identity = IdentityOf(st);
    return true;
}

bool IdentityOfDescriptor(int fd, FileIdentity& identity) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    identity = IdentityOf(st);
    return true;
}

// Under an emulator the host runs the emulator, so the program path counts
// as well.
bool IsProgramFile(const FileIdentity& identity, const std::string& programPath) {
    FileIdentity program;
    // Either path may fail to resolve without ending the search; false means that neither one
    // matched.
    for (const std::string& path : {programPath, std::string("/proc/self/exe")}) {
        if (IdentityOfPath(path, program) && program == identity) return true;
    }
    return false;
}
