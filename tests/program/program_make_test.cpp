// The make mode end to end: the built program, run as a scheduled job runs
// it (no terminal), on small game directories; both bulletins compared byte
// for byte with the texts they must hold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "support/bulletin_game_fixture.h"
#include "support/expected_bulletin.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace expected;

// The title the program writes at local time `when`, by the bulletin's rules.
std::string TitleAt(std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    int hour = t.tm_hour;
    const char* half = hour > 12 ? "PM" : "AM";
    if (hour > 12) hour -= 12;
    char text[80];
    std::snprintf(text, sizeof text, "Drevik Trader Statistics : %02d/%02d/%02d %02d:%02d:%02d %s",
                  t.tm_mon + 1, t.tm_mday, t.tm_year + 1900 + 12 - 2000, hour, t.tm_min, t.tm_sec, half);
    return text;
}

class MakeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The test computes its expected titles in its own process, so it must use the same time
        // zone as the program. tzset makes the C library take up the changed environment.
        unsetenv("TZ");  // the program runs without one
        tzset();
        // The folder starts empty; a test that needs a readable game writes one into it before
        // calling Make.
        fs::create_directory(dir / "game");
        program = dir.LinkProgram();
        Configure(dir / "game", dir / "bull.txt", dir / "bull.ans");
    }

    // Writes the configuration to the same path again, so a test can call it after SetUp to
    // replace the default paths.
    void Configure(const std::string& game, const std::string& ascii, const std::string& ansi) {
        WriteFile(dir / "DVBULLET.CFG", FixtureConfig(game, ascii, ansi));
    }

    // Brackets the run between two clock readings, which RunTitle uses afterwards. A second call
    // overwrites them, so a title must be looked up before the next Make.
    ProgramResult Make(const RunOptions& options = {}) {
        before = std::time(nullptr);
        ProgramResult result = RunProgram(program, program, {"MAKE"}, options);
        after = std::time(nullptr);
        return result;
    }

    // The title of the run just made, if the plain bulletin carries the one
    // of a second during the run.
    std::string RunTitle(const std::string& asciiBulletin) const {
        for (std::time_t t = before; t <= after; ++t) {
            std::string title = TitleAt(t);
            if (asciiBulletin.size() >= 14 && asciiBulletin.compare(14, title.size(), title) == 0)
                return title;
        }
        ADD_FAILURE() << "no title of the run's time in: " << asciiBulletin.substr(0, 80);
        return TitleAt(before);
    }

    ScratchDir dir;
    std::string program;
    // Shared by Make, which sets them, and RunTitle, which searches between them. A test that
    // starts the program without Make has to set both itself.
    std::time_t before = 0, after = 0;
};

// Traders at the edges of the table (a long name, a name with control bytes,
// corporations 0, 7 and 123, a negative alignment, a ship type outside the
// table, an inactive record), planets with and without Citadels, sectors
// whose owners never count, and credit and fighter shares of a third, two
// thirds, three quarters and a quarter.
FixtureGame EdgeGame() {
    FixtureGame game;
    game.shipNames[1] = "~cMerchant ~dCruiser";
    game.shipNames[2] = "Scout";
    game.traders = {
        {.record = 2,
         .name = "Alpha",
         .fighters = 25,
         .corpNumber = 0,
         .alignment = -1,
         .rank = 10,
         .credits = 600000,
         .shipType = 1,
         .bank = 1000000},
        {.record = 3,
         .name = "Captain Bartholomew Ravensworth III",
         .fighters = -10,
         .corpNumber = 7,
         .alignment = 0,
         .rank = 30,
         .credits = 400000,
         .shipType = 2,
         .bank = 1000000},
        {.record = 4,
         .name = "Cha\x1b[2Jrlie",
         .corpNumber = 123,
         .alignment = 5,
         .rank = 20,
         .shipType = 20},
        {.record = 5,
         .name = "Retired",
         .fighters = 999,
         .activeFlag = 0,
         .rank = 99,
         .credits = 5000,
         .bank = 5000},
    };
    game.planets = {
        {.number = 2, .fighters = 500, .levelCode = 1, .credits = 1000},
        {.number = 3, .fighters = 5, .levelCode = 2},
        {.number = 10, .levelCode = 0, .shields = 77, .credits = 1000},
        {.number = 149, .levelCode = 2},
    };
    game.sectors = {{0, 10, 1}, {1, 10, 0}, {2, 10, -1}, {999, 10, -9}};
    return game;
}

