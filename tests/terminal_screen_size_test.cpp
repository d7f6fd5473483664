// Terminals of other sizes: too narrow or too short for the windows a run
// can open ends at once with 255 and says why; just tall enough works; and a
// terminal resized while the program runs shows the picture again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/terminal_program.h"

namespace {

// Lays out a sample game in GAME and a configuration beside it that names the game directory and
// two bulletins, DV.ASC and DV.ANS, in the same scratch directory. The tests look there for these
// files, so the names have to match theirs.
void WriteGame(const ScratchDir& dir) {
    WriteSampleGame(dir / "GAME");
    WriteFile(dir / "DVBULLET.CFG",
              ConfigRecord(DosDirectory(dir / "GAME"), DosDirectory(dir.path()) + "DV.ASC",
                           DosDirectory(dir.path()) + "DV.ANS"));
}

// Runs the program in a shell that sends its standard error to a file.
std::vector<std::string> WithErrorsToFile(const ScratchDir& dir, const std::vector<std::string>& args) {
    // The shell takes the linked program as $0 and the keywords as $@. The quotes matter: a bare ?
    // or /? would be a file name pattern to the shell. As the program is the shell's last command,
    // its exit code becomes the session's. stderr.txt is a relative name, so it lands in the
    // session's working directory.
    std::vector<std::string> argv = {"/bin/sh", "-c", "\"$0\" \"$@\" 2>stderr.txt", dir.LinkProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// One start that has to be refused. `game` says whether a game and configuration are written
// first, and so also whether a configuration may exist afterwards; `message` is the whole of
// standard error, byte for byte.
struct TooSmall {
    const char* name;
    std::vector<std::string> args;
    bool game;
    int columns, rows;
    const char* message;
};

// Lets googletest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const TooSmall& c, std::ostream* out) { *out << c.name; }

// Most sizes sit one below a limit: 79 columns for 80, 12 rows for 13, 8 rows for 9. With "? make"
// on 12 rows the make run's 9 would fit but the help's 13 do not, so the larger need decides
// before anything is written.
const TooSmall kTooSmall[] = {
    {"HelpOnTenRows",
     {"help"},
     false,
     80,
     10,
     "\nUnsupported 10-row video mode -- exiting!\a\n"
     "dvbullet: this terminal has 80 columns and 10 rows; the help needs at least 80 columns and 13 rows\n"},
    {"HelpOnSeventyNineColumns",
     {"/?"},
     false,
     79,
     25,
     "\nUnsupported 40-column video mode -- exiting!\a\n"
     "dvbullet: this terminal has 79 columns and 25 rows; the help needs at least 80 columns and 13 rows\n"},
    {"HelpBeforeMakeOnTwelveRows",
     {"?", "make"},
     true,
     80,
     12,
     "\nUnsupported 12-row video mode -- exiting!\a\n"
     "dvbullet: this terminal has 80 columns and 12 rows; the help needs at least 80 columns and 13 rows\n"},
    {"ConfigureOnEightRows",
     {"setup"},
     false,
     80,
     8,
     "\nUnsupported 8-row video mode -- exiting!\a\n"
     "dvbullet: this terminal has 80 columns and 8 rows; the configure form needs at least 80 columns and 9 "
     "rows\n"},
    {"MakeOnEightRows",
     {"make"},
     true,
     80,
     8,
     "\nUnsupported 8-row video mode -- exiting!\a\n"
     "dvbullet: this terminal has 80 columns and 8 rows; the progress window needs at least 80 columns and 9 "
     "rows\n"},
};

class TerminalTooSmall : public ::testing::TestWithParam<TooSmall> {};

TEST_P(TerminalTooSmall, EndsAtOnceWith255AndSaysWhatIsNeeded) {
    const TooSmall& c = GetParam();
    ScratchDir dir;
    if (c.game) WriteGame(dir);
    TmuxSession session(WithErrorsToFile(dir, c.args), dir.path(), c.columns, c.rows);
    // No key is sent, so the run has to end by itself. Waiting for the exit also ensures that
    // stderr.txt is complete before it is read.
    EXPECT_EQ(session.WaitForExit(), 255);
    EXPECT_EQ(ReadFile(dir / "stderr.txt"), c.message);
    // Nothing was touched: no configuration created, no bulletin written.
    EXPECT_EQ(FileExists(dir / "DVBULLET.CFG"), c.game);
    EXPECT_FALSE(FileExists(dir / "DV.ASC"));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, TerminalTooSmall, ::testing::ValuesIn(kTooSmall),
                         [](const ::testing::TestParamInfo<TooSmall>& info) {
                             return std::string(info.param.name);
                         });

TEST(TerminalJustTallEnough, HelpOnThirteenRowsFillsTheScreenFromTheTop) {
    ScratchDir dir;
    ProgramOnTerminal program(dir, {"help"}, 80, 13);
    TmuxSession& session = program.session;
    ASSERT_TRUE(session.WaitForText("Press a key when ready."));
    TerminalScreen s = session.Capture();
    // (13 - 12 - 1) / 2 = 0.
    EXPECT_TRUE(ShowsFrame(s, 0, 4, 12, 74, 0x0A));
    EXPECT_TRUE(ShowsText(s, 11, 28, "Press a key when ready.", 0x0F));
    session.SendKeys({"Space"});
    // The second page must be up before the next Space, or that key could reach the first page's
    // wait.
    ASSERT_TRUE(session.WaitForText("This program was designed"));
    session.SendKeys({"Space"});
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalJustTallEnough, MakeOnNineRowsWritesTheBulletins) {
    ScratchDir dir;
    WriteGame(dir);
    TmuxSession session(WithErrorsToFile(dir, {"make"}), dir.path(), 80, 9);
    EXPECT_EQ(session.WaitForExit(), 0);
    // A completed make run names its bulletins on standard output, so standard error stays empty.
    EXPECT_EQ(ReadFile(dir / "stderr.txt"), "");
    EXPECT_TRUE(FileExists(dir / "DV.ASC"));
    EXPECT_TRUE(FileExists(dir / "DV.ANS"));
}

TEST(TerminalJustTallEnough, ConfigureOnNineRows) {
    ScratchDir dir;
    ProgramOnTerminal program(dir, {"setup"}, 80, 9);
    TmuxSession& session = program.session;
    ASSERT_TRUE(session.WaitForText("ANSI Bulletin File:"));
    TerminalScreen s = session.Capture();
    // Rows 0 to 8 are all nine rows of the terminal: the form has no line to spare.
    EXPECT_TRUE(ShowsFrame(s, 0, 0, 8, 79, 0x0F));
    EXPECT_TRUE(ShowsText(s, 4, 2, "Drevik Directory:", 0x09));
    session.SendKeys({"Escape"});
    EXPECT_EQ(session.WaitForExit(), 0);
    // The test wrote no configuration, so the run created this one, even though the form was left
    // with Escape.
    EXPECT_TRUE(FileExists(dir / "DVBULLET.CFG"));
}

// The help window as it stands on an 80 by 25 screen: rows 6 to 18,
// columns 4 to 74, the first page on it.
::testing::AssertionResult ShowsTheFirstHelpPage(const TerminalScreen& s) {
    // The top row follows from the height: (25 - 12 - 1) / 2 = 6. The first check that fails is
    // returned with its own message.
    if (auto frame = ShowsFrame(s, 6, 4, 18, 74, 0x0A); !frame) return frame;
    if (auto title = ShowsText(s, 7, 20, "Drevik Bulletin Generator ", 0x0E); !title) return title;
    if (auto usage = ShowsText(s, 9, 7, "DVBULLET [/HELP] [/CONFIGURE] [/MAKE]", 0x0C); !usage) return usage;
    return ShowsText(s, 15, 13, "will create the bulletin according to the config info.", 0x03);
}

// The yes-or-no form that WaitFor takes. It drops the message, so the tests call
// ShowsTheFirstHelpPage again on the last screen to report what differed.
bool FirstHelpPageShown(const TerminalScreen& s) { return static_cast<bool>(ShowsTheFirstHelpPage(s)); }

TEST(TerminalResized, ThePictureComesBackWholeWithTheLayoutOfTheStart) {
    ScratchDir dir;
    ProgramOnTerminal program(dir, {"help"});
    TmuxSession& session = program.session;
    TerminalScreen s;
    ASSERT_TRUE(session.WaitFor(FirstHelpPageShown, &s)) << ShowsTheFirstHelpPage(s).message();

    // Smaller: the top-left part of the same picture.
    session.Resize(40, 10);
    // The title starts at column 20 and its 19 characters here end at column 38, inside the 40
    // that are left. Finding it at row 7 shows that the window was not centred anew for 10 rows.
    ASSERT_TRUE(session.WaitFor(
        [](const TerminalScreen& now) {
            return static_cast<bool>(ShowsText(now, 7, 20, "Drevik Bulletin Gen", 0x0E));
        },
        &s));
    EXPECT_TRUE(ShowsText(s, 6, 4, "\xDA\xC4\xC4", 0x0A));
    EXPECT_TRUE(ShowsText(s, 9, 7, "DVBULLET [/HELP] [/CONF", 0x0C));
    // The window starts at row 6, so none of it falls on two rows and there is no text to check.
    // What counts is that the program lives on: a size that would be refused at the start does not
    // end a run under way.
    session.Resize(6, 2);
    EXPECT_TRUE(session.WaitUntilBlocked());
    EXPECT_EQ(session.Query("#{pane_dead}"), "0");

    // Larger than at the start: the window stays where it was, whole again,
    // and nothing is drawn beyond the screen of the start.
    session.Resize(100, 30);
    EXPECT_TRUE(session.WaitFor(FirstHelpPageShown, &s)) << ShowsTheFirstHelpPage(s).message();
    // Blank above, below and to the right of the window, out to the new edges at row 29 and column
    // 99.
    EXPECT_TRUE(ShowsBlanks(s, 0, 0, 5, 99, 0x07));
    EXPECT_TRUE(ShowsBlanks(s, 19, 0, 29, 99, 0x07));
    EXPECT_TRUE(ShowsBlanks(s, 6, 75, 18, 99, 0x07));

    // Two keys still end the help, so no resize was taken for a key press.
    session.SendKeys({"Space"});
    ASSERT_TRUE(session.WaitForText("This program was designed"));
    session.SendKeys({"Space"});
    EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
