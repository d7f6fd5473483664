#pragma once
// How a call to the host meets trouble: the fault seam of the tests, and
// DOS's critical errors (a device or share not ready, a write-protected
// medium), which the screen layer answers with its prompt.
#include <functional>
#include <string>

namespace dvbullet {

enum class CriticalChoice { Retry, Fail, Abort };
// Attributes: a new file given the mode and owner of the one it replaces.
enum class DosOperation { Open, Create, Read, Write, Rename, Attributes };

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

// Runs `call` (a result below 0 with errno set is a failure) through the
// fault seam, again after EINTR, and again while the critical-error handler
// answers Retry. Gives the call's last result, errno kept on a failure.
long DosHostCall(DosOperation operation, const std::string& hostPath, const std::function<long()>& call);

}  // namespace dvbullet
