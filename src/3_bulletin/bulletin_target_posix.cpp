/*
 * Turns a DOS path into the description of the host file a bulletin goes to. The path is
 * translated, its links are followed, its folder is made canonical, and the result is examined
 * with stat; a failing step ends the work with its error.
 */
#include "3_bulletin/bulletin_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "6_host/dos_path.h"

namespace {

std::string DirectoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/a.txt" the cut below would leave an empty folder name, so the root is named outright.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ResolveBulletinTarget(const std::string& dosPath, BulletinTarget& target, int& error) {
    std::string path;
    if (!ResolveDosPath(dosPath, path, error)) return false;
    if (path.empty()) {
        error = ENOENT;
        return false;
    }
    // Links are followed before the path is split, so that a later rename replaces the file linked
    // to and not the link.
    if (!FollowSymbolicLinks(path, error)) return false;
    target = BulletinTarget{};
    target.name = NameOf(path);
    if (target.name.empty() || target.name == "." || target.name == "..") {
        error = EISDIR;
        return false;
    }
    // Only the folder is made canonical, because realpath fails on a missing file and the bulletin
    // may not exist yet.
    char* real = realpath(DirectoryOf(path).c_str(), nullptr);
    if (!real) {
        error = errno;
        return false;
    }
    target.directory = real;
    std::free(real);
    target.hostPath = JoinHostPath(target.directory, target.name);
    struct stat st;
    if (stat(target.hostPath.c_str(), &st) == 0) {
        target.exists = true;
        target.regular = S_ISREG(st.st_mode);
        target.mode = st.st_mode & 07777;
        target.owner = st.st_uid;
        target.group = st.st_gid;
        target.identity = FileIdentity{st.st_dev, st.st_ino};
    } else if (errno != ENOENT) {
        // A missing file is no failure: `exists` then keeps the default set by the reset above.
        error = errno;
        return false;
    }
    return true;
}
