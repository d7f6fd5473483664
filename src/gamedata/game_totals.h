#pragma once
#include <array>
#include <cstdint>

namespace dvbullet {

// The run's statistics, cleared by the probe and filled by the passes.
struct GameTotals {
    std::int16_t planetCount = 0;
    std::int16_t citadelPlanetCount = 0;
    std::array<std::int16_t, 5> citadelLevelCount{};
    std::int32_t shieldsInUse = 0;
    double creditsInCitadels = 0;
    double creditsOnShips = 0;
    double creditsInBank = 0;
    double creditsTotal = 0;
    std::int32_t fightersInSectors = 0;
    std::int32_t fightersOnPlanets = 0;
    std::int32_t fightersOnShips = 0;
    std::int32_t fightersTotal = 0;
};

// A running sum of money: added in extended precision, stored as a double.
double AddExtended(double sum, double amount);

// A running 32-bit sum: wraps around on overflow as the game's 32-bit
// arithmetic does. Add 16-bit file values sign-extended.
std::int32_t AddWrapped(std::int32_t sum, std::int32_t value);

}  // namespace dvbullet
