// Terminals of other sizes: too narrow or too short for the windows a run
// can open ends at once with 255 and says why; just tall enough works; and a
// terminal resized while the program runs shows the picture again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/terminal_program.h"

namespace {

void WriteGame(const ScratchDir& dir) {
    WriteSampleGame(dir / "GAME");
    WriteFile(dir / "DVBULLET.CFG",
              ConfigRecord(DosDirectory(dir / "GAME"), DosDirectory(dir.path()) + "DV.ASC",
                           DosDirectory(dir.path()) + "DV.ANS"));
}

// Runs the program in a shell that sends its standard error to a file.
std::vector<std::string> WithErrorsToFile(const ScratchDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/bin/sh", "-c", "\"$0\" \"$@\" 2>stderr.txt", dir.LinkProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

struct TooSmall {
    const char* name;
    std::vector<std::string> args;
    bool game;
    int columns, rows;
    const char* message;
};

void PrintTo(const TooSmall& c, std::ostream* out) { *out << c.name; }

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
    EXPECT_EQ(session.WaitForExit(), 255);
    EXPECT_EQ(ReadFile(dir / "stderr.txt"), c.message);
    // Nothing was touched: no configuration created, no bulletin written.
    EXPECT_EQ(FileExists(dir / "DVBULLET.CFG"), c.game);
    EXPECT_FALSE(FileExists(dir / "DV.ASC"));
}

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
    ASSERT_TRUE(session.WaitForText("This program was designed"));
    session.SendKeys({"Space"});
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalJustTallEnough, MakeOnNineRowsWritesTheBulletins) {
    ScratchDir dir;
    WriteGame(dir);
    TmuxSession session(WithErrorsToFile(dir, {"make"}), dir.path(), 80, 9);
    EXPECT_EQ(session.WaitForExit(), 0);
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
    EXPECT_TRUE(ShowsFrame(s, 0, 0, 8, 79, 0x0F));
    EXPECT_TRUE(ShowsText(s, 4, 2, "Drevik Directory:", 0x09));
    session.SendKeys({"Escape"});
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_TRUE(FileExists(dir / "DVBULLET.CFG"));
}

// The help window (13 rows by 71 columns) with its top-left corner at
// (top, left), the first page on it.
::testing::AssertionResult ShowsTheFirstHelpPage(const TerminalScreen& s, int top, int left) {
    if (auto frame = ShowsFrame(s, top, left, top + 12, left + 70, 0x0A); !frame) return frame;
    if (auto title = ShowsText(s, top + 1, left + 16, "Drevik Bulletin Generator ", 0x0E); !title)
        return title;
    if (auto usage = ShowsText(s, top + 3, left + 3, "DVBULLET [/HELP] [/CONFIGURE] [/MAKE]", 0x0C); !usage)
        return usage;
    return ShowsText(s, top + 9, left + 9, "will create the bulletin according to the config info.", 0x03);
}

std::pair<int, int> Cursor(TmuxSession& session) {
    const std::string at = session.Query("#{cursor_y},#{cursor_x}");
    return {std::stoi(at), std::stoi(at.substr(at.find(',') + 1))};
}

