#include "host/dos_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "host/cp437.h"
#include "host/host_folder.h"
#include "host/host_folder_posix.h"

namespace dvbullet {

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The first entry of `directory` (in byte order) that equals `name` but for
// ASCII case; `name` itself when there is none (or the directory does not
// exist). The error when the directory exists but cannot be read.
HostResult<std::string> MatchEntry(const std::string& directory, const std::string& name) {
    HostFolder folder;  // the run's own identity: no walk went through it
    folder.fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0) {
        // A missing directory leaves the open to fail on its own; one that
        // is there but cannot be listed is the open's failure now.
        if (errno == ENOENT || errno == ENOTDIR) return name;
        return HostFailureFromErrno();
    }
    HostResult<std::string> match = HostMatchIn(folder, name);
    if (match && match->empty()) return name;
    return match;
}

std::string Join(const std::string& prefix, const std::string& component) {
    if (prefix.empty()) return component;
    if (prefix.back() == '/') return prefix + component;
    return prefix + "/" + component;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string DosPathOnHost(const std::string& dosPath) {
    std::string path = IsUtf8(dosPath) ? dosPath : Cp437TextToUtf8(dosPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0])) path.erase(0, 2);
    return path;
}

HostResult<std::string> ResolveDosPathChecked(const std::string& dosPath) {
    const std::string path = DosPathOnHost(dosPath);

    // A path that is there as written needs no look at each folder on the way.
    if (!path.empty() && path.find("//") == std::string::npos && Exists(path)) return path;
    std::string resolved = (!path.empty() && path[0] == '/') ? "/" : "";
    std::size_t start = resolved.size();
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string component = path.substr(start, end - start);
        if (!component.empty()) {
            const std::string exact = Join(resolved, component);
            if (component == "." || component == ".." || Exists(exact)) {
                resolved = exact;
            } else {
                const HostResult<std::string> match = MatchEntry(resolved, component);
                if (!match) return match.status();
                resolved = Join(resolved, *match);
            }
        }
        if (end == path.size()) break;
        start = end + 1;
    }
    // A trailing separator names a directory; keep it so the host agrees.
    if (!path.empty() && path.back() == '/' && !resolved.empty() && resolved.back() != '/') resolved += '/';
    return resolved;
}

std::string ResolveDosPath(const std::string& dosPath) {
    const HostResult<std::string> hostPath = ResolveDosPathChecked(dosPath);
    return hostPath ? *hostPath : dosPath;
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
