#include "host/dos_walk.h"

#include <cerrno>

#include "host/dos_path.h"
#include "host/host_windows.h"

namespace dvbullet {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenForLooking(const std::wstring& path) {
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A named pipe is never opened to be looked at: that would take the place of
// the client its server waits for.
bool IsNamedPipe(const std::wstring& path) {
    return path.size() > 9 && CompareStringOrdinal(path.data(), 9, L"\\\\.\\pipe\\", 9, TRUE) == CSTR_EQUAL;
}

// A target as it is looked at: its folder's path, its name, what it is.
struct Target {
    std::string directory;
    std::string name;
    HostFileInfo info;
};

// Splits `path` at its last backslash; the root keeps its own ("C:\").
void SplitInto(const std::wstring& path, Target& target) {
    const auto slash = path.rfind(L'\\');
    const std::wstring directory = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    const bool root = directory.size() == 2 && directory[1] == L':';
    target.directory = NarrowPath(root ? directory + L"\\" : directory);
    target.name = NarrowPath(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

// The existing file `handle` names, links followed.
HostStatus TakeExisting(HANDLE handle, const std::wstring& path, Target& target) {
    if (GetFileType(handle) != FILE_TYPE_DISK) {  // a device: written in place
        target.info.kind = HostFileKind::CharDevice;
        SplitInto(path, target);
        return {};
    }
    DWORD attributes = 0;
    if (!IdentityOfHandle(handle, target.info.identity, attributes))
        return HostFailure(ErrnoOfWindowsError(GetLastError()));
    // A folder is refused where every host refuses it, with the same words.
    target.info.kind =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? HostFileKind::Directory : HostFileKind::Regular;
    target.info.mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    const std::wstring final = FinalPathOf(handle);
    SplitInto(final.empty() ? path : final, target);
    return {};
}

// A target that is not there yet: its folder must be, and is made canonical.
HostStatus TakeNew(const std::wstring& path, Target& target) {
    SplitInto(path, target);
    const std::wstring directory = WidePath(target.directory);
    const HANDLE folder = OpenForLooking(directory);
    if (folder == INVALID_HANDLE_VALUE) return HostFailure(ErrnoOfOpenFailure(directory, GetLastError()));
    FileIdentity identity;
    DWORD attributes = 0;
    const bool known = IdentityOfHandle(folder, identity, attributes);
    const std::wstring final = FinalPathOf(folder);
    CloseHandle(folder);
    if (!known || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return HostFailure(ENOTDIR);
    if (!final.empty()) target.directory = NarrowPath(final);
    return {};
}

// An entry to replace, looked at (dos_walk.h).
HostResult<HostEntry> TargetEntry(const std::string& dosPath) {
    const std::string hostPath = ResolveDosPath(dosPath);
    const std::wstring path = hostPath.empty() ? std::wstring() : FullPath(WidePath(hostPath));
    if (path.empty()) return HostFailure(ENOENT);
    Target target;
    HostStatus looked;
    if (IsNamedPipe(path)) {
        target.info.kind = HostFileKind::Fifo;
        SplitInto(path, target);
    } else if (const HANDLE handle = OpenForLooking(path); handle != INVALID_HANDLE_VALUE) {
        looked = TakeExisting(handle, path, target);
        CloseHandle(handle);
    } else if (GetLastError() == ERROR_FILE_NOT_FOUND) {
        looked = TakeNew(path, target);
    } else {
        looked = HostFailure(ErrnoOfOpenFailure(path, GetLastError()));
    }
    if (!looked) return looked;
    auto folder = std::make_shared<HostFolder>();
    folder->path = target.directory;
    return HostEntry{std::move(folder), target.name, target.info};
}

// An entry to reach: Windows follows links itself and checks each call
// against the account that runs the program, so it is its folder's path
// and its name.
HostResult<HostEntry> ReachedEntry(const std::string& dosPath) {
    const std::string resolved = ResolveDosPath(dosPath);
    // A trailing backslash names the folder itself, wherever its links lead.
    const bool folderItself = !resolved.empty() && resolved.back() == '\\';
    const HostResult<std::string> followed = FollowSymbolicLinks(resolved);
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
    return HostEntry{folder, slash == std::string::npos ? hostPath : hostPath.substr(slash + 1),
                     HostFileInfo{}};
}

}  // namespace

HostResult<HostEntry> ResolveDosEntry(const std::string& dosPath, DosEntryUse use) {
    return use == DosEntryUse::Replace ? TargetEntry(dosPath) : ReachedEntry(dosPath);
}

}  // namespace dvbullet

namespace dvbullet {

// Windows has no root that acts for others: nobody is named.
HostResult<PathChangers> WhoMayChange(const std::string& dosPath) {
    const HostResult<HostEntry> entry = ResolveDosEntry(dosPath);
    if (!entry) return entry.status();
    return PathChangers{};
}

void StartWalksAs(std::optional<std::uint32_t>) {}

void ForgetWalkedFolders() {}

}  // namespace dvbullet