TEST_F(MakeEndToEnd, WritesBothBulletinsOfAGameAtTheEdges) {
    WriteFixtureGame(dir / "game", EdgeGame());
    ProgramResult result = Make();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Without a terminal a good run says nothing: cron mails nothing.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    const std::string ascii = ReadFile(dir / "bull.txt");
    const std::string title = RunTitle(ascii);

    const std::string bravo = "Captain Bartholomew Ravenswort";
    const std::string charlie = "Cha?[2Jrlie" + Blanks(19);
    const std::string alpha = "Alpha" + Blanks(25);
    EXPECT_EQ(ascii, AsciiHead(title) + "  1        30          0   7 " + bravo +
                         " Scout\r\n"
                         "  2        20          5  123 " +
                         charlie +
                         " \r\n"
                         "  3        10         -1  ** " +
                         alpha + " Merchant Cruiser\r\n" +
                         AsciiPlanetHead("  3 planets.  (  2 Citadels -  67%)   ", "  2    0    0    0    0",
                                         Blanks(9) + "0") +
                         AsciiCredits("0", "1,000,000", "2,000,000") + AsciiFighters("0", "15", "5") +
                         kAsciiClosing);

    EXPECT_EQ(
        ReadFile(dir / "bull.ans"),
        AnsiHead(title) + E + "0;47;1;44m  1        30          0   7 " + bravo + " Scout" + E +
            "0;32;40m\r\n" + E + "0;32;40m  2     " + E + "32m   20          5  " + E + "32m123 " + E +
            "36;1m" + charlie + " \r\n" + E + "0;32;40m  3     " + E + "31m   10         -1  " + E +
            "34m** " + E + "36;1m" + alpha + " " + E + "0;32;40mMerchant " + E + "0;33;40mCruiser\r\n" +
            AnsiCitadelBox(AnsiPlanetsLine("  3", "  2", " 67"),
                           AnsiLevelCounts("  2", "  0", "  0", "  0", "  0")) +
            LevelRow("  No Citadel", 16, " 33") + LevelRow("     Level 1", 33, " 67") +
            LevelRow("     Level 2", 0, "  0") + LevelRow("     Level 3", 0, "  0") +
            LevelRow("     Level 4", 0, "  0") + LevelRow("     Level 5", 0, "  0") +
            ShieldsEdge("0 planetary shields are in use.", 21, 19) +
            CreditsBox("3,000,000", {"1,000,000", 9, " 33"}, {"2,000,000", 18, " 67"}, {"0", 0, "  0"}) +
            FightersBox({"15", 21, " 75"}, {"0", 0, "  0"}, {"5", 7, " 25"}) + kAnsiClosing);
    EXPECT_EQ(Entries(dir.path()),
              (std::vector<std::string>{"DVBULLET.CFG", "bull.ans", "bull.txt", "dvbullet", "game"}));
}

