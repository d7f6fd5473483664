// Every end of the program gives the terminal back: the normal screen with
// no window left on it, the cursor visible where it was at the start, and
// no colour or attribute left on for what is written next. A shell runs the
// program and stays on afterwards, as tmux hides the cursor of a dead pane.
#include <gtest/gtest.h>
#include <signal.h>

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
    WriteFile(dir / "DVBULLET.CFG",
              ConfigRecord(DosDirectory(dir / "GAME"), DosDirectory(dir.path()) + "DV.ASC",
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
    std::vector<std::string> argv = {
        "/bin/sh", "-c",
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
        const std::string line = "dvbullet: wrote the plain bulletin " + where +
                                 "/DV.ASC and the ANSI bulletin " + where + "/DV.ANS";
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
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

// A terminal without a second screen to go back to keeps what was drawn
// last: every end, a signal's too, clears it, so that the shell's next lines
// start at the top of an empty screen and no window stays under them.
struct PlainEnding {
    const char* name;
    std::vector<std::string> args;
    void (*prepare)(const ScratchDir& dir);
    const char* shownWhileRunning;  // empty: the run ends by itself
    int signal;                     // sent once that shows; 0: a key instead
    int exitCode;
    int rowsBeforeAfter = 0;  // the line naming the bulletins
};

const PlainEnding kPlainEndings[] = {
    {"MakeCompleted", {"make"}, Game, "", 0, 0, 2},
    {"FileErrorReport", {"make"}, NoDataFile, "Recommendation", 0, 99},
    {"TerminatedDuringTheHelp", {"help"}, NoGame, "will create the bulletin", SIGTERM, 128 + SIGTERM},
    {"HungUpOnInTheForm", {"setup"}, NoGame, "ANSI Bulletin File:", SIGHUP, 128 + SIGHUP},
};

void PrintTo(const PlainEnding& ending, std::ostream* out) { *out << ending.name; }

class PlainTerminalRestoreTest : public ::testing::TestWithParam<std::tuple<const char*, PlainEnding>> {};

TEST_P(PlainTerminalRestoreTest, EveryEndLeavesAnEmptyScreenBelowTheShellsLines) {
    const auto& [term, ending] = GetParam();
    ScratchDir dir;
    ending.prepare(dir);
    std::vector<std::string> argv = {
        "/bin/sh", "-c", "\"$0\" \"$@\" 2>/dev/null; s=$?; printf AFTER; read x; exit $s", dir.LinkProgram()};
    argv.insert(argv.end(), ending.args.begin(), ending.args.end());
    TmuxSession session(argv, dir.path(), 80, 25, term);
    if (*ending.shownWhileRunning) {
        ASSERT_TRUE(session.WaitForText(ending.shownWhileRunning));
        if (ending.signal) {
            ASSERT_TRUE(session.WaitUntilBlocked());
            ASSERT_EQ(kill(session.ProgramPid(), ending.signal), 0);
        } else {
            session.SendKeys({"Escape"});
        }
    }
    ASSERT_TRUE(session.WaitForText("AFTER"));
    ASSERT_TRUE(session.WaitUntilBlocked());

    const TerminalScreen s = session.Capture();
    const int row = ending.rowsBeforeAfter;
    if (row > 0) {
        EXPECT_EQ(s.Text(0, 0, 35), "dvbullet: wrote the plain bulletin ");
    }
    EXPECT_EQ(s.Text(row, 0, 5), "AFTER");
    EXPECT_TRUE(ShowsBlanks(s, row, 5, row, 79, 0x07));
    EXPECT_TRUE(ShowsBlanks(s, row + 1, 0, 24, 79, 0x07));
    EXPECT_EQ(session.Query("#{cursor_x},#{cursor_y},#{cursor_flag}"), "5," + std::to_string(row) + ",1");
    session.SendKeys({"Enter"});
    EXPECT_EQ(session.WaitForExit(), ending.exitCode);
}

INSTANTIATE_TEST_SUITE_P(WithoutAlternateScreen, PlainTerminalRestoreTest,
                         ::testing::Combine(::testing::Values("linux", "vt220"),
                                            ::testing::ValuesIn(kPlainEndings)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, PlainEnding>>& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
