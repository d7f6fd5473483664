// clang-format off
#include <windows.h>
#include <sddl.h>  // needs windows.h before it
// clang-format on

#include "host/folder_lock.h"

#include <cstdio>

namespace dvbullet {

// A folder cannot be locked on Windows, so the lock is a mutex named after
// the folder's identity, in the namespace every session shares: the Task
// Scheduler's runs and the sysop's own meet there, whichever account they
// run as (anyone may wait for it and let go of it, as anyone who may read
// a folder may lock it on other hosts). Windows lets go of it when its
// holder ends, also when killed. It covers the runs on one machine; runs on
// two machines sharing a folder over the network do not see each other's.
// The thread that holds it may take it again: one run never waits for
// itself.
namespace {

// Everyone may wait for the mutex and let go of it; nothing more.
constexpr wchar_t kEveryoneMayWait[] = L"D:(A;;0x00100001;;;WD)";

std::wstring MutexName(const FileIdentity& identity) {
    wchar_t name[64];
    std::swprintf(name, sizeof name / sizeof name[0], L"Global\\dvbullet-folder-%llx-%llx",
                  static_cast<unsigned long long>(identity.device),
                  static_cast<unsigned long long>(identity.inode));
    return name;
}

// The mutex a lock is the number of.
HANDLE MutexOf(FolderLock lock) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a Win32 handle kept as a number
    return reinterpret_cast<HANDLE>(lock);
}

}  // namespace

FolderLock OpenFolderLock(const HostFolder&, const FileIdentity& identity) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kEveryoneMayWait, SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return kNoFolderLock;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const std::wstring name = MutexName(identity);
    HANDLE mutex = CreateMutexW(&attributes, FALSE, name.c_str());
    LocalFree(descriptor);
    // Made by another run: open it for what the lock needs.
    if (!mutex && GetLastError() == ERROR_ACCESS_DENIED)
        mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str());
    return mutex ? reinterpret_cast<FolderLock>(mutex) : kNoFolderLock;
}

LockAttempt TryFolderLock(FolderLock lock) {
    switch (WaitForSingleObject(MutexOf(lock), 0)) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED: return LockAttempt::Taken;  // its last holder ended without letting go
        case WAIT_TIMEOUT: return LockAttempt::Busy;
        default: return LockAttempt::Impossible;
    }
}

void CloseFolderLock(FolderLock lock) {
    const HANDLE mutex = MutexOf(lock);
    ReleaseMutex(mutex);  // fails, harmlessly, when it was never taken
    CloseHandle(mutex);
}

}  // namespace dvbullet
