#pragma once
// The bar-chart rows of the coloured bulletin: a fraction of a total, shown
// as a bar of blocks and a whole percentage.
#include <cstdint>
#include <string>

namespace dvbullet {

constexpr int kPlanetBarWidth = 50;
constexpr int kMoneyBarWidth = 28;  // credits and fighters

struct BarRow {
    std::int16_t length = 0;  // blocks
    std::int16_t percentage = 0;
};

// count / total and amount / total, in extended precision, stored as float.
float CountFraction(std::int32_t count, std::int32_t total);
float AmountFraction(double amount, double total);

// Fraction times the width, and (fraction + 0.005) times 100, truncated.
BarRow MeasureBar(float fraction, int width);

// The bar, exactly `width` characters: blocks, then blanks. A fraction
// outside 0 to 1 gives no blocks or a full bar, never a longer one.
std::string BarText(std::int16_t length, int width);

// The bar, then "   (nnn%)   " and the blue right border with its line end.
std::string BarRowText(float fraction, int width);

// A 16-bit figure of a value that fits; the nearest end of the range
// otherwise.
std::int16_t StoreInt16(std::int64_t value);

}  // namespace dvbullet
