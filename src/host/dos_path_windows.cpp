#include "host/dos_path.h"

#include <algorithm>

#include "host/host_windows.h"

namespace dvbullet {

std::string ResolveDosPath(const std::string& dosPath) {
    std::string hostPath = dosPath;
    std::replace(hostPath.begin(), hostPath.end(), '/', '\\');
    return hostPath;
}

// An empty path is named as the folder it is looked for in, as on a POSIX
// host.
std::string AbsoluteHostPath(const std::string& dosPath) {
    std::string hostPath = ResolveDosPath(dosPath);
    if (hostPath.empty()) {
        const std::wstring here = FullPath(L".");
        return here.empty() ? hostPath : JoinHostPath(NarrowPath(here), "");
    }
    const std::wstring full = FullPath(WidePath(hostPath));
    return full.empty() ? hostPath : NarrowPath(full);
}

std::string DosPathOnHost(const std::string& dosPath) { return dosPath; }

// The C run-time's stat takes neither a separator at the end nor a path
// longer than MAX_PATH; the attributes do.
bool IsHostFolder(const std::string& hostPath) {
    const DWORD attributes = GetFileAttributesW(WidePath(hostPath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string JoinHostPath(const std::string& directory, const std::string& name) {
    // After a bare drive, "C:" and "A.DAT" give "C:A.DAT", relative to that drive's current
    // folder; a backslash between them would mean its root.
    if (!directory.empty() && (directory.back() == '\\' || directory.back() == ':')) return directory + name;
    return directory + "\\" + name;
}

bool SameHostPath(const std::string& a, const std::string& b) {
    const std::wstring wideA = WidePath(a), wideB = WidePath(b);
    // Ordinal, so the user's locale cannot change the answer; "/" and "\" still differ.
    return CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

// Windows follows the links itself as it opens the file; the path of what it
// opened is where they end. A file not there yet keeps the path as written.
HostResult<std::string> FollowSymbolicLinks(const std::string& hostPath) {
    // Backup semantics let a folder be opened too; full sharing keeps other programs' opens
    // working meanwhile.
    const HANDLE handle = CreateFileW(WidePath(hostPath).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return hostPath;
        return HostFailure(ErrnoOfWindowsError(code));
    }
    const std::wstring final = FinalPathOf(handle);
    CloseHandle(handle);
    if (!final.empty() && !NarrowPathLoses(final)) return NarrowPath(final);
    return hostPath;
}

}  // namespace dvbullet
