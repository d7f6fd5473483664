#include "host/dos_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <iterator>
#include <vector>

#include "host/changeable_way.h"
#include "host/cp437.h"
#include "host/host_folder.h"
#include "host/host_folder_posix.h"

namespace dvbullet {

namespace {

std::string Join(const std::string& prefix, const std::string& component) {
    if (prefix.empty()) return component;
    if (prefix.back() == '/') return prefix + component;
    return prefix + "/" + component;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The host path `path` names, each name matched in the folder before it as
// the walk matches it (HostEntryNamedIn), through that folder's handle and
// with the run's own identity: naming a file acts for nobody. Links on the
// way are followed as the host follows them in a path; the last one is
// named itself. Once a folder on the way is missing, or is no folder, the
// rest keeps its names as written. The error when a folder on the way
// cannot be opened or listed.
HostResult<std::string> MatchedHostPath(const std::string& path) {
    const bool absolute = path.starts_with('/');
    std::string matched = absolute ? "/" : "";
    HostFolder folder;
    folder.fd = open(absolute ? "/" : ".", HostFolderHandleFlags());
    if (folder.fd < 0) return HostFailureFromErrno();
    const std::deque<std::string> names = PathNamesOf(path);
    for (auto name = names.begin(); name != names.end(); ++name) {
        if (folder.fd < 0) {
            matched = Join(matched, *name);
            continue;
        }
        const HostResult<HostNamedEntry> entry = HostEntryNamedIn(folder, *name);
        if (!entry) return entry.status();
        matched = Join(matched, entry->name);
        if (std::next(name) == names.end()) break;
        const int next = openat(folder.fd, entry->name.c_str(), HostFolderHandleFlags());
        if (next < 0 && errno != ENOENT && errno != ENOTDIR) return HostFailureFromErrno();
        close(folder.fd);
        folder.fd = next;
    }
    // A trailing separator names a folder; kept so that the host agrees.
    if (path.ends_with('/') && !matched.ends_with('/')) matched += '/';
    return matched;
}

}  // namespace

std::string DosPathOnHost(const std::string& dosPath) {
    std::string path = IsUtf8(dosPath) ? dosPath : Cp437TextToUtf8(dosPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0])) path.erase(0, 2);
    return path;
}

std::string ResolveDosPath(const std::string& dosPath) {
    const std::string path = DosPathOnHost(dosPath);
    const HostResult<std::string> matched = MatchedHostPath(path);
    return matched ? *matched : path;
}

std::string AbsoluteHostPath(const std::string& dosPath) {
    std::string hostPath = ResolveDosPath(dosPath);
    if (hostPath.starts_with('/')) return hostPath;
    std::vector<char> cwd(4097);
    if (getcwd(cwd.data(), cwd.size()) == nullptr) return hostPath;
    return JoinHostPath(cwd.data(), hostPath);
}

bool IsHostFolder(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string JoinHostPath(const std::string& directory, const std::string& name) {
    return (directory == "/" ? "" : directory) + "/" + name;
}

bool SameHostPath(const std::string& a, const std::string& b) { return a == b; }

}  // namespace dvbullet
