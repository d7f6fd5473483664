#pragma once
// A clock for tests: time moves only by the pauses asked for.
#include <chrono>
#include <vector>

#include "host/clock.h"

using namespace dvbullet;

// A clock in use for the life of the object: time moves only by the pauses
// asked for, which it keeps; the date and time are as set.
class FakeClock : public Clock {
public:
    FakeClock() { UseClock(this); }
    ~FakeClock() override { UseClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    TimePoint Now() override { return now_; }
    void Pause(std::chrono::milliseconds length) override {
        pauses.push_back(length);
        now_ += length;
    }
    LocalDateTime LocalNow() override { return localNow; }

    std::vector<std::chrono::milliseconds> pauses;
    LocalDateTime localNow{1995, 3, 7, 14, 5, 9};

private:
    TimePoint now_{};
};
