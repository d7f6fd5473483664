#pragma once
// The first section of both bulletins: the dated title, the headings and one
// row per trader, ranked; it also totals the traders' money and fighters.
#include <string>

#include "bulletin/bulletin_clock.h"
#include "bulletin/bulletin_text.h"
#include "gamedata/game_files.h"
#include "gamedata/game_totals.h"
#include "gamedata/installation_probe.h"

namespace dvbullet {

// Where the traders come from: the open game files and the game's ship types.
struct TraderSource {
    const GameFiles& files;
    const ShipTypeTable& shipTypes;
};

// Reads the traders, writes the section (titled with `now`) to both
// bulletins, and adds credits, bank balances and fighters into `totals`.
void WriteTraderStatistics(const TraderSource& source, const LocalDateTime& now, Bulletins& out,
                           GameTotals& totals);

// "Drevik Trader Statistics : <date> <time>".
std::string TraderTitle(const LocalDateTime& reading);
// Blanks before the title, so that it stands centred on 74 columns.
int TraderTitleIndent(const std::string& title);

}  // namespace dvbullet
