// The colours of every kind of window on the terminal types sysops use: a
// 256-colour description (bright foregrounds as colours 8 to 15) and three
// 8-colour ones with exactly 64 colour pairs (bright foregrounds as bold).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/terminal_program.h"

namespace {

// One terminal description under test. The name is used three ways: as the terminfo entry looked
// up in SetUp, as the terminal type handed to the program's session, and as the suffix of the
// test's name.
struct TerminalType {
    const char* name;
    bool sixteenColours;  // else 8 colours, bright as bold
};

void PrintTo(const TerminalType& type, std::ostream* out) { *out << type.name; }

const TerminalType kTypes[] = {
    {"tmux-256color", true},
    {"screen", false},
    {"xterm", false},
    {"linux", false},
};

// The terminal database entry of `name`, where Debian's ncurses puts it.
bool TerminfoHas(const std::string& name) {
    // Entries sit in a subdirectory named after their first letter, so xterm is looked for as
    // /etc/terminfo/x/xterm, then under the other two roots. One readable copy is enough.
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
        if (access((std::string(dir) + "/" + name[0] + "/" + name).c_str(), R_OK) == 0) return true;
    return false;
}

class TerminalColours : public ::testing::TestWithParam<TerminalType> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing entry is
        // reported as that and not as a string of wrong colours.
        ASSERT_TRUE(TerminfoHas(GetParam().name))
            << "no terminfo entry " << GetParam().name << " (scripts/test installs ncurses-base)";
    }

    // The size stays at 80 by 25 because the tests' row and column numbers are worked out for it.
    // What the program is to find in dir must be written before this call.
    std::unique_ptr<ProgramOnTerminal> Start(const std::vector<std::string>& args) {
        return std::make_unique<ProgramOnTerminal>(dir, args, 80, 25, GetParam().name);
    }

    // A cell in a bright foreground: colours 8 to 15 where the terminal has
    // 16, else bold over colours 0 to 7.
    ::testing::AssertionResult BrightDrawnAsTheTypeDoes(const TerminalCell& cell, int colour) {
        // Colour 3, for example, must come as foreground 11 without bold on tmux-256color, and as
        // foreground 3 with bold on the other types. Colour here is in the terminal's order, 0 to
        // 7, not the order of the attribute bytes.
        bool right =
            GetParam().sixteenColours ? cell.fg == colour + 8 && !cell.bold : cell.fg == colour && cell.bold;
        if (right) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "bright colour " << colour << " came as fg " << cell.fg << (cell.bold ? " bold" : "");
    }

    ::testing::AssertionResult WaitForAll(TmuxSession& session, const std::string& first,
                                          const std::string& last, TerminalScreen& screen) {
        // Both texts must stand in the same capture, so that a half-drawn window does not pass.
        // They are given as CP437 bytes and converted because the screen is searched as UTF-8;
        // "\xC0\xC4" is the start of a frame's bottom edge.
        auto shown = [&](const TerminalScreen& s) {
            return s.Contains(Cp437ToUtf8(first)) && s.Contains(Cp437ToUtf8(last));
        };
        if (session.WaitFor(shown, &screen)) return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "the screen never showed \"" << first << "\" and \"" << last << "\":\n";
        for (int r = 0; r < screen.rows; ++r) failure << "[" << screen.Row(r) << "]\n";
        return failure;
    }

    // Goes before PatchByte or remove in a test, since those alter files that the sample game puts
    // there.
    void WriteGame() {
        WriteSampleGame(dir / "GAME");
        WriteFile(dir / "DVBULLET.CFG",
                  ConfigRecord(DosDirectory(dir / "GAME"), DosDirectory(dir.path()) + "DV.ASC",
                               DosDirectory(dir.path()) + "DV.ANS"));
    }

    // Each test gets a fresh fixture and so its own directory. As a member it outlives the program
    // held in the test body, which is destroyed first.
    ScratchDir dir;
};

