#pragma once
// The planet statistics: planet and Citadel counts in both bulletins, with
// a bar chart of the Citadel levels in the coloured one.
#include <cstdint>
#include <string>

#include "bulletin/bulletin_text.h"
#include "gamedata/game_totals.h"

namespace dvbullet {

// Writes the section from the totals to both bulletins.
void WritePlanetStatistics(const GameTotals& totals, Bulletins& out);

// citadels / planets as a whole percent, halves going up.
std::int16_t CitadelPercentage(std::int16_t citadels, std::int16_t planets);

// The count of the plain shields line: "%10ld", then grouped.
std::string PlainShieldsCount(std::int32_t shields);
// "<count> planetary shields are in use." of the coloured bulletin.
std::string ShieldsSentence(std::int32_t shields);
// The bottom edge of the coloured box with `sentence` centred in it.
std::string PlanetBoxBottomEdge(const std::string& sentence);

}  // namespace dvbullet
