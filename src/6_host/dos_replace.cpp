#include "6_host/dos_replace.h"

#include <cerrno>

#include "6_host/dos_file.h"
#include "6_host/dos_path.h"
#include "6_host/dos_replace_host.h"
#include "6_host/fresh_name.h"
#include "6_host/host_call.h"
#include "6_host/host_file.h"
#include "6_host/termination.h"

namespace {

// A new hidden file beside `path` (".NAME.new-" and six letters), open;
// -1 with `error` set when none can be made.
long CreateBeside(const std::string& path, std::string& newPath, int& error) {
    // Windows takes either separator; a backslash a link put in a POSIX
    // name still leaves the new file in the same folder.
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::string prefix = path.substr(0, nameStart) + '.' + path.substr(nameStart) + ".new-";
    long fd = -1;
    const bool made =
        MakeFreshFile([&] { return prefix + RandomNameEnd(); },
                      [&](const std::string& candidate) {
                          return fd = DosHostCall(DosOperation::Create, candidate, [&] {
                                     return HostOpen(candidate, DosAccess::ReadWrite, HostCreation::New);
                                 });
                      },
                      newPath, error);
    return made ? fd : -1;
}

}  // namespace

bool DosReplaceFile(const std::string& dosPath, const std::string& bytes, int& error) {
    // Where the bytes really go: through a link to the file it names.
    std::string path;
    if (!ResolveDosPath(dosPath, path, error) || !FollowSymbolicLinks(path, error)) return false;
    if ((error = RefusalOfReplacing(path)) != 0) return false;
    std::string newPath;
    const long opened = CreateBeside(path, newPath, error);
    if (opened < 0) return false;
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
