#pragma once
// How a call to the host meets trouble: the fault seam of the tests, and
// DOS's critical errors (a device or share not ready, a write-protected
// medium), which the screen layer answers with its prompt.
#include <functional>
#include <string>

#include "host/host_result.h"

namespace dvbullet {

enum class CriticalChoice { Retry, Fail, Abort };
// Attributes: a new file given the mode and owner of the one it replaces;
// Link: a second name for a file; Remove: a name taken away.
enum class DosOperation { Open, Create, Read, Write, Rename, Attributes, Link, Remove };

// What DOS would have called a critical error.
bool IsCriticalError(int error);

// Asked when a call meets a critical error; the screen layer installs the
// prompt. Without a handler every critical error fails the call.
using CriticalErrorHandler = CriticalChoice (*)(DosOperation operation, int error);
void SetCriticalErrorHandler(CriticalErrorHandler handler);

// Test seam: a hook that can make any call fail with an error of its choice
// before it reaches the host (return 0 to let the call through). An open is
// named by the DOS path it resolves, every other call by its host path.
using DosFaultInjector = int (*)(DosOperation operation, const std::string& hostPath);
void SetDosFaultInjector(DosFaultInjector injector);

namespace host_call_detail {
// DosHostCall's loop, for an attempt of any kind.
HostStatus RunAttempts(DosOperation operation, const std::string& hostPath,
                       const std::function<HostStatus()>& attempt);
}  // namespace host_call_detail

// Runs `call` (giving a HostStatus, or a HostResult such as a descriptor)
// through the fault seam, again after EINTR, and again while the
// critical-error handler answers Retry: its last outcome, or the failure
// the seam injected in its place.
template <typename Call>
auto DosHostCall(DosOperation operation, const std::string& hostPath, const Call& call) -> decltype(call()) {
    decltype(call()) result = HostFailure(EIO);
    HostStatus status = host_call_detail::RunAttempts(operation, hostPath, [&] {
        result = call();
        return StatusOf(result);
    });
    if (!status) return status;
    return result;
}

}  // namespace dvbullet
