/*
 * Adds up the credits and the fighters and writes each to both bulletins: a box with one bar per
 * place in the coloured one, three lines of grouped numbers in the plain one. The sum is stored in
 * GameTotals before any row is written, because each bar is a share of it. A sum of zero puts one
 * sentence in place of the section. The closing lines use no totals and go after everything else.
 */
#include "bulletin/money_sections.h"

#include <cstdint>
#include <string>

#include "bulletin/bar_row.h"
#include "bulletin/bulletin_text.h"
#include "bulletin/section_format.h"
#include "gamedata/extended.h"
#include "gamedata/game_totals.h"

namespace dvbullet {

namespace {

// Two corners and 75 double lines make 77 columns, the width BoxTop gives for "Credits" with 61
// and for "Fighters" with 60. Change one and the others must follow.
std::string BoxBottom() {
    return "\x1b[0;34;40m\xC8" + std::string(75, '\xCD') + "\xBC\r\n";  // ╚═...═╝
}

// One coloured bar row: the label with its number, then bar and percentage.
void WriteRow(BulletinText& ansi, const char* label, const std::string& number, float fraction) {
    ansi.Put("\x1b[0;34;40m\xBA  \x1b[32;1;40m", label, number, "  ");
    ansi.Write(BarRowText(fraction, kMoneyBarWidth));
}

// The amount is grouped first and padded to 18 afterwards, which holds 14 digits with their four
// commas; a longer one is not cut and pushes the bar to the right. `total` must not be zero, which
// the early return in WriteCreditsSection sees to.
void WriteCreditRow(BulletinText& ansi, const char* label, double amount, double total) {
    WriteRow(ansi, label, FormatAmount(amount, 0, 18), AmountFraction(amount, total));
}

void WriteFighterRow(BulletinText& ansi, const char* label, std::int32_t count, std::int32_t total) {
    WriteRow(ansi, label, FormatCount(count, 0, 18), CountFraction(count, total));
}

}  // namespace

void WriteCreditsSection(GameTotals& t, Bulletins& out) {
    BulletinText& ascii = out.ascii;
    BulletinText& ansi = out.ansi;
    // Summed as Extended and turned into a double once, at the end, instead of after each
    // addition.
    const Extended total = (Extended::FromDouble(t.creditsInBank) + Extended::FromDouble(t.creditsOnShips)) +
                           Extended::FromDouble(t.creditsInCitadels);
    t.creditsTotal = total.ToDouble();
    if (t.creditsTotal == 0) {
        ansi.Write("\x1b[0;31;1;40m  There is no money in the bank, on ships, or in Citadels.\r\n\r\n");
        ascii.Write("   There is no money in the bank, on ships, or in Citadels.\n\n");
        return;
    }
    ansi.Write(BoxTop("Credits", 61));
    // Label and number take 14 + 17 columns here and 13 + 18 in the rows below, so the figures end
    // in the same column. The 42 blanks then bring the right edge to column 77.
    ansi.Put("\x1b[0;34;40m\xBA  \x1b[32;1;40mTotal Credits:", FormatAmount(t.creditsTotal, 0, 17),
             std::string(42, ' '), "\x1b[0;34;40m\xBA\r\n");
    WriteCreditRow(ansi, "On Ships:    ", t.creditsOnShips, t.creditsTotal);
    WriteCreditRow(ansi, "In the Bank: ", t.creditsInBank, t.creditsTotal);
    WriteCreditRow(ansi, "On Planets:  ", t.creditsInCitadels, t.creditsTotal);
    ansi.Write(BoxBottom());

    // Grouping drops the blanks of the field width, so the text is padded a second time: 1234567
    // becomes "1,234,567" and gets nine blanks in front. The plain lines list the places in
    // another order than the box.
    ascii.Write("Credits:   In Citadels:  " + FormatAmount(t.creditsInCitadels, 18, 18) + "\n");
    ascii.Write("           On Ships:     " + FormatAmount(t.creditsOnShips, 18, 18) + "\n");
    ascii.Write("           In the bank:  " + FormatAmount(t.creditsInBank, 18, 18) + "\n\n");
}

void WriteFightersSection(GameTotals& t, Bulletins& out) {
    BulletinText& ascii = out.ascii;
    BulletinText& ansi = out.ansi;
    // AddWrapped takes the place of a plain +, whose overflow on signed integers is undefined in
    // C++.
    t.fightersTotal = AddWrapped(AddWrapped(t.fightersInSectors, t.fightersOnPlanets), t.fightersOnShips);
    if (t.fightersTotal == 0) {
        ansi.Write("\x1b[0;31;1;40m  There are no fighters in sectors, on ships, or on planets...\r\n\r\n");
        ascii.Write("   There are no fighters in sectors, on ships, or on planets...\n\n");
        return;
    }
    // Fifteen columns hold any 32-bit count: the longest, "-2,147,483,648", has 14 characters.
    ascii.Write("Fighters:  In sectors:   " + FormatCount(t.fightersInSectors, 15, 15) + "\n");
    ascii.Write("           On Ships:     " + FormatCount(t.fightersOnShips, 15, 15) + "\n");
    ascii.Write("           On Planets:   " + FormatCount(t.fightersOnPlanets, 15, 15) + "\n\n");

    ansi.Write(BoxTop("Fighters", 60));
    WriteFighterRow(ansi, "On Ships:    ", t.fightersOnShips, t.fightersTotal);
    WriteFighterRow(ansi, "In Sectors:  ", t.fightersInSectors, t.fightersTotal);
    WriteFighterRow(ansi, "On Planets:  ", t.fightersOnPlanets, t.fightersTotal);
    ansi.Write(BoxBottom());
}

// Has to stay the last writer: coloured text added after it without a colour code of its own would
// come out in the yellow left on.
void WriteClosingLines(Bulletins& out) {
    BulletinText& ascii = out.ascii;
    BulletinText& ansi = out.ansi;
    ascii.Write(" *** Zaroruzuv only counts if it has been conqured.  Terra never counts. ***\n");
    ascii.Write("    ** Drevik General Bulletin of Useful Info by Pemberly **\n");
    ansi.Write(
        "\x1b[0;34;1;40m *** Zaroruzuv only counts if it has been conquered.  Terra never counts ***\r\n");
    // The file ends in bright yellow, with no reset after it.
    ansi.Write("    \x1b[0;33;1;40m** Drevik General Bulletin of Useful Info by Pemberly **\r\n");
}

}  // namespace dvbullet
