#include "bulletin/general_sections.h"

#include "bulletin/money_sections.h"
#include "bulletin/planet_section.h"

void WriteGeneralSections(GameTotals& totals, Bulletins& out) {
    WritePlanetStatistics(totals, out);
    WriteCreditsSection(totals, out);
    WriteFightersSection(totals, out);
    WriteClosingLines(out);
}
