/*
 * Calls the section writers in the order their text appears, once the trader, planet and sector
 * totals are gathered.
 */
#include "bulletin/general_sections.h"

#include "bulletin/money_sections.h"
#include "bulletin/planet_section.h"

namespace dvbullet {

void WriteGeneralSections(GameTotals& totals, Bulletins& out) {
    WritePlanetStatistics(totals, out);
    WriteCreditsSection(totals, out);
    WriteFightersSection(totals, out);
    WriteClosingLines(out);
}

}  // namespace dvbullet