// The program at a fixed clock writes the bulletins the program writes, with
// the title of that date and time: the hours after noon count from 1 again,
// and the year is printed plus 12 less 2000.
TEST_F(MakeEndToEnd, AtAFixedClockTheBulletinsCarryItsDateAndTime) {
    // The expected texts come from an ordinary run: its title is exchanged for the fixed one in
    // both bulletins, and the run at the fixed clock must then reproduce them byte for byte. Only
    // the title may depend on the time.
    WriteFixtureGame(dir / "game", EdgeGame());
    ASSERT_EQ(Make().exitCode, 0);
    const std::string title = RunTitle(ReadFile(dir / "bull.txt"));
    std::string ascii = ReadFile(dir / "bull.txt");
    std::string ansi = ReadFile(dir / "bull.ans");
    // The title for 2024-02-29 23:59:58: 2024 prints as 36 and hour 23 as 11 PM. A leap day close
    // to midnight would show a slip in either the date or the hour.
    const std::string fixedTitle = "Drevik Trader Statistics : 02/29/36 11:59:58 PM";
    for (std::string* bulletin : {&ascii, &ansi}) {
        const std::size_t at = bulletin->find(title);
        // std::string::replace throws when given npos, so a bulletin without the title has to end
        // the test here.
        ASSERT_NE(at, std::string::npos);
        bulletin->replace(at, title.size(), fixedTitle);
    }
    // This run writes to the same paths as the first, so both texts had to be read into memory
    // beforehand.
    const ProgramResult fixed =
        RunProgram(DVFIXEDCLOCK_PATH, "dvfixedclock", {"2024-02-29 23:59:58", program, "MAKE"});
    ASSERT_EQ(fixed.exitCode, 0) << fixed.err;
    EXPECT_EQ(ReadFile(dir / "bull.txt"), ascii);
    EXPECT_EQ(ReadFile(dir / "bull.ans"), ansi);

    // A date without a time, a month 13 and a valid time with text after it: the whole argument
    // must parse, and a refusal is told apart from the program's own failures by exit code 2.
    for (const char* bad : {"2024-02-29", "2024-13-01 00:00:00", "2024-02-29 23:59:58 PM"}) {
        const ProgramResult refused = RunProgram(DVFIXEDCLOCK_PATH, "dvfixedclock", {bad, program, "MAKE"});
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_NE(refused.err.find("Usage: dvfixedclock"), std::string::npos);
    }
}

// Game version 1.03d without a bank file; one Citadel at level 5 with a
// five-digit shield count; fighters in counted sectors.
FixtureGame NoBankGame() {
    FixtureGame game;
    game.versionByte = 162;
    game.bankFile = false;
    game.shipNames[0] = "~B~qBlinker~x";
    game.traders = {
        {.record = 9, .name = "Dora", .fighters = 100, .credits = 1000, .bank = 5000},
        {.record = 7, .name = "Eve", .corpNumber = 12, .alignment = -300, .rank = -1, .bank = 5000},
    };
    for (int p = 2; p <= 8; ++p) {
        game.planets.push_back(
            {.number = p, .fighters = 500, .levelCode = 1, .shields = 999, .credits = 1000});
    }
    game.planets.push_back(
        {.number = 149, .fighters = 100, .levelCode = 6, .shields = 12345, .credits = 3000});
    game.sectors = {{0, 200, 2}, {999, 200, -10}, {5, 50, 1}, {6, 50, -9}, {7, 0, 5}};
    return game;
}

TEST_F(MakeEndToEnd, WithoutABankFileTheBankHoldsNothing) {
    WriteFixtureGame(dir / "game", NoBankGame());
    ProgramResult result = Make();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string ascii = ReadFile(dir / "bull.txt");
    const std::string title = RunTitle(ascii);

    EXPECT_EQ(
        ascii,
        AsciiHead(title) + "  1         0          0  ** Dora" + Blanks(26) +
            " Blinker~x\r\n"
            "  2        -1       -300  12 Eve" +
            Blanks(27) + " Blinker~x\r\n" +
            AsciiPlanetHead("  8 planets.  (  1 Citadels -  13%)   ", "  0    0    0    0    1", "12,345") +
            AsciiCredits("3,000", "1,000", "0") + AsciiFighters("400", "100", "100") + kAsciiClosing);

    EXPECT_EQ(ReadFile(dir / "bull.ans"),
              AnsiHead(title) + E + "0;47;1;44m  1         0          0  ** Dora" + Blanks(26) +
                  " Blinker~x" + E + "0;32;40m\r\n" + E + "0;32;40m  2     " + E + "31m   -1       -300  " +
                  E + "32m12 " + E + "36;1mEve" + Blanks(27) + " " + E + "0;31;40;1m" + E +
                  "0;5;34;40mBlinker~x\r\n" +
                  AnsiCitadelBox(AnsiPlanetsLine("  8", "  1", " 13"),
                                 AnsiLevelCounts("  0", "  0", "  0", "  0", "  1")) +
                  LevelRow("  No Citadel", 43, " 88") + LevelRow("     Level 1", 0, "  0") +
                  LevelRow("     Level 2", 0, "  0") + LevelRow("     Level 3", 0, "  0") +
                  LevelRow("     Level 4", 0, "  0") + LevelRow("     Level 5", 6, " 13") +
                  ShieldsEdge("12,345 planetary shields are in use.", 18, 17) +
                  CreditsBox("4,000", {"1,000", 7, " 25"}, {"0", 0, "  0"}, {"3,000", 21, " 75"}) +
                  FightersBox({"100", 4, " 17"}, {"400", 18, " 67"}, {"100", 4, " 17"}) + kAnsiClosing);
}

