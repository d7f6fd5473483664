#include "bulletin/general_sections.h"

#include "bulletin/money_sections.h"
#include "bulletin/planet_section.h"

void WriteGeneralSections() {
    WritePlanetStatistics();
    WriteCreditsSection();
    WriteFightersSection();
    WriteClosingLines();
}
