#include "host/dos_walk.h"

#include "host/dos_path.h"
#include "host/host_windows.h"

namespace dvbullet {

// Windows follows links itself and checks each call against the account
// that runs the program: the entry is its folder's path and its name.
HostResult<HostEntry> ResolveDosEntry(const std::string& dosPath) {
    const HostResult<std::string> resolved = ResolveDosPathChecked(dosPath);
    if (!resolved) return resolved.status();
    // A trailing backslash names the folder itself, wherever its links lead.
    const bool folderItself = !resolved->empty() && resolved->back() == '\\';
    const HostResult<std::string> followed = FollowSymbolicLinks(*resolved);
    if (!followed) return followed.status();
    std::string hostPath = *followed;
    if (folderItself && !hostPath.empty() && hostPath.back() != '\\') hostPath += '\\';
    auto folder = std::make_shared<HostFolder>();
    const std::size_t slash = hostPath.find_last_of('\\');
    if (slash != std::string::npos) {
        // The root keeps its own backslash ("C:\").
        const bool root = slash == 2 && hostPath[1] == ':';
        folder->path = hostPath.substr(0, root ? slash + 1 : slash);
    }
    return HostEntry{folder, slash == std::string::npos ? hostPath : hostPath.substr(slash + 1), HostFileInfo{}};
}

}  // namespace dvbullet
