/*
 * Reads the date and time from a replaceable clock and turns a reading into the title's two texts.
 * Setter and reader share one stored function, and while it is empty the reads fall through to the
 * machine's clock.
 */
#include "3_bulletin/bulletin_clock.h"

#include <cstdio>
#include <ctime>

namespace {

// Kept inside the function, the static is built on first call, so use during another file's
// start-up finds it ready.
std::function<BulletinClockReading()>& Clock() {
    static std::function<BulletinClockReading()> clock;
    return clock;
}

}  // namespace

BulletinClockReading ReadLocalClock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void SetBulletinClock(std::function<BulletinClockReading()> clock) { Clock() = std::move(clock); }

BulletinClockReading ReadBulletinClock() { return Clock() ? Clock()() : ReadLocalClock(); }

std::string BulletinDateText(const BulletinClockReading& reading) {
    char text[40];
    // Each part has at least two digits: 5 March 2024 gives "03/05/36", since 2024 + 12 - 2000 is
    // 36.
    std::snprintf(text, sizeof text, "%2.2d/%2.2d/%2.2d", reading.month, reading.day,
                  reading.year + 12 - 2000);
    return text;
}

std::string BulletinTimeText(const BulletinClockReading& reading) {
    int hour = reading.hour;
    const char* half = "AM";
    if (hour > 12) {
        hour -= 12;
        half = "PM";
    }
    char text[48];
    std::snprintf(text, sizeof text, "%2.2d:%2.2d:%2.2d %s", hour, reading.minute, reading.second, half);
    return text;
}
