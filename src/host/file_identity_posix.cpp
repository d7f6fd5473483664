#include "host/file_identity.h"

#include <sys/stat.h>

#include <filesystem>

namespace dvbullet {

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

// By the program path, and by the file /proc/self/exe names: under an
// emulator (qemu-user) /proc/self/exe itself is the emulator's file, while
// its link names the program's.
bool IsProgramFile(const FileIdentity& identity, const std::string& programPath) {
    std::error_code failed;
    const std::string named = std::filesystem::read_symlink("/proc/self/exe", failed).string();
    FileIdentity program;
    for (const std::string& path :
         {programPath, failed ? std::string() : named, std::string("/proc/self/exe")}) {
        if (!path.empty() && IdentityOfPath(path, program) && program == identity) return true;
    }
    return false;
}

}  // namespace dvbullet
