#include "host/host_folder.h"

#include <cerrno>

#include "host/dos_path.h"
#include "host/host_windows.h"

namespace dvbullet {

// A folder is its path: every call takes the entry's full path.
HostFolder::~HostFolder() = default;

std::string PathIn(const HostFolder& folder, const std::string& name) {
    return folder.path.empty() ? name : JoinHostPath(folder.path, name);
}

HostResult<long> HostOpenIn(const HostFolder& folder, const std::string& name, DosAccess access,
                            HostCreation creation, unsigned) {
    return HostOpen(PathIn(folder, name), access, creation);
}

HostStatus HostRenameIn(const HostFolder& folder, const std::string& from, const std::string& to) {
    return HostRenameOver(PathIn(folder, from), PathIn(folder, to));
}

HostStatus HostRemoveIn(const HostFolder& folder, const std::string& name) {
    return HostRemove(PathIn(folder, name));
}

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The descriptor over `handle`, or the failure of the call that gave none.
HostResult<long> DescriptorOrFailure(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE) return LastWindowsFailure();
    return DescriptorOfHandle(handle);
}

// `name` in `folder` opened for writing, as it is; INVALID_HANDLE_VALUE,
// GetLastError() set, on a failure.
HANDLE OpenForWriting(const HostFolder& folder, const std::string& name) {
    return CreateFileRetried(WidePath(PathIn(folder, name)), GENERIC_WRITE, kShareAll, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL);
}

}  // namespace

// Asked of the file itself: whether this account may open it for writing.
HostStatus HostWritableIn(const HostFolder& folder, const std::string& name) {
    const HANDLE handle = OpenForWriting(folder, name);
    if (handle == INVALID_HANDLE_VALUE) return LastWindowsFailure();
    CloseHandle(handle);
    return {};
}

// A pipe without a server fails at once: Windows never waits for one here.
HostResult<long> HostOpenInPlaceIn(const HostFolder& folder, const std::string& name) {
    return DescriptorOrFailure(OpenForWriting(folder, name));
}

// The deletion it is opened for lets HostSetRemovedOnClose mark it.
HostResult<long> HostCreateNewIn(const HostFolder& folder, const std::string& name, unsigned) {
    const std::wstring path = WidePath(PathIn(folder, name));
    return DescriptorOrFailure(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                                           FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
}

HostResult<long> HostOpenUnnamedIn(const HostFolder&, unsigned) { return HostFailure(EOPNOTSUPP); }

HostStatus HostLinkUnnamedIn(const HostFolder&, int, const std::string&) { return HostFailure(EOPNOTSUPP); }

HostStatus HostFolderAllowsReplacing(const HostFolder&) { return {}; }

HostStatus HostLinkIn(const HostFolder& folder, const std::string& existing, const std::string& name) {
    const std::wstring link = WidePath(PathIn(folder, name)), target = WidePath(PathIn(folder, existing));
    if (RetriedWhileInUse([&] { return CreateHardLinkW(link.c_str(), target.c_str(), nullptr) != FALSE; }))
        return {};
    return LastWindowsFailure();
}

// Windows has no users of a file to tell apart here.
std::uint32_t HostActingUser(const HostFolder&) { return 0; }

void HostRemoveFilesIn(const HostFolder& folder, const std::function<bool(const std::string& name)>& named,
                       std::int64_t unchangedSeconds) {
    constexpr ULONGLONG kTicksPerSecond = 10000000;  // FILETIME counts 100 ns
    const auto ticks = [](const FILETIME& t) {
        return (ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime;
    };
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(WidePath(PathIn(folder, "*")).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // Files only: never a folder, nor a link the sysop put there.
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            continue;
        const std::string name = NarrowPath(entry.cFileName);
        const ULONGLONG written = ticks(entry.ftLastWriteTime);
        const bool old =
            unchangedSeconds <= 0 ||
            (ticks(now) >= written &&
             static_cast<std::int64_t>((ticks(now) - written) / kTicksPerSecond) >= unchangedSeconds);
        if (named(name) && old) DeleteFileW(WidePath(PathIn(folder, name)).c_str());
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

}  // namespace dvbullet
