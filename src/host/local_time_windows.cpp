/*
 * Reads the local clock in one call, so the fields belong to one moment.
 */
#include "host/local_time.h"

#include <windows.h>

namespace dvbullet {

LocalDateTime HostLocalNow() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

}  // namespace dvbullet