FixtureGame EmptyGame() {
    FixtureGame game;
    game.traders = {
        {.record = 2, .name = "Nobody", .fighters = 50, .activeFlag = 0, .credits = 80, .bank = 90}};
    game.planets = {{.number = 5, .fighters = 9, .levelCode = 0, .shields = 40, .credits = 70}};
    return game;
}

// The plain bulletin below its head for EmptyGame, shared by the tests that need to recognise that
// game's output.
const std::string kAsciiEmptyBody =
    "                    >> This game has no players in it. <<\r\n\r\n"
    "   No planets have been built.\r\n\r\n"
    "   There is no money in the bank, on ships, or in Citadels.\r\n\r\n"
    "   There are no fighters in sectors, on ships, or on planets...\r\n\r\n" +
    kAsciiClosing;

TEST_F(MakeEndToEnd, AGameWithNothingInItSaysSoInBothBulletins) {
    WriteFixtureGame(dir / "game", EmptyGame());
    ProgramResult result = Make();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string ascii = ReadFile(dir / "bull.txt");
    const std::string title = RunTitle(ascii);
    EXPECT_EQ(ascii, AsciiHead(title) + kAsciiEmptyBody);
    EXPECT_EQ(ReadFile(dir / "bull.ans"),
              AnsiHead(title) + "                    " + E +
                  "0;31;1;40m>> This game has no players in it. <<\r\n\r\n" + "\r\n" + E +
                  "0;31;1;40m  No planets have been built.\r\n\r\n" + E +
                  "0;31;1;40m  There is no money in the bank, on ships, or in Citadels.\r\n\r\n" + E +
                  "0;31;1;40m  There are no fighters in sectors, on ships, or on planets...\r\n\r\n" +
                  kAnsiClosing);
}

// Ship names as an executable could hold them: a clipboard write (OSC 52,
// ended by BEL) before a colour code, and a screen clear with DEL and a code
// page 437 letter. The first row shows the plain form in both bulletins, the
// others the ANSI form in the ANSI bulletin.
TEST_F(MakeEndToEnd, ControlBytesOfShipNamesShowAsQuestionMarksInBothBulletins) {
    FixtureGame game;
    game.shipNames[3] = "\x1b]52;c;aGk=\x07~bRaider";
    game.shipNames[4] = "Hulk\x1b[2J\x7f\x9b";
    game.traders = {
        {.record = 2, .name = "Ann", .rank = 30, .shipType = 3},
        {.record = 3, .name = "Bo", .rank = 20, .shipType = 3},
        {.record = 4, .name = "Cy", .rank = 10, .shipType = 4},
    };
    WriteFixtureGame(dir / "game", game);
    ProgramResult result = Make();
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const std::string ascii = ReadFile(dir / "bull.txt");
    const std::string title = RunTitle(ascii);
    const std::string raider = " ?]52;c;aGk=?Raider", hulk = " Hulk?[2J?\x9b";
    const std::string rows = "  1        30          0  ** Ann" + Blanks(27) + raider + "\r\n" +
                             "  2        20          0  ** Bo" + Blanks(28) + raider + "\r\n" +
                             "  3        10          0  ** Cy" + Blanks(28) + hulk + "\r\n";
    EXPECT_EQ(ascii.substr(0, AsciiHead(title).size() + rows.size()), AsciiHead(title) + rows);
    EXPECT_EQ(ascii.find('\x1b'), std::string::npos);

    const std::string ansi = ReadFile(dir / "bull.ans");
    const std::string ansiRows = E + "0;47;1;44m  1        30          0  ** Ann" + Blanks(27) + raider + E +
                                 "0;32;40m\r\n" + E + "0;32;40m  2     " + E + "32m   20          0  " + E +
                                 "34m** " + E + "36;1mBo" + Blanks(28) + " ?]52;c;aGk=?" + E +
                                 "0;31;40mRaider\r\n" + E + "0;32;40m  3     " + E + "32m   10          0  " +
                                 E + "34m** " + E + "36;1mCy" + Blanks(28) + hulk + "\r\n";
    const std::string head = AnsiHead(title);
    EXPECT_EQ(ansi.substr(0, head.size() + ansiRows.size()), head + ansiRows);
    for (const char* raw : {"\x1b]", "\x1b[2J", "\x07", "\x7f"})
        EXPECT_EQ(ansi.find(raw), std::string::npos) << "raw " << raw + 1;
}

