#include "6_host/file_identity.h"

#include <sys/stat.h>

#include <filesystem>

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

// By the path the kernel names for the executable: under an emulator
// (qemu-user) /proc/self/exe itself is the emulator's file, while its link
// names the program's.
bool IdentityOfProgram(FileIdentity& identity) {
    std::error_code failed;
    const std::string path = std::filesystem::read_symlink("/proc/self/exe", failed).string();
    return (!failed && IdentityOfPath(path, identity)) || IdentityOfPath("/proc/self/exe", identity);
}
