/*
 * Carries paths and errors between the program and Win32. Paths go from code page 437 to UTF-16
 * before a call and come back through the matching table; the code of a failed call goes through
 * one table to an errno value, handed on in errno or in a HostStatus. GetLastError() is per-thread
 * state that a later Win32 call may overwrite, so whatever reads it must run straight after the
 * failure. Other functions open files with a retry, hand handles over to C run-time descriptors,
 * and ask for a file's identity or full path.
 */
#include "host/host_windows.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>

#include "host/clock.h"
#include "host/cp437.h"

namespace dvbullet {

namespace {

// Against kInUseLimit, 60000 ms, this allows at most about 600 further tries.
constexpr std::chrono::milliseconds kInUsePause{100};

// These are the same three codes that the table below turns into ETXTBSY; keep the two in step. A
// plain ERROR_ACCESS_DENIED is not among them and so fails at once, without a wait.
bool InUseElsewhere(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

struct ErrorName {
    DWORD code;
    int error;
};

// Those of the DOS run-time library where DOS had them, so the file error
// report says what it said: a missing drive is no missing file there.
constexpr ErrorName kErrorNames[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_INVALID_DRIVE, ENODEV},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, ETXTBSY},
    {ERROR_LOCK_VIOLATION, ETXTBSY},
    {ERROR_NETWORK_ACCESS_DENIED, EACCES},
    {ERROR_CANNOT_MAKE, EACCES},
    {ERROR_DELETE_PENDING, EACCES},
    {ERROR_PRIVILEGE_NOT_HELD, EACCES},
    {ERROR_UNABLE_TO_REMOVE_REPLACED, ETXTBSY},  // a file replaced while in use elsewhere
    {ERROR_UNABLE_TO_MOVE_REPLACEMENT, EACCES},
    {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, EACCES},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILE_TOO_LARGE, EFBIG},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_PIPE_BUSY, EBUSY},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_NOT_SUPPORTED, EOPNOTSUPP},
    {ERROR_INVALID_FUNCTION, EOPNOTSUPP},
    // DOS's critical errors: the prompt asks about these.
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_NOT_READY, ENXIO},
    {ERROR_NO_MEDIA_IN_DRIVE, ENXIO},
    {ERROR_WRONG_DISK, ENXIO},
    {ERROR_DEV_NOT_EXIST, ENXIO},
    {ERROR_BAD_UNIT, ENXIO},
    {ERROR_CRC, EIO},
    {ERROR_SEEK, EIO},
    {ERROR_SECTOR_NOT_FOUND, EIO},
    {ERROR_WRITE_FAULT, EIO},
    {ERROR_READ_FAULT, EIO},
    {ERROR_GEN_FAILURE, EIO},
    {ERROR_IO_DEVICE, EIO},
    {ERROR_UNEXP_NET_ERR, EIO},
    {ERROR_NETNAME_DELETED, EIO},
};

}  // namespace

