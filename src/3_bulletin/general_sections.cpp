/*
 * Fixes the order of the planet, credit, fighter and closing parts, handing the same totals to the
 * first three.
 */
#include "3_bulletin/general_sections.h"

#include "3_bulletin/money_sections.h"
#include "3_bulletin/planet_section.h"

void WriteGeneralSections(GameTotals& totals, Bulletins& out) {
    WritePlanetStatistics(totals, out);
    WriteCreditsSection(totals, out);
    WriteFightersSection(totals, out);
    WriteClosingLines(out);
}
