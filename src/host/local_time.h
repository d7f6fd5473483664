#pragma once
// The host's own reading of the local date and time, for the machine clock.
#include <cstdint>

#include "host/clock.h"

namespace dvbullet {

LocalDateTime HostLocalNow();

#ifndef _WIN32
// The host's own conversion of a moment, in seconds since 1970-01-01 UTC, to
// the local date and time: what HostLocalNow reads the clock through.
LocalDateTime HostLocalTime(std::int64_t secondsSince1970);
#endif

}  // namespace dvbullet