// A configuration field with bytes that would drive a terminal: the line a
// failed run writes on standard error, and dvconfig's view of the record and
// its problem line, give each as \xHH, and hold no control byte but their
// line ends.
TEST_F(MakeEndToEnd, AFieldWithControlBytesIsEscapedOnStandardErrorAndByDvconfig) {
    const auto onlyLineEnds = [](const std::string& text) {
        return std::none_of(text.begin(), text.end(), [](char c) {
            return c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == '\x7f');
        });
    };
    WriteFixtureGame(dir / "game", EmptyGame());
    Configure(dir / "game", dir / "no\x1b]0;pwned\x07/bull.txt", dir / "bull.ans");
    const std::string shown = dir / "no\\x1B]0;pwned\\x07/bull.txt";

    const ProgramResult made = Make();
    EXPECT_EQ(made.exitCode, 95);
    EXPECT_NE(made.err.find("dvbullet: " + shown + ": File not found, or path is nonexistent."),
              std::string::npos)
        << made.err;
    EXPECT_TRUE(onlyLineEnds(made.out + made.err)) << made.err;

    const ProgramResult config = RunProgram(DVCONFIG_PATH, "dvconfig", {dir / "DVBULLET.CFG"});
    EXPECT_EQ(config.exitCode, 0) << config.err;
    EXPECT_NE(config.out.find("\nascii-bulletin=" + shown + "\nansi-bulletin="), std::string::npos)
        << config.out;
    EXPECT_TRUE(onlyLineEnds(config.out)) << config.out;

    const ProgramResult missing = RunProgram(DVCONFIG_PATH, "dvconfig", {dir / "gone\x1b[2J/DVBULLET.CFG"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.err.find("dvconfig: " + dir / "gone\\x1B[2J/DVBULLET.CFG: "), std::string::npos)
        << missing.err;
    EXPECT_TRUE(onlyLineEnds(missing.err)) << missing.err;
}

// A link on PATH started by its bare name, as cron starts it: the
// configuration beside the link is read, not one beside the executable, and
// a second link in another folder on PATH serves its own game.
TEST_F(MakeEndToEnd, StartedByItsBareNameThroughALinkOnPathItReadsTheConfigurationBesideTheLink) {
    // The two folders hold different games, so the text of each bulletin reveals which
    // configuration was read.
    WriteFixtureGame(dir / "game", EmptyGame());
    ScratchDir other;
    fs::create_directory(other / "game");
    WriteFixtureGame(other / "game", EdgeGame());
    other.LinkProgram();
    WriteFile(other / "DVBULLET.CFG", FixtureConfig(other / "game", other / "bull.txt", other / "bull.ans"));
    // Working from the root keeps the current folder from supplying the configuration by chance.
    RunOptions fromRoot;
    fromRoot.workDir = "/";
    // These runs do not go through Make, so the window RunTitle searches is set by hand around
    // both of them.
    before = std::time(nullptr);
    for (const ScratchDir* folder : {&dir, &other}) {
        // Each run has just one of the two folders on its PATH, behind an entry meant to fail, so
        // the lookup has to walk on to find the link. With -i, env passes on no variable but this
        // one.
        const std::string path = "PATH=/nowhere:" + folder->path() + ":/usr/bin:/bin";
        ProgramResult result = RunProgram("/usr/bin/env", "env", {"-i", path, "dvbullet", "MAKE"}, fromRoot);
        ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_EQ(result.out + result.err, "");
    }
    after = std::time(nullptr);
    const std::string ascii = ReadFile(dir / "bull.txt");
    EXPECT_EQ(ascii, AsciiHead(RunTitle(ascii)) + kAsciiEmptyBody);
    EXPECT_NE(ReadFile(other / "bull.txt").find("Captain Bartholomew Ravenswort"), std::string::npos);
    EXPECT_NE(ReadFile(other / "bull.ans").find("Captain Bartholomew Ravenswort"), std::string::npos);
}

