#pragma once
// The credits and fighters sections and the closing lines of both bulletins.
#include "bulletin/bulletin_text.h"
#include "gamedata/game_totals.h"

namespace dvbullet {

// Sets totals.creditsTotal and writes the credits section.
void WriteCreditsSection(GameTotals& totals, Bulletins& out);
// Sets totals.fightersTotal and writes the fighters section.
void WriteFightersSection(GameTotals& totals, Bulletins& out);
void WriteClosingLines(Bulletins& out);

}  // namespace dvbullet
