#include "host/local_time.h"

#include <ctime>

namespace dvbullet {

// A 32-bit time_t runs out at 2038-01-19 03:14:07 UTC; 32-bit hosts are
// built with _TIME_BITS=64 so that the bulletin's date stays right after it.
static_assert(sizeof(std::time_t) >= 8, "a 32-bit time_t: build with -D_TIME_BITS=64 -D_FILE_OFFSET_BITS=64");

LocalDateTime HostLocalTime(std::int64_t secondsSince1970) {
    const std::time_t moment = secondsSince1970;
    std::tm local{};
    localtime_r(&moment, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

LocalDateTime HostLocalNow() { return HostLocalTime(std::time(nullptr)); }

}  // namespace dvbullet
