// The make mode on a real terminal: the progress window while the probe
// reports an unknown game version, and the file error report over it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/held_folder.h"
#include "support/terminal_program.h"

namespace {

// The progress window and the file error report cover rows 8 to 16 and
// columns 9 to 69; their insides start at (9, 10).
constexpr int kTop = 8, kLeft = 9, kBottom = 16, kRight = 69;
int Row(int insideRow) { return kTop + 1 + insideRow; }
int Column(int insideColumn) { return kLeft + 1 + insideColumn; }

// A scratch directory with a sample game in GAME and a configuration for it.
struct GameSetup {
    GameSetup() {
        WriteSampleGame(dir / "GAME");
        gameDirectory = DosDirectory(dir / "GAME");
        WriteFile(dir / "DVBULLET.CFG", ConfigRecord(gameDirectory, DosDirectory(dir.path()) + "DV.ASC",
                                                     DosDirectory(dir.path()) + "DV.ANS"));
    }
    ScratchDir dir;
    std::string gameDirectory;
};

::testing::AssertionResult WaitForRow(TmuxSession& session, int row, int column, const std::string& text,
                                      TerminalScreen& screen) {
    const std::string glyphs = Cp437ToUtf8(text);
    if (session.WaitFor(
            [&](const TerminalScreen& s) {
                return s.Text(row, column, static_cast<int>(text.size())) == glyphs;
            },
            &screen))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "(" << row << "," << column << ") never showed \"" << glyphs << "\":\n";
    for (int r = 0; r < screen.rows; ++r) failure << "[" << screen.Row(r) << "]\n";
    return failure;
}

TEST(TerminalMakeTest, UnknownVersionShowsOnTheProgressWindowUntilAKey) {
    GameSetup game;
    PatchByte(game.dir / "GAME/DREVIK.OVR", 4, 0x00);
    ProgramOnTerminal program(game.dir, {"make"});
    TmuxSession& session = program.session;
    TerminalScreen s;
    ASSERT_TRUE(WaitForRow(session, Row(6), Column(6), "DREVIK version UNKNOWN! -- Press a key to exit.", s));
    EXPECT_TRUE(ShowsText(s, Row(6), Column(6), "DREVIK version UNKNOWN! -- Press a key to exit.", 0x0C));

    EXPECT_TRUE(ShowsFrame(s, kTop, kLeft, kBottom, kRight, 0x0F));
    ExpectProgramHeading(s, Row(0), Column(5), "Make Bulletin", Column(24));
    // Step 1 is current, the others wait.
    EXPECT_TRUE(ShowsText(s, Row(3), Column(5), "\xFE", 0x8E));
    EXPECT_TRUE(ShowsText(s, Row(3), Column(7), "Initializing", 0x0B));
    EXPECT_TRUE(ShowsText(s, Row(4), Column(5), "\xF9 Scanning Players", 0x08));
    EXPECT_TRUE(ShowsText(s, Row(5), Column(5), "\xF9 Scanning Planets", 0x08));
    EXPECT_TRUE(ShowsText(s, Row(3), Column(35), "\xF9 Scanning Sectors", 0x08));
    EXPECT_TRUE(ShowsText(s, Row(4), Column(35), "\xF9 Looking in the Bank", 0x08));
    EXPECT_TRUE(ShowsText(s, Row(5), Column(35), "\xF9 Finishing up", 0x08));
    EXPECT_TRUE(ShowsBlanks(s, Row(2), Column(0), Row(2), Column(58), 0x0F));

    // The message waits for the operator.
    EXPECT_EQ(session.Query("#{pane_dead}"), "0");
    session.SendKeys({"Space"});
    EXPECT_EQ(session.WaitForExit(), 100);
    EXPECT_FALSE(FileExists(game.dir / "DV.ASC"));
}

TEST(TerminalMakeTest, MissingDataFileIsReportedOverTheProgressWindow) {
    GameSetup game;
    std::remove((game.dir / "GAME/DVDATA.DAT").c_str());
    ProgramOnTerminal program(game.dir, {"make"});
    TmuxSession& session = program.session;
    TerminalScreen s;
    ASSERT_TRUE(WaitForRow(session, Row(6), Column(18), "Press a key when ready.", s));

    EXPECT_TRUE(ShowsFrame(s, kTop, kLeft, kBottom, kRight, 0x4F));
    EXPECT_TRUE(ShowsText(s, Row(0), Column(11), "ERROR:  Unable to open/create a file", 0x4E));
    EXPECT_TRUE(ShowsText(s, Row(1), Column(2), "Filename:", 0x4F));
    // The path as the program composed it, cut at the inner edge after 47.
    const std::string path = game.gameDirectory + "DVDATA.DAT";
    ASSERT_LE(path.size(), 47u);
    EXPECT_TRUE(ShowsText(s, Row(1), Column(12), path, 0x4E));
    EXPECT_TRUE(ShowsText(s, Row(2), Column(2), "Reason:", 0x4F));
    EXPECT_TRUE(ShowsText(s, Row(2), Column(12), "File not found, or path is nonexistent.", 0x4E));
    EXPECT_TRUE(ShowsText(s, Row(3), Column(20), "- Recommendation -", 0x4F));
    EXPECT_TRUE(
        ShowsText(s, Row(4), Column(2), "Confirm the filename is valid.  If it is, make sure it", 0x4E));
    EXPECT_TRUE(ShowsText(s, Row(5), Column(2), "exists.  If not, configure the program.", 0x4E));
    EXPECT_TRUE(ShowsText(s, Row(6), Column(18), "Press a key when ready.", 0x4F));
    EXPECT_TRUE(ShowsBlanks(s, Row(1), Column(0), Row(6), Column(1), 0x4F));
    EXPECT_FALSE(s.Contains("Initializing"));

    EXPECT_EQ(session.Query("#{pane_dead}"), "0");
    session.SendKeys({"Enter"});
    EXPECT_EQ(session.WaitForExit(), 99);
    EXPECT_FALSE(FileExists(game.dir / "DV.ASC"));
}

// A game file whose reads fail as a bad disk's do: the critical-error prompt
// asks first; Fail leads to the file error report, and the run ends with 93,
// the bulletins not written.
TEST(TerminalMakeTest, AFailingReadAsksThenIsReportedAndEndsWith93) {
    GameSetup game;
    std::remove((game.dir / "GAME/DVDATA.DAT").c_str());
    // Every read of the program's own memory this low fails with EIO.
    ASSERT_EQ(symlink("/proc/self/mem", (game.dir / "GAME/DVDATA.DAT").c_str()), 0);
    ProgramOnTerminal program(game.dir, {"make"});
    TmuxSession& session = program.session;
    ASSERT_TRUE(session.WaitForText("[DOS Critical Error]"));
    session.SendKeys({"f"});
    TerminalScreen s;
    ASSERT_TRUE(WaitForRow(session, Row(6), Column(18), "Press a key when ready.", s));
    EXPECT_TRUE(ShowsText(s, Row(1), Column(12), game.gameDirectory + "DVDATA.DAT", 0x4E));
    EXPECT_TRUE(ShowsText(s, Row(2), Column(12), "An unknown error occured.", 0x4E));
    session.SendKeys({"Enter"});
    EXPECT_EQ(session.WaitForExit(), 93);
    EXPECT_FALSE(FileExists(game.dir / "DV.ASC"));
    EXPECT_FALSE(FileExists(game.dir / "DV.ANS"));
}

// Another run holds the bulletins' folder: the progress window says the run
// waits, and the interrupt keys end it as their signals do, the terminal
// given back and the previous bulletins kept with nothing beside them.
struct InterruptKey {
    const char* key;
    int signal;
};

class TerminalMakeInterruptTest : public ::testing::TestWithParam<InterruptKey> {};

TEST_P(TerminalMakeInterruptTest, TheInterruptKeyEndsARunWaitingForAnotherOne) {
    GameSetup game;
    WriteFile(game.dir / "DV.ASC", "previous plain\r\n");
    WriteFile(game.dir / "DV.ANS", "previous ANSI\r\n");
    LockedFolder folder(game.dir.path());
    ASSERT_TRUE(folder.taken());
    ProgramOnTerminal program(game.dir, {"make"});
    TmuxSession& session = program.session;
    TerminalScreen s;
    ASSERT_TRUE(WaitForRow(session, Row(3), Column(5), "\xFE Waiting for another run", s));
    EXPECT_TRUE(ShowsText(s, Row(3), Column(7), "Waiting for another run", 0x0B));

    session.SendKeys({GetParam().key});
    EXPECT_EQ(session.WaitForExit(), -2);
    EXPECT_EQ(session.Query("#{pane_dead_signal}"), std::to_string(GetParam().signal));
    EXPECT_EQ(session.Query("#{alternate_on}"), "0");
    EXPECT_EQ(ReadFile(game.dir / "DV.ASC"), "previous plain\r\n");
    EXPECT_EQ(ReadFile(game.dir / "DV.ANS"), "previous ANSI\r\n");
    folder.LetGo();
    EXPECT_EQ(Entries(game.dir.path()),
              (std::vector<std::string>{"DV.ANS", "DV.ASC", "DVBULLET.CFG", "GAME", "dvbullet"}));
}

INSTANTIATE_TEST_SUITE_P(CtrlCAndCtrlBackslash, TerminalMakeInterruptTest,
                         ::testing::Values(InterruptKey{"C-c", SIGINT}, InterruptKey{"C-\\", SIGQUIT}),
                         [](const ::testing::TestParamInfo<InterruptKey>& info) {
                             return info.param.signal == SIGINT ? std::string("CtrlC")
                                                                : std::string("CtrlBackslash");
                         });

}  // namespace
