#include <cerrno>

#include "bulletin/bulletin_file_state.h"
#include "host/host_call.h"
#include "host/host_windows.h"

namespace dvbullet {

// On Windows the new bulletin is a file beside the target whose deletion is
// pending from the moment it is made: should the program end before the
// bulletin is complete, however it ends, Windows removes it as its last
// handle closes. Once complete it is given its name for good (the pending
// deletion called off), closed, and put in the target's place by
// ReplaceFileW, which keeps the target's attributes and permissions, or by
// MoveFileExW where there was no target.
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The descriptor over `handle`, or -1 with errno set from the failed call.
long DescriptorOrFailure(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? FailWithLastError() : DescriptorOfHandle(handle);
}

bool SetPendingDeletion(int fd, bool pending) {
    FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(pending)};
    return SetFileInformationByHandle(HandleOfDescriptor(fd), FileDispositionInfo, &disposition,
                                      sizeof disposition) != FALSE;
}

}  // namespace

// A device or a pipe: never renamed over. A pipe without a server fails at
// once: Windows never waits for one here.
HostStatus BulletinFile::State::OpenInPlace() {
    const std::wstring path = WidePath(target.hostPath);
    fd = static_cast<int>(DosHostCall(DosOperation::Open, target.hostPath, [&] {
        return DescriptorOrFailure(
            CreateFileRetried(path, GENERIC_WRITE, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    }));
    if (fd < 0) return HostFailureFromErrno();
    inPlace = true;
    return {};
}

// Whether this account may write the existing target, asked before anything
// is written: the replacement would be refused at the end otherwise.
int RefusalOfPlacing(const BulletinTarget& target) {
    if (!target.exists) return 0;
    const HANDLE handle = CreateFileRetried(WidePath(target.hostPath), GENERIC_WRITE, kShareAll,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) return ErrnoOfWindowsError(GetLastError());
    CloseHandle(handle);
    return 0;
}

HostStatus BulletinFile::State::OpenNew() {
    HostResult<std::string> made = MakeUnfinishedName(target, [&](const std::string& name) {
        const std::string hostPath = PathIn(*target.folder, name);
        const std::wstring path = WidePath(hostPath);
        fd = static_cast<int>(DosHostCall(DosOperation::Create, hostPath, [&] {
            return DescriptorOrFailure(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                                                   FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        }));
        return static_cast<long>(fd);
    });
    if (!made) return made.status();
    newName = std::move(*made);
    // Where the file system cannot do that, it stays a named file that the
    // end handlers and the next run remove.
    unnamed = SetPendingDeletion(fd, true);
    return {};
}

// The name it has had from the start is the one it keeps.
// NOLINTNEXTLINE(readability-make-member-function-const): the POSIX form names it
HostStatus BulletinFile::State::GiveName() {
    if (SetPendingDeletion(fd, false)) return {};
    return HostFailure(ErrnoOfWindowsError(GetLastError()));
}

}  // namespace dvbullet
