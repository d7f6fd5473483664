#include "bulletin/money_sections.h"

#include <cstdint>
#include <string>

#include "bulletin/bar_row.h"
#include "bulletin/bulletin_stream.h"
#include "bulletin/section_format.h"
#include "gamedata/extended.h"
#include "gamedata/game_totals.h"

namespace {

std::string BoxTop(const char* title, int runLength) {
    // ╔═══╡ title ╞═...═╗
    std::string top = "\x1b[0;34;40m\xC9\xCD\xCD\xCD\xB5 \x1b[1;36m";
    top += title;
    top += "\x1b[0;34;40m \xC6";
    top += std::string(static_cast<std::size_t>(runLength), '\xCD');
    return top + "\xBB\r\n";
}

std::string BoxBottom() {
    return "\x1b[0;34;40m\xC8" + std::string(75, '\xCD') + "\xBC\r\n";  // ╚═...═╝
}

// One coloured bar row: the label with its number, then bar and percentage.
void WriteRow(const char* label, const std::string& number, float fraction) {
    ansiBulletin.Write(FormatSectionText("\x1b[0;34;40m\xBA  \x1b[32;1;40m%s%s  ", label, number.c_str()));
    ansiBulletin.Write(BarRowText(fraction, kMoneyBarWidth));
}

void WriteCreditRow(const char* label, double amount) {
    WriteRow(label, FormatAmount(amount, 0, 18), AmountFraction(amount, gameTotals.creditsTotal));
}

void WriteFighterRow(const char* label, std::int32_t count) {
    WriteRow(label, FormatCount(count, 0, 18), CountFraction(count, gameTotals.fightersTotal));
}

std::int32_t FighterSum(std::int32_t a, std::int32_t b) {
    // A 32-bit sum that wraps instead of overflowing.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void WriteCreditsSection() {
    GameTotals& t = gameTotals;
    const Extended total = (Extended::FromDouble(t.creditsInBank) + Extended::FromDouble(t.creditsOnShips)) +
                           Extended::FromDouble(t.creditsInCitadels);
    t.creditsTotal = total.ToDouble();
    if (t.creditsTotal == 0) {
        ansiBulletin.Write(
            "\x1b[0;31;1;40m  There is no money in the bank, on ships, or in Citadels.\r\n\r\n");
        asciiBulletin.Write("   There is no money in the bank, on ships, or in Citadels.\n\n");
        return;
    }
    ansiBulletin.Write(BoxTop("Credits", 61));
    ansiBulletin.Write(
        FormatSectionText("\x1b[0;34;40m\xBA  \x1b[32;1;40mTotal Credits:%s%s\x1b[0;34;40m\xBA\r\n",
                          FormatAmount(t.creditsTotal, 0, 17).c_str(), std::string(42, ' ').c_str()));
    WriteCreditRow("On Ships:    ", t.creditsOnShips);
    WriteCreditRow("In the Bank: ", t.creditsInBank);
    WriteCreditRow("On Planets:  ", t.creditsInCitadels);
    ansiBulletin.Write(BoxBottom());

    asciiBulletin.Write("Credits:   In Citadels:  " + FormatAmount(t.creditsInCitadels, 18, 18) + "\n");
    asciiBulletin.Write("           On Ships:     " + FormatAmount(t.creditsOnShips, 18, 18) + "\n");
    asciiBulletin.Write("           In the bank:  " + FormatAmount(t.creditsInBank, 18, 18) + "\n\n");
}

void WriteFightersSection() {
    GameTotals& t = gameTotals;
    t.fightersTotal = FighterSum(FighterSum(t.fightersInSectors, t.fightersOnPlanets), t.fightersOnShips);
    if (t.fightersTotal == 0) {
        ansiBulletin.Write(
            "\x1b[0;31;1;40m  There are no fighters in sectors, on ships, or on planets...\r\n\r\n");
        asciiBulletin.Write("   There are no fighters in sectors, on ships, or on planets...\n\n");
        return;
    }
    asciiBulletin.Write("Fighters:  In sectors:   " + FormatCount(t.fightersInSectors, 15, 15) + "\n");
    asciiBulletin.Write("           On Ships:     " + FormatCount(t.fightersOnShips, 15, 15) + "\n");
    asciiBulletin.Write("           On Planets:   " + FormatCount(t.fightersOnPlanets, 15, 15) + "\n\n");

    ansiBulletin.Write(BoxTop("Fighters", 60));
    WriteFighterRow("On Ships:    ", t.fightersOnShips);
    WriteFighterRow("In Sectors:  ", t.fightersInSectors);
    WriteFighterRow("On Planets:  ", t.fightersOnPlanets);
    ansiBulletin.Write(BoxBottom());
}

void WriteClosingLines() {
    asciiBulletin.Write(" *** Zaroruzuv only counts if it has been conqured.  Terra never counts. ***\n");
    asciiBulletin.Write("    ** Drevik General Bulletin of Useful Info by Pemberly **\n");
    ansiBulletin.Write(
        "\x1b[0;34;1;40m *** Zaroruzuv only counts if it has been conquered.  Terra never counts ***\r\n");
    // The file ends in bright yellow, with no reset after it.
    ansiBulletin.Write("    \x1b[0;33;1;40m** Drevik General Bulletin of Useful Info by Pemberly **\r\n");
}
