// dvfixedclock: runs dvbullet with the bulletin clock held at a given local
// date and time, so that the same game gives the same bulletins, title and
// all, on every host and in every run, and two hosts' bulletins can be
// compared whole:
//   dvfixedclock "YYYY-MM-DD HH:MM:SS" PROGRAM-PATH [KEYWORD...]
// PROGRAM-PATH is the path the program takes as its own: the configuration
// is read beside it. For tests and comparisons only; it is not installed.
#include <cstdio>

#include "host/clock.h"
#include "screen/program_end.h"
#include "shell/dispatch.h"

using namespace dvbullet;

namespace {

// The machine's clock for every pause and time-out, the given moment for
// the date and time.
class FixedDateClock : public Clock {
public:
    explicit FixedDateClock(const LocalDateTime& reading) : reading_(reading) {}
    TimePoint Now() override { return machine_.Now(); }
    void Pause(std::chrono::milliseconds length) override { machine_.Pause(length); }
    LocalDateTime LocalNow() override { return reading_; }

private:
    Clock& machine_ = CurrentClock();
    LocalDateTime reading_;
};

bool ParseReading(const char* text, LocalDateTime& reading) {
    int length = 0;
    const int fields = std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%n", &reading.year, &reading.month,
                                   &reading.day, &reading.hour, &reading.minute, &reading.second, &length);
    return fields == 6 && text[length] == '\0' && reading.year >= 1000 && reading.month >= 1 &&
           reading.month <= 12 && reading.day >= 1 && reading.day <= 31 && reading.hour >= 0 &&
           reading.hour <= 23 && reading.minute >= 0 && reading.minute <= 59 && reading.second >= 0 &&
           reading.second <= 59;
}

}  // namespace

int main(int argc, char** argv) {
    LocalDateTime reading;
    if (argc < 3 || !ParseReading(argv[1], reading)) {
        std::fprintf(stderr, "Usage: dvfixedclock \"YYYY-MM-DD HH:MM:SS\" PROGRAM-PATH [KEYWORD...]\n");
        return 2;
    }
    static FixedDateClock clock(reading);
    UseClock(&clock);
    ProgramExit(RunProgram(argc - 2, argv + 2));
}
