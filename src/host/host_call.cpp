/*
 * Runs one host operation as a loop of attempts around two process-wide hooks, a fault injector
 * and a critical-error handler. The injector is asked first on every round; only when it gives 0
 * is the attempt made. A failure then goes to the handler if it counts as critical, and Retry
 * starts another round.
 */
#include "host/host_call.h"

#include <cerrno>

namespace dvbullet {

namespace {

CriticalErrorHandler criticalHandler = nullptr;
DosFaultInjector faultInjector = nullptr;

bool RetryAfterCriticalError(DosOperation operation, int error) {
    return IsCriticalError(error) && criticalHandler &&
           criticalHandler(operation, error) == CriticalChoice::Retry;
}

}  // namespace

bool IsCriticalError(int error) {
#ifdef ENOMEDIUM  // a host that tells a drive without a medium apart (Windows says "not ready": ENXIO)
    if (error == ENOMEDIUM) return true;
#endif
    return error == EIO || error == ENXIO || error == EROFS;
}

void SetCriticalErrorHandler(CriticalErrorHandler handler) { criticalHandler = handler; }
void SetDosFaultInjector(DosFaultInjector injector) { faultInjector = injector; }

HostStatus host_call_detail::RunAttempts(DosOperation operation, const std::string& hostPath,
                                         const std::function<HostStatus()>& attempt) {
    for (;;) {
        const int injected = faultInjector ? faultInjector(operation, hostPath) : 0;
        HostStatus status = injected != 0 ? HostFailure(injected) : attempt();
        while (injected == 0 && status.error() == EINTR) status = attempt();
        if (status || !RetryAfterCriticalError(operation, status.error())) return status;
    }
}

}  // namespace dvbullet
