#include <cerrno>
#include <string_view>

#include "host/dos_replace_host.h"
#include "host/fresh_name.h"
#include "host/host_windows.h"

namespace dvbullet {

int RefusalOfReplacing(const HostEntry& entry) {
    const std::wstring path = WidePath(entry.hostPath());
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? 0 : ErrnoOfWindowsError(code);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;
    // Whether this account may write it, and whether it is a file at all.
    const HANDLE handle =
        CreateFileRetried(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) return ErrnoOfWindowsError(GetLastError());
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    CloseHandle(handle);
    return disk ? 0 : ESPIPE;
}

// ReplaceFileW keeps the replaced file's attributes and permissions itself.
bool KeepWhatIsReplaced(int, const HostEntry&) { return true; }

void RemoveStaleLeftovers(const HostEntry& entry, const std::string& prefix) {
    constexpr ULONGLONG kStaleTicks = 60ULL * 10000000ULL;  // a minute in 100 ns
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(WidePath(PathIn(*entry.folder, prefix + "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime;
    };
    do {
        const std::string name = NarrowPath(found.cFileName);
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
            !name.starts_with(prefix) || !IsRandomNameEnd(std::string_view(name).substr(prefix.size())))
            continue;
        if (ticks(now) - ticks(found.ftLastWriteTime) >= kStaleTicks)
            DeleteFileW(WidePath(PathIn(*entry.folder, name)).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace dvbullet
