/*
 * Finds where a bulletin goes by opening its path for attributes only and asking the handle what
 * it is. A pipe is told by its name alone, a path that opens goes through TakeExisting, and one
 * reported as not found goes through TakeNew, which examines the folder instead. These routes set
 * directory and name by SplitInto, and the resolver then joins the two into hostPath, so later
 * steps use the resolved place and not the path as typed.
 */
#include "bulletin/bulletin_target.h"

#include <cerrno>

#include "host/dos_path.h"
#include "host/host_windows.h"

namespace dvbullet {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenForLooking(const std::wstring& path) {
    // CreateFileW opens a folder only with backup semantics; TakeNew depends on that, and
    // TakeExisting needs it to report EISDIR.
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A named pipe is never opened to be looked at: that would take the place of
// the client its server waits for.
bool IsNamedPipe(const std::wstring& path) {
    return path.size() > 9 && CompareStringOrdinal(path.data(), 9, L"\\\\.\\pipe\\", 9, TRUE) == CSTR_EQUAL;
}

// Splits `path` at its last backslash; the root keeps its own ("C:\").
void SplitInto(const std::wstring& path, BulletinTarget& target) {
    const auto slash = path.rfind(L'\\');
    const std::wstring directory = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    // For C:\NEWS.TXT the cut leaves C:, which Windows reads as the current folder of that drive,
    // so the backslash is put back.
    const bool root = directory.size() == 2 && directory[1] == L':';
    target.directory = NarrowPath(root ? directory + L"\\" : directory);
    target.name = NarrowPath(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

// The existing file `handle` names, links followed: EISDIR for a folder.
HostStatus TakeExisting(HANDLE handle, const std::wstring& path, BulletinTarget& target) {
    target.exists = true;
    if (GetFileType(handle) != FILE_TYPE_DISK) {  // a device: written in place
        SplitInto(path, target);
        return {};
    }
    DWORD attributes = 0;
    if (!IdentityOfHandle(handle, target.identity, attributes))
        return HostFailure(ErrnoOfWindowsError(GetLastError()));
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return HostFailure(EISDIR);
    target.regular = true;
    target.mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    // For a link this is the path of the file it leads to, so the new bulletin lands there and the
    // link stays.
    const std::wstring final = FinalPathOf(handle);
    SplitInto(final.empty() ? path : final, target);
    return {};
}

// A target that is not there yet: its folder must be, and is made canonical.
HostStatus TakeNew(const std::wstring& path, BulletinTarget& target) {
    SplitInto(path, target);
    const HANDLE folder = OpenForLooking(WidePath(target.directory));
    if (folder == INVALID_HANDLE_VALUE) return HostFailure(ErrnoOfWindowsError(GetLastError()));
    FileIdentity identity;
    DWORD attributes = 0;
    const bool known = IdentityOfHandle(folder, identity, attributes);
    const std::wstring final = FinalPathOf(folder);
    // Both answers are already taken from the handle, so closing it here covers the failure return
    // below as well.
    CloseHandle(folder);
    if (!known || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return HostFailure(ENOTDIR);
    if (!final.empty()) target.directory = NarrowPath(final);
    return {};
}

}  // namespace

HostResult<BulletinTarget> ResolveBulletinTarget(const std::string& dosPath) {
    const std::string hostPath = ResolveDosPath(dosPath);
    const std::wstring path = hostPath.empty() ? std::wstring() : FullPath(WidePath(hostPath));
    if (path.empty()) return HostFailure(ENOENT);
    BulletinTarget target;
    HostStatus resolved;
    if (IsNamedPipe(path)) {
        target.exists = true;
        SplitInto(path, target);
    } else if (const HANDLE handle = OpenForLooking(path); handle != INVALID_HANDLE_VALUE) {
        resolved = TakeExisting(handle, path, target);
        // A missing folder gives ERROR_PATH_NOT_FOUND instead and ends as an error in the last
        // branch.
        CloseHandle(handle);
    } else if (GetLastError() == ERROR_FILE_NOT_FOUND) {
        resolved = TakeNew(path, target);
    } else {
        resolved = HostFailure(ErrnoOfWindowsError(GetLastError()));
    }
    if (!resolved) return resolved;
    if (target.name.empty() || target.name == "." || target.name == "..") return HostFailure(EISDIR);
    target.hostPath = JoinHostPath(target.directory, target.name);
    auto folder = std::make_shared<HostFolder>();
    folder->path = target.directory;
    target.folder = std::move(folder);
    return target;
}

}  // namespace dvbullet
