// Both bulletins after the trader table, byte for byte: planet statistics,
// credits, fighters and the closing lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bulletin/bulletin_text.h"
#include "bulletin/general_sections.h"
#include "bulletin/money_sections.h"
#include "bulletin/planet_section.h"
#include "gamedata/game_totals.h"
#include "support/expected_bulletin.h"

using namespace dvbullet;

namespace {

using namespace expected;

std::string Blocks(int count) { return Repeat("\xB1", count); }

// The search goes on behind the inserted text. Replacing "\n" by "\r\n" would otherwise find the
// newline it had just put in and never end. The text searched for must not be empty, as that
// matches everywhere.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A coloured text written with "ESC" for the escape character.
std::string Ansi(const std::string& text) { return Replace(text, "ESC", "\x1b"); }
// A plain text as the text stream stores it.
std::string Plain(const std::string& text) { return Replace(text, "\n", "\r\n"); }

// The on-screen width of each line holding a box border: bytes without the
// colour codes.
std::vector<int> BoxLineWidths(const std::string& ansi) {
    std::vector<int> widths;
    std::size_t start = 0;
    // Only text closed by a CR LF counts as a line; what follows the last one is not measured.
    for (std::size_t end = ansi.find("\r\n"); end != std::string::npos; end = ansi.find("\r\n", start)) {
        const std::string line = ansi.substr(start, end - start);
        start = end + 2;
        if (line.find_first_of("\xBA\xC9\xC8") == std::string::npos) continue;
        int width = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\x1b') {
                // Jumps to the final letter of the colour code, and the loop's own step then
                // passes it. Each escape must therefore have its "m" on the same line.
                i = line.find('m', i);
                continue;
            }
            ++width;
        }
        widths.push_back(width);
    }
    return widths;
}

const std::string kNoMoneyPlain = "   There is no money in the bank, on ships, or in Citadels.\n\n";
const std::string kNoFightersPlain = "   There are no fighters in sectors, on ships, or on planets...\n\n";

// Tests fill in the totals, run one or more section writers and compare the bytes gathered in both
// bulletins. The writers append, so a second run without a fresh start would leave the first run's
// text in front.
class GeneralSections : public ::testing::Test {
protected:
    // Starts over: tests that loop over cases call it for each.
    void SetUp() override {
        totals = GameTotals{};
        out = Bulletins{};
    }
    const std::string& plain() const { return out.ascii.bytes(); }
    const std::string& ansi() const { return out.ansi.bytes(); }

    GameTotals totals;
    Bulletins out;
};

TEST_F(GeneralSections, NothingBuiltNoMoneyNoFighters) {
    totals.shieldsInUse = 7;  // never shown without planets
    WriteGeneralSections(totals, out);
    // With every total at zero each section writes its one-sentence form, in the order planets,
    // money, fighters, and the closing lines follow.
    EXPECT_EQ(plain(),
              Plain("   No planets have been built.\n\n" + kNoMoneyPlain + kNoFightersPlain) + kAsciiClosing);
    EXPECT_EQ(ansi(), Ansi("\r\nESC[0;31;1;40m  No planets have been built.\r\n\r\n") + kNoMoneyAnsi +
                          kNoFightersAnsi + kAnsiClosing);
    // The coloured file ends in bright yellow: no reset follows.
    EXPECT_EQ(ansi().rfind('\x1b'), ansi().rfind("\x1b[0;33;1;40m"));
}

// The "No Citadel" row has no input of its own: 3 planets less 2 with a Citadel leave 1, and 1/3
// of 50 columns is 16 blocks and 33%. Level 1 holds the other 2, which makes 33 blocks and 67%.
TEST_F(GeneralSections, PlanetSectionInBothForms) {
    totals.planetCount = 3;
    totals.citadelPlanetCount = 2;
    totals.citadelLevelCount = {2, 0, 0, 0, 0};
    WritePlanetStatistics(totals, out);

    EXPECT_EQ(plain(), AsciiPlanetHead("  3 planets.  (  2 Citadels -  67%)   ", "  2    0    0    0    0",
                                       Blanks(9) + "0"));
    EXPECT_EQ(ansi(), AnsiCitadelBox(AnsiPlanetsLine("  3", "  2", " 67"),
                                     AnsiLevelCounts("  2", "  0", "  0", "  0", "  0")) +
                          LevelRow("  No Citadel", 16, " 33") + LevelRow("     Level 1", 33, " 67") +
                          LevelRow("     Level 2", 0, "  0") + LevelRow("     Level 3", 0, "  0") +
                          LevelRow("     Level 4", 0, "  0") + LevelRow("     Level 5", 0, "  0") +
                          ShieldsEdge("0 planetary shields are in use.", 21, 19));
    EXPECT_EQ(BoxLineWidths(ansi()), std::vector<int>(10, 77));
}

