#pragma once
// What the Windows forms of the host calls share. Host paths on Windows are
// DOS paths in code page 437, as the configuration holds them, turned into
// UTF-16 only for the call; the host's errors are told by their errno
// names, so that the file error report and the critical-error prompt read
// them as on every host.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

#include "host/file_identity.h"
#include "host/host_file.h"
#include "host/host_result.h"

namespace dvbullet {

// `path` (code page 437) as the Win32 calls take it.
std::wstring WidePath(const std::string& path);
// `text` in the code page `codePage` (the C run-time's arguments come in the
// ANSI code page, CP_ACP) as UTF-16.
std::wstring WideText(const std::string& text, UINT codePage);
// A path the host gave back, in code page 437; characters the code page
// lacks become '?'.
std::string NarrowPath(const std::wstring& path);
// True when NarrowPath would lose a character of `path`.
bool NarrowPathLoses(const std::wstring& path);

// The errno name of a Win32 error code: a missing file or folder ENOENT, a
// denied access EACCES, a file another program holds open without sharing
// it (a sharing or lock violation) ETXTBSY, a drive not ready
// ENXIO, a write-protected medium EROFS, a failed transfer EIO, and so on;
// EINVAL for what has no closer name.
int ErrnoOfWindowsError(DWORD code);
// The errno name of the failure `code` to open or look at `path`: as
// ErrnoOfWindowsError has it, but ENOTDIR where a file stands in the place
// of a folder on the way, as a POSIX host says.
int ErrnoOfOpenFailure(const std::wstring& path, DWORD code);
// Sets errno from GetLastError() and gives -1, for a failed call.
long FailWithLastError();
// The failure GetLastError() names, for a failed call.
HostStatus LastWindowsFailure();

// How long a file that another program holds open without sharing it (a BBS
// node showing the bulletin) is waited for before the call fails: as long
// as a run waits for another run's folder.
constexpr std::chrono::milliseconds kInUseLimit{60000};
// Runs `call` (true when its Win32 call succeeded) again, pausing on the
// run's clock, while it fails because another program holds the file, for
// at most kInUseLimit. Gives its last answer, GetLastError() as it left it.
bool RetriedWhileInUse(const std::function<bool()>& call);
// CreateFileW so retried; INVALID_HANDLE_VALUE, GetLastError() set, on a failure.
HANDLE CreateFileRetried(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags);

// The Win32 handle under a C run-time descriptor, INVALID_HANDLE_VALUE when
// it names none.
HANDLE HandleOfDescriptor(int fd);
// A C run-time descriptor over `handle`, which it then owns, in binary mode;
// EMFILE (and the handle closed) when none can be had.
HostResult<long> DescriptorOfHandle(HANDLE handle);

// The identity and the attributes of the file an open handle names; false
// for what has none (a device, a pipe).
bool IdentityOfHandle(HANDLE handle, FileIdentity& identity, DWORD& attributes);

// SetProcessMitigationPolicy's form, and the redirection guard asked of
// `setPolicy` (the system's, or a test's stand-in): true when it was given.
using MitigationPolicySetter = BOOL(WINAPI*)(PROCESS_MITIGATION_POLICY, PVOID, SIZE_T);
bool EnforceRedirectionTrust(MitigationPolicySetter setPolicy);

// The executable's own path as Windows started it; empty when unknown.
std::wstring ExecutablePath();

// The path a Win32 call writes into a buffer of `size` characters, given as
// `call(buffer, size)`: the length written, the size needed when the buffer
// is too small, 0 on a failure (then an empty path), as GetFullPathNameW,
// GetShortPathNameW and GetFinalPathNameByHandleW answer.
template <typename Call>
std::wstring PathFromCall(Call call) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = call(path.data(), static_cast<DWORD>(path.size()));
    if (length >= path.size()) {
        path.resize(length);
        length = call(path.data(), length);
    }
    path.resize(length < path.size() ? length : 0);
    return path;
}

// `path` made absolute against the current folder, "." and ".." taken out;
// empty when it cannot be.
std::wstring FullPath(const std::wstring& path);

// The path of the file an open handle names, links followed, in the form
// it is typed in ("C:\BBS", "\\server\share"); empty when it has none (a
// device).
std::wstring FinalPathOf(HANDLE handle);

// The path forms of the host file calls, which the folder calls
// (host_folder_windows.cpp) go through: a folder on Windows is its path.
// Opens `hostPath` for reading, or for reading and writing; never waits for
// the other end of a pipe.
HostResult<long> HostOpen(const std::string& hostPath, DosAccess access, HostCreation creation);
// `from` renamed over `to`, which may exist; the file it replaces keeps its
// attributes and permissions.
HostStatus HostRenameOver(const std::string& from, const std::string& to);
HostStatus HostRemove(const std::string& path);

// The path of the file Windows opens through the links from `hostPath`; one
// not there yet keeps the path as written. The error when it cannot be
// looked at.
HostResult<std::string> FollowSymbolicLinks(const std::string& hostPath);

}  // namespace dvbullet
