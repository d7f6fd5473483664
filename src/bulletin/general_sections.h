#pragma once
// Everything of both bulletins after the trader table: planet statistics,
// credits, fighters and the closing lines. Fills in the two totals.
#include "bulletin/bulletin_text.h"
#include "gamedata/game_totals.h"

namespace dvbullet {

void WriteGeneralSections(GameTotals& totals, Bulletins& out);

}  // namespace dvbullet
