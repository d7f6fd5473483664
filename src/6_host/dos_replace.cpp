#include "6_host/dos_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "6_host/dos_file.h"
#include "6_host/dos_path.h"
#include "6_host/host_call.h"
#include "6_host/termination.h"

namespace {

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Why the existing file at `path` may not be replaced, 0 when it may.
int RefusalOf(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return ESPIPE;
    if ((st.st_mode & 0222) == 0) return EACCES;
    // A rename would get round the file's own permissions.
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// A new hidden file beside `path`, remembered for removal at once.
int CreateBeside(const std::string& path, std::string& newPath) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string pattern = path.substr(0, nameStart);
    pattern += '.';
    pattern.append(path, nameStart);
    pattern += ".new-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const long fd = DosHostCall(DosOperation::Create, pattern,
                                [&] { return static_cast<long>(mkostemp(name.data(), O_CLOEXEC)); });
    if (fd < 0) return -1;
    newPath = name.data();
    if (!RememberUnfinished(newPath)) {
        unlink(newPath.c_str());
        close(static_cast<int>(fd));
        errno = ENAMETOOLONG;
        return -1;
    }
    return static_cast<int>(fd);
}

bool Fill(int fd, const std::string& newPath, const std::string& bytes, const struct stat* old) {
    if (old && geteuid() == 0 && fchown(fd, old->st_uid, old->st_gid) != 0) {
        // Keeping the owner is a courtesy; the permission bits below matter.
    }
    const mode_t mode = old ? (old->st_mode & 07777) : (0666 & ~CurrentUmask());
    return fchmod(fd, mode) == 0 && DosWriteDescriptor(fd, newPath, bytes.data(), bytes.size()) >= 0 &&
           fsync(fd) == 0;
}

}  // namespace

bool DosReplaceFile(const std::string& dosPath, const std::string& bytes, int& error) {
    // Where the bytes really go: through a link to the file it names.
    std::string path;
    if (!ResolveDosPath(dosPath, path, error) || !FollowSymbolicLinks(path, error)) return false;
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && (error = RefusalOf(path, st)) != 0) return false;
    std::string newPath;
    const int fd = CreateBeside(path, newPath);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool done = Fill(fd, newPath, bytes, exists ? &st : nullptr);
    int failure = errno;
    if (close(fd) != 0 && done) {
        done = false;
        failure = errno;
    }
    if (done && DosHostCall(DosOperation::Rename, path,
                            [&] { return static_cast<long>(rename(newPath.c_str(), path.c_str())); }) != 0) {
        done = false;
        failure = errno;
    }
    if (!done) unlink(newPath.c_str());
    ForgetUnfinished(newPath);
    if (!done) error = failure;
    return done;
}
