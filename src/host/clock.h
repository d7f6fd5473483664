#pragma once
// Time as the program meets it: the moment (for time-outs), pauses, and the
// local date and time (for the bulletin's title). Everything that waits,
// times out or reads the date goes through the run's one clock, so a test
// can put a clock of its own in and see every pause that was asked for.
#include <chrono>

namespace dvbullet {

struct LocalDateTime {
    int year = 0;   // four digits
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    // A moment on a clock that never goes back.
    virtual TimePoint Now() = 0;
    virtual void Pause(std::chrono::milliseconds length) = 0;
    virtual LocalDateTime LocalNow() = 0;
};

// The run's clock: the machine's own, unless another is in use.
Clock& CurrentClock();
// Puts `clock` in use (it must outlive its use); null gives the machine's back.
void UseClock(Clock* clock);

// Milliseconds from now until `deadline`, 0 when it has passed.
long MillisecondsUntil(Clock& clock, Clock::TimePoint deadline);

}  // namespace dvbullet
