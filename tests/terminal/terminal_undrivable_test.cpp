// Standard input and output on a terminal whose type cannot place the
// cursor or is not known: the make mode runs as without a terminal, the help
// writes its text, and the configure mode refuses without touching the
// configuration.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/terminal_program.h"

namespace {

struct Undrivable {
    const char* name;
    const char* term;
    const char* problem;  // as the configure mode names it
};

void PrintTo(const Undrivable& c, std::ostream* out) { *out << c.name; }

const Undrivable kTypes[] = {
    {"Dumb", "dumb", "TERM=dumb cannot place the cursor"},
    {"Unknown", "vt-nosuch", "TERM=vt-nosuch is not a known terminal type"},
    {"Unset", "", "TERM is not set"},
};

class UndrivableTerminal : public ::testing::TestWithParam<Undrivable> {
protected:
    // The program in a shell that keeps its standard error in a file and
    // waits for a line after it, so the pane still shows what it wrote.
    std::unique_ptr<TmuxSession> Start(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"/bin/sh", "-c",
                                         "\"$0\" \"$@\" 2>stderr.txt; s=$?; printf AFTER; read x; exit $s",
                                         dir.LinkProgram()};
        argv.insert(argv.end(), args.begin(), args.end());
        return std::make_unique<TmuxSession>(argv, dir.path(), 80, 25, GetParam().term);
    }

    // Waits for the shell's mark, keeps what the pane shows, then lets the
    // shell end.
    int Finish(TmuxSession& session) {
        EXPECT_TRUE(session.WaitForText("AFTER"));
        shown = session.CaptureText();
        session.SendKeys({"Enter"});
        return session.WaitForExit();
    }

    ScratchDir dir;
    std::string shown;
};

TEST_P(UndrivableTerminal, ConfigureRefusesWith255AndLeavesTheFileAlone) {
    // A record the form would save changed (the directory gains a backslash).
    const std::string record = ConfigRecord("C:\\DREVIK", "C:\\BBS\\DV.ASC   ", "C:\\BBS\\DV.ANS");
    WriteFile(dir / "DVBULLET.CFG", record);
    auto session = Start({"setup"});
    EXPECT_EQ(Finish(*session), 255);
    EXPECT_EQ(ReadFile(dir / "stderr.txt"),
              std::string("dvbullet: the configure form cannot be shown: ") + GetParam().problem + "\n");
    EXPECT_EQ(ReadFile(dir / "DVBULLET.CFG"), record);
}

TEST_P(UndrivableTerminal, ConfigureDoesNotCreateAMissingFile) {
    auto session = Start({"/conf"});
    EXPECT_EQ(Finish(*session), 255);
    EXPECT_FALSE(FileExists(dir / "DVBULLET.CFG"));
}

TEST_P(UndrivableTerminal, HelpWritesItsText) {
    auto session = Start({"help"});
    EXPECT_EQ(Finish(*session), 0);
    // The lines start where the shell's cursor stood, at the top.
    const std::string& text = shown;
    EXPECT_EQ(text.substr(0, text.find('\n')), "               Drevik Bulletin Generator v 1.20 (Help)");
    EXPECT_NE(text.find("\n  DVBULLET [/HELP] [/CONFIGURE] [/MAKE]\n    /HELP or HELP or /? or ?\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  LanternLink Information Service.\nAFTER"), std::string::npos) << text;
    EXPECT_EQ(ReadFile(dir / "stderr.txt"), "");
}

TEST_P(UndrivableTerminal, MakeRunsAsWithoutATerminal) {
    WriteSampleGame(dir / "GAME");
    WriteFile(dir / "DVBULLET.CFG",
              ConfigRecord(DosDirectory(dir / "GAME"), DosDirectory(dir.path()) + "DV.ASC",
                           DosDirectory(dir.path()) + "DV.ANS"));
    auto session = Start({"make"});
    EXPECT_EQ(Finish(*session), 0);
    EXPECT_TRUE(FileExists(dir / "DV.ASC"));
    EXPECT_TRUE(FileExists(dir / "DV.ANS"));
    // Silent, as a scheduled run: the shell's mark is all the pane shows.
    EXPECT_EQ(shown.substr(0, 6), "AFTER\n");
    EXPECT_EQ(ReadFile(dir / "stderr.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(Types, UndrivableTerminal, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<Undrivable>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