TEST_P(TerminalColours, Help) {
    auto program = Start({"help"});
    TmuxSession& session = program->session;
    TerminalScreen s;
    // The window is 13 by 71 at (6, 4); its inside starts at (7, 5).
    ASSERT_TRUE(WaitForAll(session, "Press a key when ready.", "\xC0\xC4", s));
    EXPECT_TRUE(ShowsFrame(s, 6, 4, 18, 74, 0x0A));
    ExpectProgramHeading(s, 7, 20, "Help", 34);
    EXPECT_TRUE(ShowsText(s, 9, 7, "DVBULLET [/HELP] [/CONFIGURE] [/MAKE]", 0x0C));
    EXPECT_TRUE(ShowsText(s, 10, 9, "/HELP or HELP or /? or ?", 0x0B));
    EXPECT_TRUE(ShowsText(s, 11, 13, "will bring up this screen.", 0x03));
    EXPECT_TRUE(ShowsText(s, 17, 28, "Press a key when ready.", 0x0F));
    EXPECT_TRUE(ShowsBlanks(s, 0, 0, 5, 79, 0x07));
    EXPECT_TRUE(BrightDrawnAsTheTypeDoes(s.At(7, 20), 3));  // yellow: bright brown
    EXPECT_EQ(s.At(11, 13).fg, 6) << "cyan is not bright";
    EXPECT_FALSE(s.At(11, 13).bold);
    session.SendKeys({"Escape"});
    ASSERT_TRUE(session.WaitForText("This program was designed"));
    session.SendKeys({"Escape"});
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_P(TerminalColours, ConfigureForm) {
    auto program = Start({"setup"});
    TmuxSession& session = program->session;
    TerminalScreen s;
    ASSERT_TRUE(WaitForAll(session, "ANSI Bulletin File:", "\xC0\xC4", s));
    // A blank's foreground cannot be seen, and bold on a blank is not sent:
    // the fields, blank, are told by their backgrounds.
    ASSERT_TRUE(
        session.WaitFor([](const TerminalScreen& now) { return ColoursOfCell(now.At(12, 23)).bg == 4; }, &s));
    EXPECT_TRUE(ShowsFrame(s, 0, 0, 4, 30, 0x4F));
    EXPECT_TRUE(ShowsText(s, 2, 11, "Configure", 0x4F));
    EXPECT_TRUE(ShowsFrame(s, 8, 0, 16, 79, 0x0F));
    ExpectProgramHeading(s, 9, 18, "Configure", 35);
    EXPECT_TRUE(ShowsText(s, 12, 2, "Drevik Directory:", 0x09));
    // The field being edited in white on blue, the others light grey on black.
    EXPECT_TRUE(ShowsBlanks(s, 12, 23, 12, 77, 0x1F));
    EXPECT_TRUE(ShowsBlanks(s, 13, 23, 14, 77, 0x07));
    EXPECT_TRUE(BrightDrawnAsTheTypeDoes(s.At(12, 2), 4));  // light blue
    session.SendText("c:\\");
    ASSERT_TRUE(session.WaitFor([](const TerminalScreen& now) { return now.Text(12, 23, 3) == "C:\\"; }, &s));
    EXPECT_TRUE(ShowsText(s, 12, 23, "C:\\", 0x1F));
    session.SendKeys({"Escape"});
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_P(TerminalColours, ProgressWindowWaitingAndCurrentSteps) {
    WriteGame();
    PatchByte(dir / "GAME/DREVIK.OVR", 4, 0x00);  // a version the probe does not know: it waits
    auto program = Start({"make"});
    TmuxSession& session = program->session;
    TerminalScreen s;
    // The window is 9 by 61 at (8, 9); its inside starts at (9, 10).
    ASSERT_TRUE(WaitForAll(session, "Press a key to exit.", "\xF9 Finishing up", s));
    EXPECT_TRUE(ShowsFrame(s, 8, 9, 16, 69, 0x0F));
    ExpectProgramHeading(s, 9, 15, "Make Bulletin", 34);
    EXPECT_TRUE(ShowsText(s, 12, 15, "\xFE", 0x8E));
    EXPECT_TRUE(ShowsText(s, 12, 17, "Initializing", 0x0B));
    EXPECT_TRUE(ShowsText(s, 13, 15, "\xF9 Scanning Players", 0x08));
    EXPECT_TRUE(ShowsText(s, 14, 45, "\xF9 Finishing up", 0x08));
    EXPECT_TRUE(ShowsText(s, 15, 16, "DREVIK version UNKNOWN! -- Press a key to exit.", 0x0C));
    EXPECT_TRUE(BrightDrawnAsTheTypeDoes(s.At(13, 15), 0));  // dark grey: bright black
    session.SendKeys({"Space"});
    EXPECT_EQ(session.WaitForExit(), 100);
}

TEST_P(TerminalColours, FileErrorReport) {
    WriteGame();
    // The configuration still names the game's directory; just this one file in it is gone, which
    // brings up the report and ends the run with 99.
    std::remove((dir / "GAME/DVDATA.DAT").c_str());
    auto program = Start({"make"});
    TmuxSession& session = program->session;
    TerminalScreen s;
    ASSERT_TRUE(WaitForAll(session, "Press a key when ready.", "- Recommendation -", s));
    EXPECT_TRUE(ShowsFrame(s, 8, 9, 16, 69, 0x4F));
    EXPECT_TRUE(ShowsText(s, 9, 21, "ERROR:  Unable to open/create a file", 0x4E));
    EXPECT_TRUE(ShowsText(s, 10, 12, "Filename:", 0x4F));
    EXPECT_TRUE(ShowsText(s, 11, 22, "File not found, or path is nonexistent.", 0x4E));
    EXPECT_TRUE(ShowsText(s, 12, 30, "- Recommendation -", 0x4F));
    // Blank cells inside the window must carry its red background, not the 0x07 of the empty
    // screen.
    EXPECT_TRUE(ShowsBlanks(s, 15, 10, 15, 27, 0x4F));
    // Background 4 of attribute 0x4F is 1 in the terminal's order. The raw cell is checked here.
    EXPECT_EQ(s.At(12, 30).bg, 1) << "red background";
    session.SendKeys({"Enter"});
    EXPECT_EQ(session.WaitForExit(), 99);
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalColours, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<TerminalType>& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so tmux-256color becomes tmux_256color.
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