std::wstring WideText(const std::string& text, UINT codePage) {
    // MultiByteToWideChar fails on a length of 0, so empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures. As the length is passed, no terminating null is counted, and
    // the string gets exactly the converted units.
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

// Paths through the code page's own table, the one every host uses: every
// character of it lies in the first plane, one UTF-16 unit each.
std::wstring WidePath(const std::string& path) {
    std::wstring wide;
    for (const char ch : path) {
        // Where char is signed, a byte from 0x80 up would be negative, pass the test below and
        // miss the table.
        const auto byte = static_cast<unsigned char>(ch);
        wide += static_cast<wchar_t>(byte < 0x80 ? char32_t{byte} : Cp437ToUnicode(byte));
    }
    return wide;
}

namespace {

// `lost` is only ever set, never cleared, so the caller must start it as false. Each UTF-16 unit
// adds one byte, so a surrogate pair takes two places.
std::string Narrow(const std::wstring& path, bool& lost) {
    std::string narrow;
    for (const wchar_t unit : path) {
        const int byte = unit < 0x80 ? static_cast<int>(unit) : UnicodeToCp437(static_cast<char32_t>(unit));
        lost = lost || byte < 0;
        narrow += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return narrow;
}

}  // namespace

std::string NarrowPath(const std::wstring& path) {
    bool lost = false;
    return Narrow(path, lost);
}

// Runs the very conversion NarrowPath uses, so the two cannot disagree.
bool NarrowPathLoses(const std::wstring& path) {
    bool lost = false;
    Narrow(path, lost);
    return lost;
}

// No code stands twice in the table, so the order of its rows does not matter.
int ErrnoOfWindowsError(DWORD code) {
    for (const ErrorName& name : kErrorNames)
        if (name.code == code) return name.error;
    return EINVAL;
}

// Windows says only that the path is not found where a file stands in a
// folder's place on the way: the nearest part of the path that is there
// tells which.
int ErrnoOfOpenFailure(const std::wstring& path, DWORD code) {
    if (code != ERROR_PATH_NOT_FOUND) return ErrnoOfWindowsError(code);
    std::wstring part = path;
    for (;;) {
        // With a file at C:\BBS\A.TXT, the path C:\BBS\A.TXT\X is cut to C:\BBS\A.TXT, which
        // exists and is no folder: ENOTDIR. If A.TXT is missing, the next cut finds the folder
        // C:\BBS, and the answer stays ENOENT.
        const std::size_t separator = part.find_last_of(L"\\/");
        if (separator == std::wstring::npos || separator == 0) break;
        part.resize(separator);
        const DWORD attributes = GetFileAttributesW(part.c_str());
        // Each round shortens `part` by at least its separator, so the loop ends. The query may
        // change GetLastError(), which does no harm because `code` was passed in.
        if (attributes == INVALID_FILE_ATTRIBUTES) continue;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
        break;
    }
    return ErrnoOfWindowsError(code);
}

long FailWithLastError() {
    errno = ErrnoOfWindowsError(GetLastError());
    return -1;
}

HostStatus LastWindowsFailure() { return HostFailure(ErrnoOfWindowsError(GetLastError())); }

HANDLE HandleOfDescriptor(int fd) {
    // The C run-time treats a negative descriptor as an invalid parameter, so it is not asked. For
    // a standard stream without a handle it answers -2, which is passed on as it is.
    if (fd < 0) return INVALID_HANDLE_VALUE;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C run-time keeps the handle as a number
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

HostResult<long> DescriptorOfHandle(HANDLE handle) {
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
    if (fd >= 0) return fd;
    // The caller gives the handle up on either outcome; without this it would leak on failure.
    CloseHandle(handle);
    return HostFailure(EMFILE);
}

bool IdentityOfHandle(HANDLE handle, FileIdentity& identity, DWORD& attributes) {
    BY_HANDLE_FILE_INFORMATION info{};
    // On failure both outputs keep their old values.
    if (!GetFileInformationByHandle(handle, &info)) return false;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // Halves 1 and 2 give 0x100000002.
    identity = FileIdentity{info.dwVolumeSerialNumber,
                            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    attributes = info.dwFileAttributes;
    return true;
}

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // The length leaves out the null when the path fits, but equals the buffer size when it
        // was cut, so only a smaller length proves the path whole. The buffer grows from 260 to
        // 520 and so on.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);  // cut short: room for a longer one
    }
}

std::wstring FullPath(const std::wstring& path) {
    return PathFromCall(
        [&](wchar_t* out, DWORD size) { return GetFullPathNameW(path.c_str(), size, out, nullptr); });
}

namespace {

// "\\?\C:\BBS" as "C:\BBS", "\\?\UNC\server\share" as "\\server\share".
std::wstring TypedForm(std::wstring path) {
    // Tested first, because this prefix also begins with the shorter one below. Position 7 is the
    // backslash after UNC; with the one added it makes the leading pair.
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\" + path.substr(7);
    if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
    return path;
}

}  // namespace

std::wstring FinalPathOf(HANDLE handle) {
    return TypedForm(PathFromCall(
        [&](wchar_t* out, DWORD size) { return GetFinalPathNameByHandleW(handle, out, size, 0); }));
}

bool RetriedWhileInUse(const std::function<bool()>& call) {
    Clock& clock = CurrentClock();
    // Set before the first try, so time spent inside `call` counts towards the limit too.
    const Clock::TimePoint deadline = clock.Now() + kInUseLimit;
    for (;;) {
        if (call()) return true;
        // Taken before the clock is used, which may change it.
        const DWORD failure = GetLastError();
        if (!InUseElsewhere(failure) || clock.Now() >= deadline) return false;
        clock.Pause(kInUsePause);
        // Puts back the code of the failed try, which the pause may have overwritten.
        SetLastError(failure);
    }
}

HANDLE CreateFileRetried(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                         DWORD flags) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    RetriedWhileInUse([&] {
        // Runs once per try, so `handle` ends as the last try left it. The null security
        // attributes keep child processes from inheriting it.
        handle = CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    return handle;
}

}  // namespace dvbullet