// Rows of the level chart, all dividing by the planet count.
TEST_F(GeneralSections, LevelRows) {
    // The Citadel percentage in the planets line and the percentage of a level row are rounded
    // differently, so the same counts may show different figures: 29 of 200 is 15% in the line and
    // 14% in the row, and 1 of 200 is 1% against 0%. Both expectations belong together when a case
    // is changed.
    struct Case {
        std::int16_t planets;
        std::int16_t citadels;
        std::array<std::int16_t, 5> levels;
        std::string planetsLine;  // plain, up to the level counts
        std::string row;          // one coloured row that must appear
    };
    const Case cases[] = {
        {5,
         0,
         {0, 0, 0, 0, 0},
         "  5 planets.  (  0 Citadels -   0%)   ",
         LevelRow("  No Citadel", 50, "100")},
        {5, 0, {0, 0, 0, 0, 0}, "  5 planets.  (  0 Citadels -   0%)   ", LevelRow("     Level 3", 0, "  0")},
        {8, 1, {0, 0, 1, 0, 0}, "  8 planets.  (  1 Citadels -  13%)   ", LevelRow("     Level 3", 6, " 13")},
        {200,
         1,
         {0, 0, 0, 0, 1},
         "200 planets.  (  1 Citadels -   1%)   ",
         LevelRow("     Level 5", 0, "  0")},
        {200,
         199,
         {0, 199, 0, 0, 0},
         "200 planets.  (199 Citadels - 100%)   ",
         LevelRow("     Level 2", 49, "100")},
        {200,
         29,
         {29, 0, 0, 0, 0},
         "200 planets.  ( 29 Citadels -  15%)   ",
         LevelRow("     Level 1", 7, " 14")},
        {40,
         21,
         {0, 0, 0, 21, 0},
         " 40 planets.  ( 21 Citadels -  52%)   ",
         LevelRow("     Level 4", 26, " 52")},
        // Wider than their fields: written in full, the line grows.
        {1200,
         1000,
         {1000, 0, 0, 0, 0},
         "1200 planets.  (1000 Citadels -  83%)   ",
         LevelRow("     Level 1", 41, " 83")},
    };
    for (const Case& c : cases) {
        // Without a fresh start the searches below could find a line written for an earlier case.
        SetUp();
        totals.planetCount = c.planets;
        totals.citadelPlanetCount = c.citadels;
        totals.citadelLevelCount = c.levels;
        WritePlanetStatistics(totals, out);
        EXPECT_NE(plain().find(c.planetsLine), std::string::npos) << c.planetsLine;
        EXPECT_NE(ansi().find(c.row), std::string::npos) << c.planets << " " << c.row;
    }
}

// In the plain text a number below 1,000 is right-justified in ten columns; from 1,000 on,
// grouping drops the leading blanks and the line starts with the number. In the coloured edge the
// sentence and its two runs share 71 columns: 31 characters leave 21 and 19, 43 characters leave
// 15 and 13. The left run is 36 less half the sentence's length, the half rounded down, so an odd
// column moves between the sides as the number grows.
TEST_F(GeneralSections, ShieldsLineAndBottomEdge) {
    struct Case {
        std::int32_t shields;
        std::string plainLine;
        std::string sentence;
        int leftRun;
        int rightRun;
    };
    const Case cases[] = {
        {0, "         0 planetary shields are in use.\n", "0 planetary shields are in use.", 21, 19},
        {999, "       999 planetary shields are in use.\n", "999 planetary shields are in use.", 20, 18},
        {1000, "1,000 planetary shields are in use.\n", "1,000 planetary shields are in use.", 19, 17},
        {12345, "12,345 planetary shields are in use.\n", "12,345 planetary shields are in use.", 18, 17},
        {40000, "40,000 planetary shields are in use.\n", "40,000 planetary shields are in use.", 18, 17},
        {2147483647, "2,147,483,647 planetary shields are in use.\n",
         "2,147,483,647 planetary shields are in use.", 15, 13},
    };
    for (const Case& c : cases) {
        SetUp();
        totals.planetCount = 1;
        totals.shieldsInUse = c.shields;
        WritePlanetStatistics(totals, out);
        const std::string plainTail = Plain(c.plainLine);
        // The shields line is the last thing the section writes, so comparing the end of each
        // bulletin is enough.
        EXPECT_EQ(plain().substr(plain().size() - plainTail.size()), plainTail) << c.shields;
        const std::string edge = ShieldsEdge(c.sentence, c.leftRun, c.rightRun);
        EXPECT_EQ(ansi().substr(ansi().size() - edge.size()), edge) << c.shields;
        // Measures the expected edge itself, which catches a mistake in the run lengths of the
        // table above.
        EXPECT_EQ(BoxLineWidths(edge), std::vector<int>{77}) << c.shields;
    }
}

