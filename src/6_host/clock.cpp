/*
 * Supplies time and pauses through a replaceable clock. Deadlines run on steady time, which
 * changes to the system's date do not move, while LocalNow reads the calendar time.
 */
#include "6_host/clock.h"

#include <ctime>
#include <thread>

namespace {

class MachineClock : public Clock {
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void Pause(std::chrono::milliseconds length) override { std::this_thread::sleep_for(length); }
    LocalDateTime LocalNow() override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
    }
};

MachineClock machineClock;
Clock* clockInUse = &machineClock;

}  // namespace

Clock& CurrentClock() { return *clockInUse; }

// Only the pointer is kept, so the clock must outlive its use; null brings the machine's clock
// back.
void UseClock(Clock* clock) { clockInUse = clock ? clock : &machineClock; }

long MillisecondsUntil(Clock& clock, Clock::TimePoint deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.Now()).count();
    // A deadline already passed gives 0, never a negative wait.
    return left < 0 ? 0 : static_cast<long>(left);
}
