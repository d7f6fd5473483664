#pragma once
// The credits and fighters sections and the closing lines of both bulletins.

// Sets gameTotals.creditsTotal and writes the credits section.
void WriteCreditsSection();
// Sets gameTotals.fightersTotal and writes the fighters section.
void WriteFightersSection();
void WriteClosingLines();
