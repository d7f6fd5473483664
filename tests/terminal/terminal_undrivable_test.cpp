// Standard input and output on a terminal whose type cannot place the
// cursor or is not known: the make mode runs as without a terminal, the help
// writes its text, and the configure mode refuses without touching the
// configuration.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

// As root, the terminal library reads only descriptions that root's own
// files hold: a folder of descriptions that the environment names and
// another account could change is not searched, so a type described only
// there is unknown, and the configure form refuses.
struct DescriptionFolder {
    const char* name;
    const char* variable;  // how the environment names the folder
    uid_t owner;
    mode_t mode;
    bool used;
};

void PrintTo(const DescriptionFolder& c, std::ostream* out) { *out << c.name; }

const DescriptionFolder kFolders[] = {
    {"RootsOwn", "TERMINFO", 0, 0755, true},
    {"AnotherAccounts", "TERMINFO", 65534, 0755, false},
    {"RootsThatOthersMayWrite", "TERMINFO", 0, 0777, false},
    {"AnotherAccountsInTheList", "TERMINFO_DIRS", 65534, 0755, false},
    {"AnotherAccountsAtHome", "HOME", 65534, 0755, false},
};

class RootsTerminalDescriptions : public ::testing::TestWithParam<DescriptionFolder> {};

TEST_P(RootsTerminalDescriptions, OnlyRootsOwnFilesDescribeTheTerminal) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root: another user's environment is that user's own";
    const DescriptionFolder& c = GetParam();
    ScratchDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);  // root's alone on the way
    const bool home = std::string(c.variable) == "HOME";
    const std::string named = dir / "descriptions";
    const std::string folder = home ? named + "/.terminfo" : named;
    std::filesystem::create_directories(folder);
    const std::string compile =
        "infocmp -x xterm | sed 's/^xterm|[^,]*,/dvprobe|a type only this test knows,/' >" +
        dir / "dvprobe.src" + " && tic -x -o " + folder + " " + dir / "dvprobe.src";
    ASSERT_EQ(std::system(compile.c_str()), 0) << "infocmp and tic are needed";
    ASSERT_EQ(std::system(("chown -R " + std::to_string(c.owner) + " " + named).c_str()), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
    const std::vector<std::string> argv = {
        "/bin/sh", "-c",
        std::string(c.variable) + "=\"$1\" \"$0\" setup 2>stderr.txt; s=$?; printf AFTER; read x; exit $s",
        dir.LinkProgram(), named};
    TmuxSession session(argv, dir.path(), 80, 25, "dvprobe");
    if (c.used) {
        EXPECT_TRUE(session.WaitForText("ANSI Bulletin File:"));
        session.SendKeys({"Escape"});
    }
    EXPECT_TRUE(session.WaitForText("AFTER"));
    session.SendKeys({"Enter"});
    const int code = session.WaitForExit();
    const std::string refused =
        "dvbullet: the configure form cannot be shown: TERM=dvprobe is not a known terminal type\n";
    if (c.used) {
        EXPECT_NE(ReadFile(dir / "stderr.txt"), refused);
    } else {
        EXPECT_EQ(code, 255);
        EXPECT_EQ(ReadFile(dir / "stderr.txt"), refused);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, RootsTerminalDescriptions, ::testing::ValuesIn(kFolders),
                         [](const ::testing::TestParamInfo<DescriptionFolder>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
