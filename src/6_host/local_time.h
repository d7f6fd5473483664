#pragma once
// The host's own reading of the local date and time, for the machine clock.
#include "6_host/clock.h"

LocalDateTime HostLocalNow();