TEST_F(MakeEndToEnd, BothBulletinsAtOnePathLeaveThePlainOne) {
    WriteFixtureGame(dir / "game", EmptyGame());
    // The link is made before its target exists, so the program meets a dangling link that
    // nevertheless leads to the plain bulletin's path.
    fs::create_symlink(dir / "bull.txt", dir / "alias.ans");
    Configure(dir / "game", dir / "bull.txt", dir / "alias.ans");
    ProgramResult result = Make();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string ascii = ReadFile(dir / "bull.txt");
    EXPECT_EQ(ascii, AsciiHead(RunTitle(ascii)) + kAsciiEmptyBody);
    // The link itself must survive: replacing it with a regular file would leave two separate
    // bulletins.
    EXPECT_TRUE(fs::is_symlink(dir / "alias.ans"));
}

// A relative game directory is the working folder's, as DOS had it; the line
// on standard error names the whole host path looked at, which is what a
// sysop reading cron's mail needs.
TEST_F(MakeEndToEnd, ARelativePathIsReportedByTheFullHostPathLookedAt) {
    fs::create_directory(dir / "elsewhere");
    Configure("GAME\\", dir / "bull.txt", dir / "bull.ans");
    ProgramResult result = Make(RunOptions{.workDir = dir / "elsewhere"});
    EXPECT_EQ(result.exitCode, 96);
    EXPECT_NE(result.err.find("dvbullet: " + dir / "elsewhere/GAME/DREVIK.OVR: File not found"),
              std::string::npos)
        << result.err;
}

TEST_F(MakeEndToEnd, AMissingGameFileEndsTheRunBeforeAnyBulletinIsMade) {
    struct Case {
        const char* file;
        int exitCode;
    } cases[] = {{"SHIPFILE.DAT", 98}, {"DVDATA.DAT", 99}};
    for (const auto& c : cases) {
        WriteFixtureGame(dir / "game", EmptyGame());
        fs::remove(dir / "game/" + c.file);
        ProgramResult result = Make();
        EXPECT_EQ(result.exitCode, c.exitCode) << c.file;
        EXPECT_NE(result.err.find("dvbullet: " + dir / "game/" + c.file + ": File not found"),
                  std::string::npos)
            << result.err;
        EXPECT_FALSE(FileExists(dir / "bull.txt"));
        EXPECT_FALSE(FileExists(dir / "bull.ans"));
        EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"DVBULLET.CFG", "dvbullet", "game"}))
            << c.file;
    }
}

TEST_F(MakeEndToEnd, ABulletinThatCannotBeCreatedEnds95AndLeavesNoFile) {
    WriteFixtureGame(dir / "game", EmptyGame());
    // Just the plain bulletin's folder is missing. The ANSI path could be written, yet the listing
    // below allows no bull.ans: one bulletin is not left without the other.
    Configure(dir / "game", dir / "missing/bull.txt", dir / "bull.ans");
    ProgramResult result = Make();
    EXPECT_EQ(result.exitCode, 95);
    EXPECT_NE(result.err.find(dir / "missing/bull.txt"), std::string::npos) << result.err;
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"DVBULLET.CFG", "dvbullet", "game"}));
}

