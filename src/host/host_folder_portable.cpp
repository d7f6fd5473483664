// What a POSIX host without Linux's own calls does instead
// (host_folder_linux.cpp): a folder listed through a directory stream, no
// file without a name (a new file then takes a hidden name of its own until
// it is complete), and no mark of the folder that POSIX names.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/host_folder_posix.h"

namespace dvbullet {

int HostFolderHandleFlags() {
#ifdef O_SEARCH
    return O_SEARCH | O_DIRECTORY | O_CLOEXEC;
#else
    return O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
}

// The stream takes the handle it is given: a handle of its own, which
// closing the stream closes.
HostStatus HostListFolder(const HostFolder& folder,
                          const std::function<bool(const std::string& name)>& each) {
    const HostResult<long> opened = HostOpenFolderItself(folder);
    if (!opened) return opened.status();
    DIR* const stream = fdopendir(static_cast<int>(*opened));
    if (stream == nullptr) {
        const int error = errno;
        close(static_cast<int>(*opened));
        return HostFailure(error);
    }
    long listed = 0;
    bool going = true;
    int readError = 0;
    while (going && listed < kMostNamesListed) {
        errno = 0;
        const dirent* const entry = readdir(stream);
        if (entry == nullptr) {
            readError = errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        ++listed;
        going = each(name);
    }
    closedir(stream);
    if (readError != 0) return HostFailure(readError);
    return {};
}

HostResult<long> HostOpenUnnamedIn(const HostFolder&, unsigned) { return HostFailure(EOPNOTSUPP); }

HostStatus HostLinkUnnamedIn(const HostFolder&, int, const std::string&) { return HostFailure(EOPNOTSUPP); }

HostStatus HostFolderAllowsReplacing(const HostFolder&) { return {}; }

}  // namespace dvbullet