// A resized terminal shows each centred window centred on its new size, as
// if it had opened at it, with the cursor where it was in it; what does not
// fit starts at the top-left edge and is cut off.
TEST(TerminalResized, TheHelpIsCentredAgainWithItsCursor) {
    ScratchDir dir;
    ProgramOnTerminal program(dir, {"help"});
    TmuxSession& session = program.session;
    TerminalScreen s;
    auto firstPageAt = [&](int top, int left) {
        return session.WaitFor(
            [&](const TerminalScreen& now) {
                return static_cast<bool>(ShowsTheFirstHelpPage(now, top, left));
            },
            &s);
    };
    // (25 - 12 - 1) / 2 = 6 and (80 - 70 - 1) / 2 = 4.
    ASSERT_TRUE(firstPageAt(6, 4)) << ShowsTheFirstHelpPage(s, 6, 4).message();
    ASSERT_TRUE(session.WaitUntilBlocked());
    const auto [cursorRow, cursorColumn] = Cursor(session);

    // Larger: (30 - 12 - 1) / 2 = 8 and (100 - 70 - 1) / 2 = 14.
    session.Resize(100, 30);
    EXPECT_TRUE(firstPageAt(8, 14)) << ShowsTheFirstHelpPage(s, 8, 14).message();
    EXPECT_TRUE(ShowsBlanks(s, 0, 0, 7, 99, 0x07));
    EXPECT_TRUE(ShowsBlanks(s, 21, 0, 29, 99, 0x07));
    EXPECT_TRUE(ShowsBlanks(s, 8, 0, 20, 13, 0x07));
    EXPECT_TRUE(ShowsBlanks(s, 8, 85, 20, 99, 0x07));
    EXPECT_EQ(Cursor(session), std::make_pair(cursorRow + 2, cursorColumn + 10));

    // Smaller than the window: it starts at the top-left corner, cut off.
    session.Resize(40, 10);
    ASSERT_TRUE(session.WaitFor(
        [](const TerminalScreen& now) {
            return static_cast<bool>(ShowsText(now, 1, 16, "Drevik Bulletin Gen", 0x0E));
        },
        &s));
    EXPECT_TRUE(ShowsText(s, 0, 0, "\xDA\xC4\xC4", 0x0A));
    EXPECT_TRUE(ShowsText(s, 3, 3, "DVBULLET [/HELP] [/CONF", 0x0C));
    session.Resize(6, 2);
    EXPECT_TRUE(session.WaitUntilBlocked());
    EXPECT_EQ(session.Query("#{pane_dead}"), "0");

    session.Resize(80, 25);
    EXPECT_TRUE(firstPageAt(6, 4)) << ShowsTheFirstHelpPage(s, 6, 4).message();
    EXPECT_TRUE(ShowsBlanks(s, 0, 0, 5, 79, 0x07));
    EXPECT_EQ(Cursor(session), std::make_pair(cursorRow, cursorColumn));
    session.SendKeys({"Space"});
    ASSERT_TRUE(session.WaitForText("This program was designed"));
    session.SendKeys({"Space"});
    EXPECT_EQ(session.WaitForExit(), 0);
}

// The form begun on 132 by 50 and the terminal made 80 by 25: the caption
// stays at the top left, the main window and its fields come to where they
// stand on 80 by 25, the cursor in the field, and typing goes on there.
TEST(TerminalResized, TheFormShrunkKeepsItsFieldsOnTheScreen) {
    ScratchDir dir;
    ProgramOnTerminal program(dir, {"setup"}, 132, 50);
    TmuxSession& session = program.session;
    // (50 - 8 - 1) / 2 = 20 and (132 - 79 - 1) / 2 = 26; the fields from
    // inside row 3, column 22.
    ASSERT_TRUE(session.WaitFor([](const TerminalScreen& now) {
        return static_cast<bool>(ShowsText(now, 24, 28, "Drevik Directory:", 0x09));
    }));
    session.SendText("C:\\GAME");
    ASSERT_TRUE(session.WaitForText("C:\\GAME"));
    ASSERT_TRUE(session.WaitUntilBlocked());
    EXPECT_EQ(Cursor(session), std::make_pair(24, 49 + 7));

    session.Resize(80, 25);
    TerminalScreen s;
    ASSERT_TRUE(session.WaitFor(
        [](const TerminalScreen& now) { return static_cast<bool>(ShowsText(now, 12, 23, "C:\\GAME", 0x1F)); },
        &s));
    EXPECT_TRUE(ShowsFrame(s, 0, 0, 4, 30, 0x4F));
    EXPECT_TRUE(ShowsText(s, 2, 11, "Configure", 0x4F));
    EXPECT_TRUE(ShowsFrame(s, 8, 0, 16, 79, 0x0F));
    EXPECT_TRUE(ShowsText(s, 13, 2, "ASCII Bulletin File:", 0x09));
    EXPECT_TRUE(ShowsText(s, 14, 2, "ANSI Bulletin File:", 0x09));
    EXPECT_EQ(Cursor(session), std::make_pair(12, 23 + 7));

    session.SendText("X");
    EXPECT_TRUE(session.WaitForText("C:\\GAMEX"));
    EXPECT_EQ(Cursor(session), std::make_pair(12, 23 + 8));
    session.SendKeys({"Enter", "Enter", "Enter"});
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_EQ(ReadFile(dir / "DVBULLET.CFG").substr(0, 9), "C:\\GAMEX ");
}

}  // namespace
