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

long DosHostCall(DosOperation operation, const std::string& hostPath, const std::function<long()>& call) {
    for (;;) {
        const int injected = faultInjector ? faultInjector(operation, hostPath) : 0;
        long result = -1;
        if (injected != 0) {
            errno = injected;
        } else {
            do {
                result = call();
            } while (result < 0 && errno == EINTR);
        }
        if (result >= 0) return result;
        const int error = errno;
        if (!RetryAfterCriticalError(operation, error)) {
            errno = error;
            return result;
        }
    }
}

}  // namespace dvbullet
