#include "host/process_start.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>

#include "host/host_windows.h"

namespace dvbullet {

namespace {

bool NamesNothing(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return true;
    // The C run-time's mark of a standard stream with no handle at all.
    if (reinterpret_cast<std::intptr_t>(handle) == -2) return true;
    return GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() == ERROR_INVALID_HANDLE;
}

}  // namespace

// A program started without a console or with its standard handles closed
// has C run-time descriptors 0 to 2 that name nothing; the null device takes
// their place, so no file opened later gets their numbers.
void SecureStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (!NamesNothing(HandleOfDescriptor(fd))) continue;
        const int opened = _open("NUL", _O_RDWR | _O_BINARY);
        if (opened >= 0 && opened != fd) {
            _dup2(opened, fd);
            _close(opened);
        }
    }
}

// No signal ends a write on Windows: a reader gone fails it with EPIPE. What
// Windows would do instead is ask about a drive that is not ready in a
// message box of its own; the program's own critical-error prompt asks
// instead (or, without a console, the call fails).
void IgnoreWriteSignals() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

bool EnforceRedirectionTrust(MitigationPolicySetter setPolicy) {
    if (setPolicy == nullptr) return false;
    PROCESS_MITIGATION_REDIRECTION_TRUST_POLICY policy{};
    policy.EnforceRedirectionTrust = 1;
    return setPolicy(ProcessRedirectionTrustPolicy, &policy, sizeof policy) != FALSE;
}

// Looked up, not linked: a system before Windows 8 has no such call, and
// one before Windows 10 22H2 refuses the policy; either way the run goes on.
void GuardAgainstPlantedRedirections() {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return;
    const auto setPolicy = reinterpret_cast<MitigationPolicySetter>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetProcessMitigationPolicy")));
    (void)EnforceRedirectionTrust(setPolicy);
}

}  // namespace dvbullet
