#include "host/file_identity.h"

#include "host/host_windows.h"

namespace dvbullet {

namespace {

bool IdentityOfWidePath(const std::wstring& path, FileIdentity& identity) {
    // No access asked for: the attributes of any file, also one open elsewhere.
    const HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD attributes = 0;
    const bool known = IdentityOfHandle(handle, identity, attributes);
    CloseHandle(handle);
    return known;
}

}  // namespace

bool IdentityOfPath(const std::string& hostPath, FileIdentity& identity) {
    return IdentityOfWidePath(WidePath(hostPath), identity);
}

bool IdentityOfDescriptor(int fd, FileIdentity& identity) {
    DWORD attributes = 0;
    return IdentityOfHandle(HandleOfDescriptor(fd), identity, attributes);
}

// The program path, and the executable Windows started, whatever path it
// was started by.
bool IsProgramFile(const FileIdentity& identity, const std::string& programPath) {
    FileIdentity program;
    if (IdentityOfPath(programPath, program) && program == identity) return true;
    const std::wstring own = ExecutablePath();
    return !own.empty() && IdentityOfWidePath(own, program) && program == identity;
}

}  // namespace dvbullet
