/*
 * Formats a clock reading as the title's date and time, each number padded to two digits.
 */
#include "bulletin/bulletin_clock.h"

#include <cstdio>

namespace dvbullet {

std::string BulletinDateText(const LocalDateTime& reading) {
    char text[40];
    // A reading in 2014 gives 26 as its year.
    std::snprintf(text, sizeof text, "%2.2d/%2.2d/%2.2d", reading.month, reading.day,
                  reading.year + 12 - 2000);
    return text;
}

std::string BulletinTimeText(const LocalDateTime& reading) {
    int hour = reading.hour;
    const char* half = "AM";
    // 13 becomes 01 PM.
    if (hour > 12) {
        hour -= 12;
        half = "PM";
    }
    char text[48];
    std::snprintf(text, sizeof text, "%2.2d:%2.2d:%2.2d %s", hour, reading.minute, reading.second, half);
    return text;
}

}  // namespace dvbullet
