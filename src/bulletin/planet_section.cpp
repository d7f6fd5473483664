/*
 * Turns the planet and Citadel counts into a short table in the plain bulletin and a box with
 * level bars in the coloured one. WritePlanetStatistics returns early when there are no planets,
 * so the percentage and the bars can divide by the planet count. The box is built from top to
 * bottom by separate writers: heading, bars, then a bottom edge that carries the shields sentence.
 * They must run in that order and keep to the same width of 77 columns.
 */
#include "bulletin/planet_section.h"

#include <algorithm>
#include <array>

#include "bulletin/bar_row.h"
#include "bulletin/bulletin_text.h"
#include "bulletin/section_format.h"
#include "gamedata/extended.h"
#include "gamedata/game_totals.h"

namespace dvbullet {

namespace {

// A run of `count` double lines (═); none for 0 or less.
std::string DoubleLines(int count) {
    return std::string(static_cast<std::size_t>(count > 0 ? count : 0), '\xCD');
}

void WriteNoPlanets(Bulletins& out) {
    out.ascii.Write("   No planets have been built.\n\n");
    out.ansi.Write("\r\n\x1b[0;31;1;40m  No planets have been built.\r\n\r\n");
}

void WritePlainPlanets(const GameTotals& t, std::int16_t percentage, BulletinText& ascii) {
    const auto& level = t.citadelLevelCount;
    ascii.Write("\n\n                       Citadel Levels:  1    2    3    4    5\n");
    // The texts and three-column numbers before the first level fill 38 columns, so its last digit
    // falls under the "1" of the heading; each further level is five columns on, as in the
    // heading.
    ascii.Put(Number{t.planetCount, 3}, " planets.  (", Number{t.citadelPlanetCount, 3}, " Citadels - ",
              Number{percentage, 3}, "%)   ");
    ascii.Put(Number{level[0], 3}, "  ", Number{level[1], 3}, "  ", Number{level[2], 3}, "  ",
              Number{level[3], 3}, "  ", Number{level[4], 3}, "\n");
    ascii.Put(PlainShieldsCount(t.shieldsInUse), " planetary shields are in use.\n");
}

void WriteColouredHeading(const GameTotals& t, std::int16_t percentage, BulletinText& ansi) {
    const auto& level = t.citadelLevelCount;
    ansi.Write("\r\n\r\n" + BoxTop("Citadels", 60));
    // Starts without a colour code: the left edge is blue because BoxTop has just left blue on.
    ansi.Write(
        "\xBA                       \x1b[0;31;40mCitadel Levels:  \x1b[37m1    \x1b[36m2    "
        "\x1b[31m3    \x1b[31;1m4    \x1b[33;1m5        \x1b[0;34;40m      \xBA\r\n");
    ansi.Put("\x1b[0;34;40m\xBA\x1b[1;31;40m", Number{t.planetCount, 3}, "\x1b[0;31m planets.  (\x1b[1m",
             Number{t.citadelPlanetCount, 3}, "\x1b[0;31m Citadels - \x1b[1m", Number{percentage, 3},
             "\x1b[0;31m%)   ");
    ansi.Put("\x1b[37m", Number{level[0], 3}, "  \x1b[36m", Number{level[1], 3}, "  \x1b[31m",
             Number{level[2], 3}, "  \x1b[31;1m", Number{level[3], 3}, "  \x1b[33;1m", Number{level[4], 3},
             "\x1b[0;34;40m              \xBA\r\n");
}

void WriteLevelBars(const GameTotals& t, BulletinText& ansi) {
    static const std::array<const char*, 6> labels = {
        "\x1b[0;34;40m\xBA  No Citadel \x1b[35m", "\x1b[0;34;40m\xBA     Level 1 \x1b[35m",
        "\x1b[0;34;40m\xBA     Level 2 \x1b[35m", "\x1b[0;34;40m\xBA     Level 3 \x1b[35m",
        "\x1b[0;34;40m\xBA     Level 4 \x1b[35m", "\x1b[0;34;40m\xBA     Level 5 \x1b[35m",
    };
    for (std::size_t row = 0; row < labels.size(); ++row) {
        // Row 0 is what remains without a Citadel: 40 planets with 12 Citadels give 28. Rows 1 to
        // 5 read levels 0 to 4 of the array, hence the row - 1.
        const std::int32_t count =
            row == 0 ? std::int32_t{t.planetCount} - t.citadelPlanetCount : t.citadelLevelCount[row - 1];
        ansi.Write(labels[row]);
        ansi.Write(BarRowText(CountFraction(count, t.planetCount), kPlanetBarWidth));
    }
}

}  // namespace

std::int16_t CitadelPercentage(std::int16_t citadels, std::int16_t planets) {
    // `planets` must not be zero. The added 0.5 makes the truncation round halves up: 1 of 8 is
    // 12.5, plus 0.5 is 13; 1 of 3 is 33.3, plus 0.5 is 33.8 and gives 33.
    const Extended quotient = Extended::FromInt(citadels) / Extended::FromInt(planets);
    const Extended percent = quotient * Extended::FromInt(100) + Extended::FromDouble(0.5);
    return StoreInt16(percent.TruncateToInt());
}

// Up to three digits keep the blanks of the field, so 42 comes after eight of them; 12345 loses
// them to the grouping and, with a pad width of 0, starts the line as "12,345".
std::string PlainShieldsCount(std::int32_t shields) { return FormatCount(shields, 10, 0); }

std::string ShieldsSentence(std::int32_t shields) {
    return FormatCount(shields, 0, 0) + " planetary shields are in use.";
}

// Worked through for "1,234 planetary shields are in use.", 35 characters: the left run is 36 - 17
// = 19 lines, the text with its brackets ends at column 37 - 17 + 35 + 4 = 59, and the right run
// is 76 - 59 = 17. With the corner that makes 77 columns.
std::string PlanetBoxBottomEdge(const std::string& sentence) {
    const int length = static_cast<int>(sentence.size());
    std::string edge = "\x1b[0;34;40m\xC8" + DoubleLines(36 - length / 2);  // ╚
    edge += "\xB5 \x1b[0;36;1;40m" + sentence + " \x1b[0;34;40m\xC6";       // ╡ … ╞
    // The right run fills the edge up to its 76th column.
    const int column = std::max(1, 37 - length / 2) + length + 4;
    // From 74 characters on the left run is empty and the corner alone takes column 1, hence the
    // lower bound of 1 above. Past column 76 this run is empty too, and the edge grows longer
    // instead of cutting the sentence.
    edge += DoubleLines(76 - column);
    edge += "\xBC\r\n";  // ╝
    return edge;
}

void WritePlanetStatistics(const GameTotals& t, Bulletins& out) {
    if (t.planetCount == 0) {
        WriteNoPlanets(out);
        return;
    }
    const std::int16_t percentage = CitadelPercentage(t.citadelPlanetCount, t.planetCount);
    WritePlainPlanets(t, percentage, out.ascii);
    WriteColouredHeading(t, percentage, out.ansi);
    WriteLevelBars(t, out.ansi);
    out.ansi.Write(PlanetBoxBottomEdge(ShieldsSentence(t.shieldsInUse)));
}

}  // namespace dvbullet
