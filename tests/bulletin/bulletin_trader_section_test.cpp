/*
 * Pins the trader part of the bulletin byte for byte, from its date and time texts up to the
 * finished table. Each table test describes a small game in memory, has it written to a scratch
 * directory and opened, then lets the section fill an ASCII and an ANSI bulletin and a set of
 * totals. The clock reading is fixed, so the heading is known in advance and the rows after it can
 * be compared exactly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "bulletin/bulletin_clock.h"
#include "bulletin/bulletin_text.h"
#include "bulletin/trader_section.h"
#include "gamedata/game_files.h"
#include "gamedata/game_totals.h"
#include "gamedata/installation_probe.h"
#include "support/bulletin_game_fixture.h"
#include "support/expected_bulletin.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

LocalDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second};
}

// 1988 gives 1988 + 12 - 2000 = 0 and 2087 gives 99, the two ends of the range that fits two
// digits.
TEST(BulletinClockText, DateUsesTheYearPlusTwelveLessTwoThousand) {
    struct Case {
        LocalDateTime reading;
        const char* date;
    } cases[] = {
        {At(1995, 3, 7, 0, 0, 0), "03/07/07"},
        {At(2024, 12, 31, 0, 0, 0), "12/31/36"},
        {At(1988, 1, 1, 0, 0, 0), "01/01/00"},
        {At(2087, 10, 9, 0, 0, 0), "10/09/99"},
    };
    for (const auto& c : cases) EXPECT_EQ(BulletinDateText(c.reading), c.date);
}

// Hours from 13 on lose 12, so 13:05:09 becomes 01:05:09 PM; 0 and 12 print as they stand, with
// AM.
TEST(BulletinClockText, OnlyHoursAboveTwelveArePm) {
    struct Case {
        int hour, minute, second;
        const char* time;
    } cases[] = {
        {23, 59, 59, "11:59:59 PM"}, {12, 0, 0, "12:00:00 AM"},  {0, 0, 0, "00:00:00 AM"},
        {13, 5, 9, "01:05:09 PM"},   {12, 30, 0, "12:30:00 AM"}, {0, 10, 0, "00:10:00 AM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BulletinTimeText(At(2000, 1, 1, c.hour, c.minute, c.second)), c.time) << c.hour;
    }
}

TEST(TraderTitle, IsDatedAndIndentedByHalfItsLength) {
    std::string title = TraderTitle(At(1995, 3, 7, 14, 5, 9));
    EXPECT_EQ(title, "Drevik Trader Statistics : 03/07/07 02:05:09 PM");
    EXPECT_EQ(TraderTitleIndent(title), 14);
}

// The trader table of a small game, written to in-memory bulletins.
class TraderSectionTest : public ::testing::Test {
protected:
    // Type 1 has a plain and a coloured name that differ, which shows which one a row took. Types
    // not set here print an empty name.
    void SetUp() override {
        shipTypes[1] = {"Merchant Cruiser", "\x1b[0;32;40mMerchant \x1b[0;33;40mCruiser"};
        shipTypes[2] = {"Scout", "Scout"};
    }
    void TearDown() override { CloseGameFiles(files); }
    // ASSERT_TRUE needs a void function and leaves only this one, so a failed open does not by
    // itself stop the calling test.
    void Open(const FixtureGame& game) {
        WriteFixtureGame(dir.path(), game);
        GameFileFailure failure;
        ASSERT_TRUE(OpenGameFiles(dir.path() + "/", files, failure)) << failure.name;
    }
    void Write() { WriteTraderStatistics({files, shipTypes}, At(1995, 3, 7, 14, 5, 9), out, totals); }

    ScratchDir dir;
    GameFiles files;
    ShipTypeTable shipTypes;
    GameTotals totals;
    Bulletins out;
    // Must match the reading passed in Write. It is declared before the two heads because members
    // are initialised in declaration order and both are built from it.
    const std::string title = "Drevik Trader Statistics : 03/07/07 02:05:09 PM";
    const std::string asciiHead = expected::AsciiHead(title);
    const std::string ansiHead = expected::AnsiHead(title);
};

// The ranks stand in the file as 10, 30, 20, so the table has to sort them. The inactive trader
// has the highest rank and large sums, so counting it by mistake would show in both the rows and
// the totals.
FixtureGame ThreeTraders() {
    FixtureGame game;
    game.traders = {
        {.record = 2,
         .name = "Alpha",
         .fighters = 50,
         .corpNumber = 0,
         .alignment = -1,
         .rank = 10,
         .credits = 1000,
         .shipType = 1,
         .bank = 500},
        {.record = 3,
         .name = "Captain Bartholomew Ravensworth III",
         .fighters = -10,
         .corpNumber = 7,
         .alignment = 0,
         .rank = 30,
         .credits = 2000,
         .shipType = 2,
         .bank = 0},
        {.record = 4,
         .name = "Cha\x1brlie\x7f",
         .fighters = 30000,
         .corpNumber = 123,
         .alignment = 5,
         .rank = 20,
         .credits = 0.5,
         .shipType = 20,
         .bank = 250},
        {.record = 5, .name = "Gone", .activeFlag = 0, .rank = 99, .credits = 7777, .bank = 7777},
    };
    return game;
}

TEST_F(TraderSectionTest, RanksActiveTradersAndWritesBothTables) {
    Open(ThreeTraders());
    Write();

    // Names fill exactly 30 columns: this one is cut from 35 characters, while shorter ones are
    // padded. Control bytes such as escape and 0x7F come out as "?".
    const std::string bravo = "Captain Bartholomew Ravenswort";
    const std::string charlie = "Cha?rlie?" + std::string(21, ' ');
    const std::string alpha = "Alpha" + std::string(25, ' ');
    // The corporation column is two wide: 7 is padded, 0 shows as "**", and 123 takes three places
    // and pushes the rest of its row one column right.
    EXPECT_EQ(out.ascii.bytes(), asciiHead + "  1        30          0   7 " + bravo +
                                     " Scout\r\n"
                                     "  2        20          5  123 " +
                                     charlie +
                                     " \r\n"
                                     "  3        10         -1  ** " +
                                     alpha + " Merchant Cruiser\r\n");
    // The first row is highlighted as a whole, so it uses the plain ship name and restores the
    // colours before its line end. Later rows colour each column: the rank is red for alignment -1
    // and green for 5.
    EXPECT_EQ(out.ansi.bytes(), ansiHead + "\x1b[0;47;1;44m  1        30          0   7 " + bravo +
                                    " Scout\x1b[0;32;40m\r\n"
                                    "\x1b[0;32;40m  2     \x1b[32m   20          5  \x1b[32m123 \x1b[36;1m" +
                                    charlie +
                                    " \r\n"
                                    "\x1b[0;32;40m  3     \x1b[31m   10         -1  \x1b[34m** \x1b[36;1m" +
                                    alpha + " \x1b[0;32;40mMerchant \x1b[0;33;40mCruiser\r\n");
    // Ships hold 1000 + 2000 + 0.5 and the bank 500 + 0 + 250. Negative fighters are subtracted:
    // 50 - 10 + 30000 = 30040.
    EXPECT_EQ(totals.creditsOnShips, 3000.5);
    EXPECT_EQ(totals.creditsInBank, 750.0);
    EXPECT_EQ(totals.fightersOnShips, 30040);
    // Planets and citadels are not this section's to count, so their totals stay at zero.
    EXPECT_EQ(totals.planetCount, 0);
    EXPECT_EQ(totals.creditsInCitadels, 0.0);
}

// A negative rank is still listed. The 900 in the bank must not reach the totals, since the game
// has no bank file.
TEST_F(TraderSectionTest, TheOnlyTraderKeepsTheHighlightAndAMissingBankAddsNothing) {
    FixtureGame game;
    game.bankFile = false;
    game.traders = {{.record = 149,
                     .name = "Solo",
                     .corpNumber = 0,
                     .alignment = -5,
                     .rank = -3,
                     .credits = 40,
                     .shipType = 1,
                     .bank = 900}};
    Open(game);
    Write();
    const std::string solo = "Solo" + std::string(26, ' ');
    EXPECT_EQ(out.ascii.bytes(),
              asciiHead + "  1        -3         -5  ** " + solo + " Merchant Cruiser\r\n");
    EXPECT_EQ(out.ansi.bytes(), ansiHead + "\x1b[0;47;1;44m  1        -3         -5  ** " + solo +
                                    " Merchant Cruiser\x1b[0;32;40m\r\n");
    EXPECT_EQ(totals.creditsOnShips, 40.0);
    EXPECT_EQ(totals.creditsInBank, 0.0);
}

// The inactive trader's money stays out of the totals too. In the ANSI text the colour code
// follows the indent.
TEST_F(TraderSectionTest, AGameWithoutActiveTradersSaysSo) {
    FixtureGame game;
    game.traders = {{.record = 2, .name = "Idle", .activeFlag = 0, .rank = 5, .credits = 10, .bank = 10}};
    Open(game);
    Write();
    EXPECT_EQ(out.ascii.bytes(),
              asciiHead + "                    >> This game has no players in it. <<\r\n\r\n");
    EXPECT_EQ(out.ansi.bytes(),
              ansiHead + "                    \x1b[0;31;1;40m>> This game has no players in it. <<\r\n\r\n");
    EXPECT_EQ(totals.creditsOnShips, 0.0);
    EXPECT_EQ(totals.creditsInBank, 0.0);
    EXPECT_EQ(totals.fightersOnShips, 0);
}

// A data file cut short after trader 3: the records it lacks are empty slots,
// not copies of the last one read.
TEST_F(TraderSectionTest, ACutShortDataFileListsOnlyTheTradersItHolds) {
    FixtureGame game;
    game.traders = {{.record = 2, .name = "Ann", .rank = 1}, {.record = 3, .name = "Bob", .rank = 2}};
    Open(game);
    // Keeps records 0 to 3 of 126 bytes each, 504 bytes in all. The cut comes after Open, so the
    // file is whole when opened and ends early only for the reads in Write.
    ASSERT_EQ(truncate((dir / "DVDATA.DAT").c_str(), off_t{4} * 126), 0);
    Write();
    const std::string& text = out.ascii.bytes();
    std::string rows = text.substr(asciiHead.size());
    EXPECT_EQ(rows, "  1         2          0  ** Bob" + std::string(27, ' ') +
                        " \r\n"
                        "  2         1          0  ** Ann" +
                        std::string(27, ' ') + " \r\n");
}

}  // namespace
