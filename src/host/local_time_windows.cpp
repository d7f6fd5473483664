#include "host/local_time.h"

#include <windows.h>

LocalDateTime HostLocalNow() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}
