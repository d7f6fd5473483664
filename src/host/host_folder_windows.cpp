#include "host/host_folder.h"

#include <cerrno>

#include "host/dos_path.h"
#include "host/host_windows.h"

// A folder is its path: every call takes the entry's full path.
HostFolder::~HostFolder() = default;

std::string PathIn(const HostFolder& folder, const std::string& name) {
    return folder.path.empty() ? name : JoinHostPath(folder.path, name);
}

long HostOpenIn(const HostFolder& folder, const std::string& name, DosAccess access, HostCreation creation,
                unsigned) {
    return HostOpen(PathIn(folder, name), access, creation);
}

long HostRenameIn(const HostFolder& folder, const std::string& from, const std::string& to) {
    return HostRenameOver(PathIn(folder, from), PathIn(folder, to));
}

long HostRemoveIn(const HostFolder& folder, const std::string& name) {
    return HostRemove(PathIn(folder, name));
}

long HostLinkIn(const HostFolder& folder, const std::string& existing, const std::string& name) {
    const std::wstring link = WidePath(PathIn(folder, name)), target = WidePath(PathIn(folder, existing));
    if (RetriedWhileInUse([&] { return CreateHardLinkW(link.c_str(), target.c_str(), nullptr) != FALSE; }))
        return 0;
    return FailWithLastError();
}
