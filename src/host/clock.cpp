/*
 * Holds the one clock the program reads, the machine's own until UseClock points to another. The
 * pointer does not own its clock.
 */
#include "host/clock.h"

#include <thread>

#include "host/local_time.h"

namespace dvbullet {

namespace {

class MachineClock : public Clock {
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void Pause(std::chrono::milliseconds length) override { std::this_thread::sleep_for(length); }
    LocalDateTime LocalNow() override { return HostLocalNow(); }
};

MachineClock machineClock;
Clock* clockInUse = &machineClock;

}  // namespace

Clock& CurrentClock() { return *clockInUse; }

void UseClock(Clock* clock) { clockInUse = clock ? clock : &machineClock; }

long MillisecondsUntil(Clock& clock, Clock::TimePoint deadline) {
    // The cast drops fractions: with 0.9 ms left the result is already 0.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.Now()).count();
    return left < 0 ? 0 : static_cast<long>(left);
}

}  // namespace dvbullet
