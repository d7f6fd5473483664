#pragma once
// The date and time of the bulletin's title, as the bulletins print them.
#include <string>

#include "host/clock.h"

namespace dvbullet {

// "MM/DD/YY", where YY is the year plus 12 less 2000, as the bulletins have
// always printed it.
std::string BulletinDateText(const LocalDateTime& reading);
// "HH:MM:SS AM" or "PM"; only hours above 12 count as afternoon.
std::string BulletinTimeText(const LocalDateTime& reading);

}  // namespace dvbullet