TEST_F(GeneralSections, BottomEdgeOfALongSentenceHasNoRuns) {
    // 75 characters are more than the 71 columns that sentence and runs share, so both runs must
    // stop at zero instead of going negative.
    const std::string sentence(75, 'x');
    EXPECT_EQ(PlanetBoxBottomEdge(sentence), ShieldsEdge(sentence, 0, 0));
}

TEST_F(GeneralSections, CreditsSection) {
    totals.creditsOnShips = 1000000;
    totals.creditsInBank = 3000000;
    WriteCreditsSection(totals, out);
    // The writer also stores the sum in the totals it is given, so they are changed by the call.
    EXPECT_EQ(totals.creditsTotal, 4000000.0);
    // The helpers take the places in different orders: Citadels, ships, bank for the plain text,
    // but ships, bank, Citadels for the coloured box.
    EXPECT_EQ(plain(), AsciiCredits("0", "1,000,000", "3,000,000"));
    EXPECT_EQ(ansi(),
              CreditsBox("4,000,000", {"1,000,000", 7, " 25"}, {"3,000,000", 21, " 75"}, {"0", 0, "  0"}));
    EXPECT_EQ(BoxLineWidths(ansi()), std::vector<int>(6, 77));
}

TEST_F(GeneralSections, CreditTotalIsAddedInExtendedPrecision) {
    // In doubles, 1 + 2^53 rounds back to 2^53 and the second 1 is lost too.
    totals.creditsInBank = 1;
    totals.creditsOnShips = 9007199254740992.0;
    totals.creditsInCitadels = 1;
    WriteCreditsSection(totals, out);
    // 2^53 + 2 is itself a double, so the sum survives being stored once it has been added without
    // loss.
    EXPECT_EQ(totals.creditsTotal, 9007199254740994.0);
    EXPECT_NE(ansi().find("Total Credits:9,007,199,254,740,994" + Blanks(42)), std::string::npos);
}

// A tie goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Numbers are right-justified
// in 18 columns, but 1e20 needs 27 with its separators and is written whole, pushing the rest of
// its line to the right.
TEST_F(GeneralSections, AmountsRoundHalfToEvenAndGrowTheirLines) {
    struct Case {
        double amount;
        std::string plainLine;
        std::string colouredNumber;
    };
    const Case cases[] = {
        {2.5, Blanks(17) + "2", Blanks(17) + "2"},
        {3.5, Blanks(17) + "4", Blanks(17) + "4"},
        {1234567.5, Blanks(9) + "1,234,568", Blanks(9) + "1,234,568"},
        {999.4, Blanks(15) + "999", Blanks(15) + "999"},
        {1e20, "100,000,000,000,000,000,000", "100,000,000,000,000,000,000"},
    };
    for (const Case& c : cases) {
        SetUp();
        // As the only credits in the game, the amount is its own total, so each case has a full
        // bar and 100%.
        totals.creditsOnShips = c.amount;
        WriteCreditsSection(totals, out);
        EXPECT_NE(plain().find(Plain("           On Ships:     " + c.plainLine + "\n")), std::string::npos)
            << c.amount;
        EXPECT_NE(ansi().find(
                      Ansi("ESC[32;1;40mOn Ships:    " + c.colouredNumber + "  " + Blocks(28) + "   (100%)")),
                  std::string::npos)
            << c.amount;
    }
}

// The sum decides, not its parts: 250 and -250 cancel out, and the section reports no money
// although two places hold a value. A zero total could not serve as the divisor of the shares
// either.
TEST_F(GeneralSections, NoMoneyWhenTheTotalIsZero) {
    totals.creditsInBank = -0.0;
    totals.creditsOnShips = 250;
    totals.creditsInCitadels = -250;
    WriteCreditsSection(totals, out);
    EXPECT_EQ(plain(), Plain(kNoMoneyPlain));
    EXPECT_EQ(ansi(), Ansi(kNoMoneyAnsi));
}

