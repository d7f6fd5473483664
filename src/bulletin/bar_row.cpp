/*
 * Turns a count or an amount into a fraction of its total, and the fraction into one row of
 * coloured text. The fraction is rounded to float before it is measured, so the bar and the
 * percentage both start from the rounded value.
 */
#include "bulletin/bar_row.h"

#include <algorithm>
#include <limits>

#include "bulletin/number_format.h"
#include "gamedata/extended.h"

namespace dvbullet {

float CountFraction(std::int32_t count, std::int32_t total) {
    return (Extended::FromInt(count) / Extended::FromInt(total)).ToFloat();
}

float AmountFraction(double amount, double total) {
    return (Extended::FromDouble(amount) / Extended::FromDouble(total)).ToFloat();
}

std::int16_t StoreInt16(std::int64_t value) {
    constexpr std::int64_t low = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::clamp(value, low, high));
}

BarRow MeasureBar(float fraction, int width) {
    const Extended stored = Extended::FromFloat(fraction);
    const Extended length = stored * Extended::FromInt(width);
    // 0.005 is the double nearest to it, a little above.
    const Extended percentage = (stored + Extended::FromDouble(0.005)) * Extended::FromInt(100);
    // Both are cut, not rounded: 0.996 at width 50 gives 49.8, so 49 blocks, while 1.001 times 100
    // gives 100%.
    return {StoreInt16(length.TruncateToInt()), StoreInt16(percentage.TruncateToInt())};
}

std::string BarText(std::int16_t length, int width) {
    // The width must not be negative, or the clamp has no valid range.
    const int blocks = std::clamp<int>(length, 0, width);
    return std::string(static_cast<std::size_t>(blocks), '\xB1') +  // ▒
           std::string(static_cast<std::size_t>(width - blocks), ' ');
}

std::string BarRowText(float fraction, int width) {
    const BarRow row = MeasureBar(fraction, width);
    return BarText(row.length, width) + "   (" + NumberText(row.percentage, 3) +
           "%)   \x1b[0;34;40m\xBA\r\n";  // ║
}

}  // namespace dvbullet
