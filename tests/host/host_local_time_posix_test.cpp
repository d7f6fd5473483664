#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "host/local_time.h"

using namespace dvbullet;

namespace {

// The host's conversion in a time zone of the test's choosing, given back
// as it was afterwards.
class HostLocalTimeIn : public ::testing::Test {
protected:
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_ =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

struct Moment {
    const char* zone;
    std::int64_t seconds;
    LocalDateTime local;
};

// The last second a 32-bit time_t holds, the first it cannot, and moments
// far past it: a 32-bit count wraps to 1901 or keeps only the low bits.
TEST_F(HostLocalTimeIn, MomentsAfter2038KeepTheirDate) {
    const Moment moments[] = {
        {"UTC0", 2147483647, {2038, 1, 19, 3, 14, 7}},
        {"UTC0", 2147483648, {2038, 1, 19, 3, 14, 8}},
        {"UTC0", 4107542399, {2100, 2, 28, 23, 59, 59}},
        {"UTC0", 4107542400, {2100, 3, 1, 0, 0, 0}},  // 2100 has no 29 February
        {"UTC0", 253402300799, {9999, 12, 31, 23, 59, 59}},
        {"EST5", 2147483648, {2038, 1, 18, 22, 14, 8}},
        {"EST5", 4107542400, {2100, 2, 28, 19, 0, 0}},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(std::string(m.zone) + " " + std::to_string(m.seconds));
        UseZone(m.zone);
        const LocalDateTime got = HostLocalTime(m.seconds);
        EXPECT_EQ(got.year, m.local.year);
        EXPECT_EQ(got.month, m.local.month);
        EXPECT_EQ(got.day, m.local.day);
        EXPECT_EQ(got.hour, m.local.hour);
        EXPECT_EQ(got.minute, m.local.minute);
        EXPECT_EQ(got.second, m.local.second);
    }
}

}  // namespace
