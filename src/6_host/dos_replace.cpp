#include "6_host/dos_replace.h"

#include <cerrno>
#include <random>

#include "6_host/dos_file.h"
#include "6_host/dos_path.h"
#include "6_host/dos_replace_host.h"
#include "6_host/host_call.h"
#include "6_host/host_file.h"
#include "6_host/termination.h"

namespace {

// A new hidden file beside `path` (".NAME.new-" and six letters),
// remembered for removal at once; -1 with errno set when none can be made.
long CreateBeside(const std::string& path, std::string& newPath) {
    constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Windows takes either separator; a backslash a link put in a POSIX
    // name still leaves the new file in the same folder.
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    std::mt19937_64 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = path.substr(0, nameStart) + '.' + path.substr(nameStart) + ".new-";
        for (int i = 0; i < 6; ++i) candidate += kLetters[pick() % (sizeof kLetters - 1)];
        const long fd = DosHostCall(DosOperation::Create, candidate, [&] {
            return HostOpen(candidate, DosAccess::ReadWrite, HostCreation::New);
        });
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        if (!RememberUnfinished(candidate)) {
            HostClose(static_cast<int>(fd));
            HostRemove(candidate);
            errno = ENAMETOOLONG;
            return -1;
        }
        newPath = std::move(candidate);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool DosReplaceFile(const std::string& dosPath, const std::string& bytes, int& error) {
    // Where the bytes really go: through a link to the file it names.
    std::string path;
    if (!ResolveDosPath(dosPath, path, error) || !FollowSymbolicLinks(path, error)) return false;
    if ((error = RefusalOfReplacing(path)) != 0) return false;
    std::string newPath;
    const long opened = CreateBeside(path, newPath);
    if (opened < 0) {
        error = errno;
        return false;
    }
    const int fd = static_cast<int>(opened);
    bool done = KeepWhatIsReplaced(fd, path) &&
                DosWriteDescriptor(fd, newPath, bytes.data(), bytes.size()) >= 0 && HostFlush(fd);
    int failure = errno;
    if (!HostClose(fd) && done) {
        done = false;
        failure = errno;
    }
    if (done && DosHostCall(DosOperation::Rename, path, [&] { return HostRenameOver(newPath, path); }) != 0) {
        done = false;
        failure = errno;
    }
    if (!done) HostRemove(newPath);
    ForgetUnfinished(newPath);
    if (!done) error = failure;
    return done;
}
