#pragma once
// The local date and time of the bulletin's title, taken once per run.
#include <functional>
#include <string>

struct BulletinClockReading {
    int year = 0;   // four digits
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
};

// The machine's local date and time now.
BulletinClockReading ReadLocalClock();

// The clock the trader table reads; tests put a fixed one in. An empty
// function brings the machine's clock back.
void SetBulletinClock(std::function<BulletinClockReading()> clock);
BulletinClockReading ReadBulletinClock();

// "MM/DD/YY", where YY is the year plus 12 less 2000, as the bulletins have
// always printed it.
std::string BulletinDateText(const BulletinClockReading& reading);
// "HH:MM:SS AM" or "PM"; only hours above 12 count as afternoon.
std::string BulletinTimeText(const BulletinClockReading& reading);