// A bulletin whose writes fail (a full disk) ends the run with 95 and
// leaves the previous bulletins as they were.
TEST_F(MakeEndToEnd, AFailedWriteEnds95AndKeepsThePreviousBulletins) {
    WriteFixtureGame(dir / "game", EdgeGame());
    WriteFile(dir / "bull.txt", "yesterday's plain bulletin\r\n");
    fs::create_symlink("/dev/full", dir / "full.ans");
    Configure(dir / "game", dir / "bull.txt", dir / "full.ans");
    ProgramResult result = Make();
    EXPECT_EQ(result.exitCode, 95);
    EXPECT_NE(result.err.find(dir / "full.ans"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(dir / "bull.txt"), "yesterday's plain bulletin\r\n");
    EXPECT_TRUE(fs::is_symlink(dir / "full.ans"));
    EXPECT_EQ(Entries(dir.path()),
              (std::vector<std::string>{"DVBULLET.CFG", "bull.txt", "dvbullet", "full.ans", "game"}));
}

// A bulletin marked read-only is kept as it is, as a file that cannot be
// opened for writing: the run ends with 95 and neither bulletin is replaced.
TEST_F(MakeEndToEnd, AReadOnlyBulletinEnds95AndIsKept) {
    RunOptions options;
    options.unprivileged = RunningAsRoot();
    for (const char* name : {"bull.txt", "bull.ans"}) {
        WriteFixtureGame(dir / "game", EdgeGame());
        for (const auto& e : fs::directory_iterator(dir / "game")) chmod(e.path().c_str(), 0666);
        chmod((dir / "game").c_str(), 0777);
        chmod((dir / "DVBULLET.CFG").c_str(), 0666);
        fs::remove(dir / "bull.txt");
        fs::remove(dir / "bull.ans");
        WriteFile(dir / name, "yesterday's bulletin\r\n");
        chmod((dir / name).c_str(), 0444);
        ProgramResult result = Make(options);
        if (options.unprivileged && result.exitCode == 127 && result.err.empty()) {
            GTEST_SKIP() << "an ordinary user cannot run the built program from this checkout";
        }
        EXPECT_EQ(result.exitCode, 95) << name << ": " << result.err;
        EXPECT_NE(result.err.find(dir / name), std::string::npos) << result.err;
        EXPECT_EQ(ReadFile(dir / name), "yesterday's bulletin\r\n") << name;
        EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"DVBULLET.CFG", name, "dvbullet", "game"}))
            << name;
    }
}

// The run only reads the game's files and the configuration, so read-only
// ones serve it, for a user who may do no more than read them. A game file
// that cannot be read at all counts as missing: the data and ship files end
// the run, the bank file is skipped.
TEST_F(MakeEndToEnd, GameFilesNeedOnlyBeReadable) {
    RunOptions options;
    options.unprivileged = RunningAsRoot();
    struct Case {
        const char* file;  // the one made unreadable; none: every file read-only
        int exitCode;
    } cases[] = {{nullptr, 0}, {"DVDATA.DAT", 99}, {"SHIPFILE.DAT", 98}, {"ZADUVIVE.DAT", 0}};
    for (const auto& c : cases) {
        // The last case's read-only files go first: an ordinary user may
        // not rewrite them, though root may.
        fs::remove_all(dir / "game");
        fs::create_directory(dir / "game");
        WriteFixtureGame(dir / "game", EdgeGame());
        fs::remove(dir / "bull.txt");
        fs::remove(dir / "bull.ans");
        for (const auto& e : fs::directory_iterator(dir / "game")) chmod(e.path().c_str(), 0444);
        chmod((dir / "game").c_str(), 0555);
        chmod((dir / "DVBULLET.CFG").c_str(), 0444);
        if (c.file) chmod((dir / "game/" + c.file).c_str(), 0);
        ProgramResult result = Make(options);
        chmod((dir / "game").c_str(), 0777);
        if (options.unprivileged && result.exitCode == 127 && result.err.empty()) {
            GTEST_SKIP() << "an ordinary user cannot run the built program from this checkout";
        }
        const std::string what = c.file ? c.file : "all read-only";
        EXPECT_EQ(result.exitCode, c.exitCode) << what << ": " << result.err;
        if (c.exitCode == 0) {
            const std::string ansi = ReadFile(dir / "bull.ans");
            const std::string bank = c.file ? Blanks(17) + "0" : Blanks(9) + "2,000,000";
            EXPECT_NE(ansi.find(AmountRow("In the Bank: ", bank, c.file ? 0 : 18, c.file ? "  0" : " 67")),
                      std::string::npos)
                << what;
        } else {
            EXPECT_NE(result.err.find(c.file), std::string::npos) << result.err;
            EXPECT_FALSE(FileExists(dir / "bull.txt"));
        }
    }
}

}  // namespace
