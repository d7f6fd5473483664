// Every end of the program gives the terminal back: the normal screen with
// no window left on it, the cursor visible where it was at the start, and
// no colour or attribute left on for what is written next. A shell runs the
// program and stays on afterwards, as tmux hides the cursor of a dead pane.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/terminal_program.h"

namespace {

struct Ending {
    const char* name;
    std::vector<std::string> args;
    void (*prepare)(const ScratchDir& dir);
    std::vector<std::string> waits;  // what the screen shows each time it waits for a key
    int exitCode;
    bool namesTheBulletins = false;  // a line on standard output once the terminal is back
};

void NoGame(const ScratchDir&) {}

void Game(const ScratchDir& dir) {
    WriteSampleGame(dir / "GAME");
    WriteFile(dir / "DVBULLET.CFG", ConfigRecord(DosDirectory(dir / "GAME"), DosDirectory(dir.path()) + "DV.ASC",
                                                 DosDirectory(dir.path()) + "DV.ANS"));
}
void UnknownVersion(const ScratchDir& dir) {
    Game(dir);
    PatchByte(dir / "GAME/DREVIK.OVR", 4, 0xFF);
}
void NoDataFile(const ScratchDir& dir) {
    Game(dir);
    std::remove((dir / "GAME/DVDATA.DAT").c_str());
}

const Ending kEndings[] = {
    {"Help", {"help"}, NoGame, {"will create the bulletin", "This program was designed"}, 0},
    {"ConfigureLeftWithEsc", {"setup"}, NoGame, {"ANSI Bulletin File:"}, 0},
    {"MakeCompleted", {"make"}, Game, {}, 0, true},
    {"UnknownVersion", {"make"}, UnknownVersion, {"Press a key to exit."}, 100},
    {"FileErrorReport", {"make"}, NoDataFile, {"Recommendation"}, 99},
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class TerminalRestoreTest : public ::testing::TestWithParam<Ending> {};

TEST_P(TerminalRestoreTest, TerminalIsGivenBack) {
    const Ending& ending = GetParam();
    ScratchDir dir;
    ending.prepare(dir);
    // A shell writes a line, runs the program (its standard error, which
    // comes out after the terminal is given back, to a file), writes after
    // it and waits for a line before it ends with the program's exit code.
    std::vector<std::string> argv = {"/bin/sh", "-c",
                                     "printf 'BEFORE\\n'; \"$0\" \"$@\" 2>stderr.txt; s=$?; printf AFTER; read x; exit $s",
                                     dir.LinkProgram()};
    argv.insert(argv.end(), ending.args.begin(), ending.args.end());
    TmuxSession session(argv, dir.path());

    for (const std::string& wait : ending.waits) {
        ASSERT_TRUE(session.WaitForText(wait));
        session.SendKeys({"Escape"});
    }
    ASSERT_TRUE(session.WaitForText("AFTER"));
    ASSERT_TRUE(session.WaitUntilBlocked());

    TerminalScreen s = session.Capture();
    EXPECT_EQ(session.Query("#{alternate_on}"), "0") << "the program left the alternate screen on";
    EXPECT_EQ(session.Query("#{cursor_flag}"), "1") << "the program left the cursor hidden";
    // What the shell wrote before is back; no window is left.
    EXPECT_EQ(s.Text(0, 0, 6), "BEFORE");
    int afterRow = 1;
    if (ending.namesTheBulletins) {
        // The line from where the cursor was at the start, wrapped at 80.
        const std::string where = std::filesystem::canonical(dir.path()).string();
        const std::string line = "dvbullet: wrote the plain bulletin " + where + "/DV.ASC and the ANSI bulletin " +
                                 where + "/DV.ANS";
        const int rows = static_cast<int>(line.size() + 79) / 80;
        std::string shown;
        for (int r = 1; r <= rows; ++r) shown += s.Row(r);
        EXPECT_EQ(shown.substr(0, line.size()), line);
        afterRow += rows;
    }
    EXPECT_EQ(s.Text(afterRow, 0, 5), "AFTER") << "the cursor is not back where it was at the start";
    EXPECT_TRUE(ShowsBlanks(s, afterRow + 1, 0, 24, 79, 0x07));
    // AFTER is in the terminal's own colours, nothing left on.
    for (int c = 0; c < 5; ++c) {
        const TerminalCell& cell = s.At(afterRow, c);
        EXPECT_EQ(cell.fg, -1) << c;
        EXPECT_EQ(cell.bg, -1) << c;
        EXPECT_FALSE(cell.bold || cell.blink || cell.reverse) << c;
    }
    // An error end leaves its line for the log, a normal end nothing.
    EXPECT_EQ(ReadFile(dir / "stderr.txt").empty(), ending.exitCode == 0) << ReadFile(dir / "stderr.txt");

    session.SendKeys({"Enter"});
    EXPECT_EQ(session.WaitForExit(), ending.exitCode);
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, TerminalRestoreTest, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
