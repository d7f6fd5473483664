#include "host/host_file.h"

#include <io.h>

#include <cerrno>

#include "host/host_windows.h"

namespace dvbullet {

namespace {

// Other programs keep their own access to the game's files and the
// bulletins: the game may be running, a caller may be reading a bulletin.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD DispositionOf(HostCreation creation) {
    switch (creation) {
        case HostCreation::Existing: return OPEN_EXISTING;
        case HostCreation::New: return CREATE_NEW;
        case HostCreation::Either: return OPEN_ALWAYS;
    }
    return OPEN_EXISTING;
}

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return at;
}

// A Win32 transfer of at most what one call takes, as a count or -1.
long Transferred(BOOL done, DWORD count) {
    if (done) return static_cast<long>(count);
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    return FailWithLastError();
}

// True when nothing holds `path` open without sharing its deletion; false,
// GetLastError() set, otherwise.
bool TargetCouldGo(const std::wstring& path) {
    const HANDLE handle = CreateFileW(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

DWORD ChunkOf(std::size_t count) { return count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count); }

}  // namespace

HostResult<long> HostOpen(const std::string& hostPath, DosAccess access, HostCreation creation) {
    const DWORD rights = access == DosAccess::ReadOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const std::wstring path = WidePath(hostPath);
    const HANDLE handle =
        CreateFileRetried(path, rights, kShareAll, DispositionOf(creation), FILE_ATTRIBUTE_NORMAL);
    if (handle != INVALID_HANDLE_VALUE) return DescriptorOfHandle(handle);
    const DWORD failure = GetLastError();
    // A folder is refused as such, as on every host, not as a denied access.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (failure == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return HostFailure(EISDIR);
    return HostFailure(ErrnoOfOpenFailure(path, failure));
}

HostStatus HostRefusal(int fd, DosAccess access, FileIdentity& identity, std::string&) {
    const HANDLE handle = HandleOfDescriptor(fd);
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_CHAR) return {};                   // a device: a file here
    if (type != FILE_TYPE_DISK) return HostFailure(ESPIPE);  // a pipe: no records to seek
    DWORD attributes = 0;
    if (!IdentityOfHandle(handle, identity, attributes)) return LastWindowsFailure();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return HostFailure(EISDIR);
    // Windows itself refuses to write a read-only file, except where the
    // host underneath lets an administrator through (wine as root).
    if (access == DosAccess::ReadWrite && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return HostFailure(EACCES);
    return {};
}

long HostReadAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    const BOOL done = ReadFile(HandleOfDescriptor(fd), buffer, ChunkOf(count), &got, &at);
    return Transferred(done, got);
}

long HostWriteAt(int fd, const void* buffer, std::size_t count, std::int64_t offset) {
    OVERLAPPED at = At(offset);
    DWORD put = 0;
    const BOOL done = WriteFile(HandleOfDescriptor(fd), buffer, ChunkOf(count), &put, &at);
    return Transferred(done, put);
}

long HostWrite(int fd, const void* buffer, std::size_t count) {
    DWORD put = 0;
    const BOOL done = WriteFile(HandleOfDescriptor(fd), buffer, ChunkOf(count), &put, nullptr);
    return Transferred(done, put);
}

bool HostIsTerminal(int fd) {
    DWORD mode = 0;
    return GetConsoleMode(HandleOfDescriptor(fd), &mode) != FALSE;
}

HostStatus HostClose(int fd) { return HostStatusOfCall(_close(fd)); }

HostStatus HostFlush(int fd) {
    return FlushFileBuffers(HandleOfDescriptor(fd)) ? HostStatus() : LastWindowsFailure();
}

HostStatus HostSetRemovedOnClose(int fd, bool removed) {
    FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(removed)};
    if (SetFileInformationByHandle(HandleOfDescriptor(fd), FileDispositionInfo, &disposition,
                                   sizeof disposition))
        return {};
    return LastWindowsFailure();
}

std::uint32_t HostUsualFileMode() { return 0666; }

HostStatus HostGiveAttributes(int, const std::string&, std::uint32_t, const std::optional<HostOwnership>&) {
    return {};
}

HostStatus HostRenameOver(const std::string& from, const std::string& to) {
    const std::wstring source = WidePath(from), target = WidePath(to);
    // A reader of the target that does not share its deletion holds up
    // both: they are tried again until it lets go. The replacement is only
    // tried once the target could go, since each failed one may leave a
    // file of its own beside it.
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (RetriedWhileInUse([&] {
                return TargetCouldGo(target) &&
                       ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                                    REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                                    nullptr) != FALSE;
            }))
            return {};
        return LastWindowsFailure();
    }
    if (RetriedWhileInUse([&] {
            return MoveFileExW(source.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        }))
        return {};
    return LastWindowsFailure();
}

// Not waited for: what it leaves, such as a kept second name of a bulletin
// another program holds, the next run removes.
HostStatus HostRemove(const std::string& path) {
    return DeleteFileW(WidePath(path).c_str()) ? HostStatus() : LastWindowsFailure();
}

HostResult<std::int64_t> HostFileSize(const std::string& hostPath) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WidePath(hostPath).c_str(), GetFileExInfoStandard, &data))
        return LastWindowsFailure();
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                     data.nFileSizeLow);
}

}  // namespace dvbullet
