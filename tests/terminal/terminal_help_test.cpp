// The help screen on a real terminal: both pages where they belong, a key
// for each page, and the make mode after it.
#include <gtest/gtest.h>

#include <string>

#include "support/terminal_program.h"

namespace {

constexpr char kPrompt[] = "Press a key when ready.";

// The help window's inside, on the screen: rows and columns count from the
// inside's top-left corner at (top + 1, left + 1).
struct HelpWindow {
    int top;
    int left;
    int Row(int insideRow) const { return top + 1 + insideRow; }
    int Column(int insideColumn) const { return left + 1 + insideColumn; }
};

constexpr HelpWindow kOn80x25{6, 4};

// Waits until the window has grown to its full size, `text` shows and the
// prompt under it, which is written last (on a slow host a look at the
// screen can fall between the two).
::testing::AssertionResult WaitForPage(TmuxSession& session, const HelpWindow& w, const std::string& text,
                                       TerminalScreen& screen) {
    const std::string glyphs = Cp437ToUtf8(text);
    bool shown = session.WaitFor(
        [&](const TerminalScreen& s) {
            return s.At(w.top + 12, w.left + 70).glyph == "\u2518" && s.Contains(glyphs) &&
                   s.Contains(kPrompt);
        },
        &screen);
    if (shown) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the help window never showed \"" << text << "\":\n";
    for (int r = 0; r < screen.rows; ++r) failure << "[" << screen.Row(r) << "]\n";
    return failure;
}

void ExpectHeading(const TerminalScreen& s, const HelpWindow& w) {
    EXPECT_TRUE(ShowsFrame(s, w.top, w.left, w.top + 12, w.left + 70, 0x0A));
    ExpectProgramHeading(s, w.Row(0), w.Column(15), "Help", w.Column(29));
    EXPECT_TRUE(ShowsText(s, w.Row(10), w.Column(23), kPrompt, 0x0F));
}

void ExpectFirstPage(const TerminalScreen& s, const HelpWindow& w) {
    ExpectHeading(s, w);
    struct Line {
        int row, column;
        unsigned char attribute;
        const char* text;
    };
    for (const Line& line : {
             Line{2, 2, 0x0C, "DVBULLET [/HELP] [/CONFIGURE] [/MAKE]"},
             Line{3, 4, 0x0B, "/HELP or HELP or /? or ?"},
             Line{4, 8, 0x03, "will bring up this screen."},
             Line{5, 4, 0x0B, "/CONFIGURE or CONFIGURE or /SETUP or SETUP"},
             Line{6, 8, 0x03, "will allow you to configure the program."},
             Line{7, 4, 0x0B, "/GENERATE or GENERATE or /MAKE or MAKE or /CREATE or CREATE"},
             Line{8, 8, 0x03, "will create the bulletin according to the config info."},
         }) {
        EXPECT_TRUE(ShowsText(s, w.Row(line.row), w.Column(line.column), line.text, line.attribute));
    }
    EXPECT_TRUE(ShowsBlanks(s, w.Row(9), w.Column(0), w.Row(9), w.Column(68), 0x0F));
}

void ExpectSecondPage(const TerminalScreen& s, const HelpWindow& w) {
    ExpectHeading(s, w);
    const char* lines[] = {
        "This program was designed to allow a sysop to create",
        "an improved version of the usual DREVIK bulletin.  Creating",
        "both an ASCII and an ANSI coded bulletin into any filename",
        "this program was designed to work around any BBS program.",
    };
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsText(s, w.Row(2 + i), w.Column(2), lines[i], 0x03));
    // The first page is gone: its last lines stood further right.
    EXPECT_FALSE(s.Contains("/GENERATE or GENERATE"));
    EXPECT_FALSE(s.Contains("will create the bulletin"));
    EXPECT_TRUE(ShowsBlanks(s, w.Row(2), w.Column(0), w.Row(9), w.Column(1), 0x0F));
}

TEST(TerminalHelpTest, BothPagesAKeyEachThenExitZero) {
    ScratchDir dir;
    ProgramOnTerminal program(dir, {"help"});
    TmuxSession& session = program.session;
    TerminalScreen screen;
    ASSERT_TRUE(WaitForPage(session, kOn80x25, "will create the bulletin", screen));
    ExpectFirstPage(screen, kOn80x25);
    // Outside the window the screen stays blank.
    EXPECT_TRUE(ShowsBlanks(screen, 0, 0, 5, 79, 0x07));
    EXPECT_TRUE(ShowsBlanks(screen, 19, 0, 24, 79, 0x07));

    session.SendKeys({"Space"});
    ASSERT_TRUE(WaitForPage(session, kOn80x25, "this program was designed to work around", screen));
    ExpectSecondPage(screen, kOn80x25);
    // The key of the first page did not end the second.
    EXPECT_EQ(session.Query("#{pane_dead}"), "0");

    session.SendKeys({"Enter"});
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalHelpTest, CentredOnALargerTerminal) {
    ScratchDir dir;
    ProgramOnTerminal program(dir, {"/?"}, 100, 30);
    TmuxSession& session = program.session;
    // (30 - 12 - 1) / 2 = 8 and (100 - 70 - 1) / 2 = 14.
    const HelpWindow on100x30{8, 14};
    TerminalScreen screen;
    ASSERT_TRUE(WaitForPage(session, on100x30, "will create the bulletin", screen));
    ExpectFirstPage(screen, on100x30);
    session.SendKeys({"Space"});
    ASSERT_TRUE(WaitForPage(session, on100x30, "this program was designed to work around", screen));
    ExpectSecondPage(screen, on100x30);
    session.SendKeys({"Space"});
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalHelpTest, MakeModeRunsAfterTheHelp) {
    ScratchDir dir;
    WriteSampleGame(dir / "GAME");
    WriteFile(dir / "DVBULLET.CFG",
              ConfigRecord(DosDirectory(dir / "GAME"), DosDirectory(dir.path()) + "DV.ASC",
                           DosDirectory(dir.path()) + "DV.ANS"));
    ProgramOnTerminal program(dir, {"?", "MAKE"});
    TmuxSession& session = program.session;
    TerminalScreen screen;
    ASSERT_TRUE(WaitForPage(session, kOn80x25, "will create the bulletin", screen));
    // Nothing is made while the help shows.
    EXPECT_FALSE(FileExists(dir / "DV.ASC"));
    // The interrupt keys are keys to the help, also when a make run follows.
    session.SendKeys({"C-c"});
    ASSERT_TRUE(WaitForPage(session, kOn80x25, "this program was designed to work around", screen));
    session.SendKeys({"C-\\"});
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_TRUE(FileExists(dir / "DV.ASC"));
    EXPECT_TRUE(FileExists(dir / "DV.ANS"));
    EXPECT_NE(ReadFile(dir / "DV.ASC").find("\r\n"), std::string::npos);
}

}  // namespace