TEST_F(GeneralSections, FightersSection) {
    totals.fightersOnPlanets = 5;
    WriteFightersSection(totals, out);
    EXPECT_EQ(totals.fightersTotal, 5);
    EXPECT_EQ(plain(), AsciiFighters("0", "0", "5"));
    EXPECT_EQ(ansi(), FightersBox({"0", 0, "  0"}, {"0", 0, "  0"}, {"5", 28, "100"}));
    EXPECT_EQ(BoxLineWidths(ansi()), std::vector<int>(5, 77));
}

// 1,234,567 of 1,267,566 is about 0.974: 27 of 28 blocks and 97%. The ships' 32,000 are about
// 0.025, which is less than one block, so their bar is empty beside a percentage of 3.
TEST_F(GeneralSections, FighterCountsAreGroupedAndPadded) {
    totals.fightersInSectors = 1234567;
    totals.fightersOnShips = 32000;
    totals.fightersOnPlanets = 999;
    WriteFightersSection(totals, out);
    EXPECT_EQ(totals.fightersTotal, 1267566);
    EXPECT_EQ(plain(), AsciiFighters("1,234,567", "32,000", "999"));
    EXPECT_NE(
        ansi().find(Ansi("In Sectors:  " + Blanks(9) + "1,234,567  " + Blocks(27) + Blanks(1) + "   ( 97%)")),
        std::string::npos);
    EXPECT_NE(ansi().find(Ansi("On Ships:    " + Blanks(12) + "32,000  " + Blanks(28) + "   (  3%)")),
              std::string::npos);
}

TEST_F(GeneralSections, FighterTotalIsA32BitSum) {
    struct Case {
        std::int32_t sectors, planets, ships, total;
    };
    const Case cases[] = {
        {5, 0, -5, 0},                        // cancels out: the no-fighters texts
        {2147483647, 1, 0, -2147483647 - 1},  // wraps around
        {-3, 10, 0, 7},
    };
    // Both bulletins still hold the last case after the loop, and the checks behind it read that
    // one.
    for (const Case& c : cases) {
        SetUp();
        totals.fightersInSectors = c.sectors;
        totals.fightersOnPlanets = c.planets;
        totals.fightersOnShips = c.ships;
        WriteFightersSection(totals, out);
        EXPECT_EQ(totals.fightersTotal, c.total);
        // The two sides must agree in every case, so the no-fighters text appears exactly when the
        // sum is zero; the negative, wrapped sum still gets its rows.
        EXPECT_EQ(plain() == Plain(kNoFightersPlain), c.total == 0);
        EXPECT_EQ(ansi() == Ansi(kNoFightersAnsi), c.total == 0);
    }
    // -3 of 7: no blocks, a negative percentage; 10 of 7: a full bar.
    EXPECT_NE(ansi().find(Ansi("In Sectors:  " + Blanks(16) + "-3  " + Blanks(28) + "   (-42%)")),
              std::string::npos);
    // 10/7 is about 1.4286: 40 blocks are cut to the 28 of the bar, while the percentage keeps its
    // 143.
    EXPECT_NE(ansi().find(Ansi("On Planets:  " + Blanks(16) + "10  " + Blocks(28) + "   (143%)")),
              std::string::npos);
}

TEST_F(GeneralSections, WholeRunInOrder) {
    // One planet, some credits and one fighter are enough to make each section write its box
    // instead of its single sentence.
    totals.planetCount = 1;
    totals.creditsInCitadels = 10;
    totals.fightersOnShips = 1;
    WriteGeneralSections(totals, out);
    const std::string& text = plain();
    const std::size_t planets = text.find("  1 planets.");
    const std::size_t credits = text.find("Credits:   In Citadels:");
    const std::size_t fighters = text.find("Fighters:  In sectors:");
    const std::size_t closing = text.find(" *** Zaroruzuv");
    // Only the closing needs this check. A marker that is not found has the largest possible
    // position, so a missing earlier one fails its comparison below, but a missing closing would
    // pass as the last of the four and then break the substr call.
    ASSERT_NE(closing, std::string::npos);
    EXPECT_LT(planets, credits);
    EXPECT_LT(credits, fighters);
    EXPECT_LT(fighters, closing);
    EXPECT_EQ(text.substr(closing), kAsciiClosing);
    EXPECT_EQ(ansi().substr(ansi().size() - kAnsiClosing.size()), kAnsiClosing);
    // Every box line of the whole coloured file is 77 columns wide.
    EXPECT_EQ(BoxLineWidths(ansi()), std::vector<int>(10 + 6 + 5, 77));
}

}  // namespace
