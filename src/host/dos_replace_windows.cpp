#include <cerrno>

#include "host/dos_replace_host.h"
#include "host/host_windows.h"

namespace dvbullet {

HostStatus RefusalOfReplacing(const HostEntry& entry) {
    const std::wstring path = WidePath(entry.hostPath());
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return {};
        return HostFailure(ErrnoOfWindowsError(code));
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return HostFailure(EISDIR);
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return HostFailure(EACCES);
    // Whether this account may write it, and whether it is a file at all.
    const HANDLE handle =
        CreateFileRetried(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) return LastWindowsFailure();
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    CloseHandle(handle);
    return disk ? HostStatus() : HostFailure(ESPIPE);
}

// ReplaceFileW keeps the replaced file's attributes and permissions itself.
HostStatus KeepWhatIsReplaced(int, const HostEntry&) { return {}; }

}  // namespace dvbullet
