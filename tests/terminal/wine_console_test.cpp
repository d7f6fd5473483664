// The Windows program on a console: the build named by DV_WINDOWS_BUILD
// (scripts/windows sets it, with the wine prefix) run under wine in tmux,
// whose pane is wine's console. Its windows cell for cell, the configure
// form typed at, the file error report and the critical-error prompt, the
// exit codes, the console given back; and the console presenter's own
// tests, which need a console to run on. Without DV_WINDOWS_BUILD there is
// nothing to run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "support/terminal_cells.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// Wine's first start of a program takes a while.
constexpr Milliseconds kWineDeadline{20000};

std::string WindowsBuild() {
    const char* build = std::getenv("DV_WINDOWS_BUILD");
    return build ? build : "";
}

// `command` under wine, with the settings of wine this run was given.
std::vector<std::string> UnderWine(const std::vector<std::string>& command) {
    std::vector<std::string> argv = {"/usr/bin/env"};
    for (const char* name : {"WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "HOME"})
        if (const char* value = std::getenv(name)) argv.push_back(std::string(name) + "=" + value);
    argv.push_back("wine");
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

// The same where wine reads the command line as UTF-8, as a terminal's
// locale says; Windows' own code pages stay those of a US system (ANSI 1252,
// OEM 437).
std::vector<std::string> UnderWineInUtf8(const std::vector<std::string>& command) {
    std::vector<std::string> argv = UnderWine(command);
    argv.insert(argv.begin() + 1, "LANG=C.UTF-8");
    return argv;
}

// The DOS form of a path wine shows on its drive Z:.
std::string OnDriveZ(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

std::string Slot(const std::string& text, std::size_t size) {
    std::string slot = text.substr(0, size - 1);
    slot.resize(size, '\0');
    return slot;
}

// A field the form saved: its text, blanks to the field's width (55), zeros.
std::string SavedField(const std::string& text, std::size_t size) {
    return Slot(text + std::string(55 - text.size(), ' '), size);
}

// What the console shows once the program has ended: wine's console gives
// up its top line to the scroll-back as it closes.
std::string TextAfterTheEnd(TmuxSession& session) { return session.CaptureText(true); }

class WindowsProgram : public testing::Test {
protected:
    void SetUp() override {
        if (WindowsBuild().empty()) GTEST_SKIP() << "no Windows build named (scripts/windows runs these)";
        fs::copy_file(WindowsBuild() + "/dvbullet.exe", dir / "dvbullet.exe");
    }

    // The program on a console of `columns` by `rows`.
    std::unique_ptr<TmuxSession> Start(const std::vector<std::string>& args, int columns = 80,
                                       int rows = 25) {
        std::vector<std::string> command = {"dvbullet.exe"};
        command.insert(command.end(), args.begin(), args.end());
        return std::make_unique<TmuxSession>(UnderWine(command), dir.path(), columns, rows);
    }

    // A sample game in GAME and a configuration for it, all in DOS paths
    // with their drive letter.
    void WriteGame(const std::string& asciiPath = "BULL.TXT") {
        ProgramResult made = RunProgram(DVSAMPLE_PATH, "dvsample", {dir / "GAME"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        gameDirectory = OnDriveZ(dir / "GAME") + "\\";
        WriteFile(dir / "DVBULLET.CFG", Slot(gameDirectory, 60) + Slot(OnDriveZ(dir / asciiPath), 70) +
                                            Slot(OnDriveZ(dir / "BULL.ANS"), 70));
    }

    // The program as a scheduled task runs it: no console, output to files.
    ProgramResult RunWithoutAConsole(const std::string& keyword) {
        return RunProgram("/usr/bin/env", "env", UnderWine({dir / "dvbullet.exe", keyword}));
    }

    ScratchDir dir;
    std::string gameDirectory;
};

::testing::AssertionResult WaitForScreenText(TmuxSession& session, const std::string& cp437,
                                             TerminalScreen& screen) {
    const std::string glyphs = Cp437ToUtf8(cp437);
    if (session.WaitFor([&](const TerminalScreen& s) { return s.Contains(glyphs); }, &screen, kWineDeadline))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the console never showed \"" << glyphs << "\":\n";
    for (int r = 0; r < screen.rows; ++r) failure << "[" << screen.Row(r) << "]\n";
    return failure;
}

// A key typed before the help's first page waits for one (here before wine
// has even started the program, while the terminal under wine's console
// still echoes) is discarded as the wait begins: the page waits on.
TEST_F(WindowsProgram, AKeyTypedBeforeTheHelpWaitsIsDiscarded) {
    std::vector<std::string> argv = {"/bin/sh", "-c", "sleep 1; exec \"$@\"", "sh"};
    for (const std::string& arg : UnderWine({"dvbullet.exe", "HELP"})) argv.push_back(arg);
    TmuxSession session(argv, dir.path());
    session.SendText("x");
    TerminalScreen s;
    ASSERT_TRUE(WaitForScreenText(session, "will create the bulletin according to the config info.", s));
    std::this_thread::sleep_for(std::chrono::seconds(1));  // time enough for the key to end the page
    EXPECT_TRUE(session.Capture().Contains("will create the bulletin according to the config info."));
    session.SendKeys({"Space"});
    ASSERT_TRUE(WaitForScreenText(session, "Questions about this program are welcome.", s));
    session.SendKeys({"Space"});
    EXPECT_EQ(session.WaitForExit(kWineDeadline), 0);
}

// The first page of the help, cell for cell, where the PC's blinking shows
// as a bright background; the shell's text is back after the last key.
TEST_F(WindowsProgram, TheHelpsFirstPageAndTheConsoleGivenBack) {
    TmuxSession session(UnderWine({"cmd", "/c", "echo shell before& dvbullet.exe HELP"}), dir.path());
    TerminalScreen s;
    // The page's last line: wine's console may show the page a part at a time.
    ASSERT_TRUE(WaitForScreenText(session, "Press a key when ready.", s));
    constexpr int kTop = 6, kLeft = 4;
    auto row = [](int inside) { return kTop + 1 + inside; };
    auto column = [](int inside) { return kLeft + 1 + inside; };
    EXPECT_TRUE(ShowsFrame(s, kTop, kLeft, kTop + 12, kLeft + 70, 0x0A));
    ExpectProgramHeading(s, row(0), column(15), "Help", column(29), BitSeven::BrightBackground);
    EXPECT_TRUE(ShowsText(s, row(2), column(2), "DVBULLET [/HELP] [/CONFIGURE] [/MAKE]", 0x0C));
    EXPECT_TRUE(ShowsText(s, row(3), column(4), "/HELP or HELP or /? or ?", 0x0B));
    EXPECT_TRUE(ShowsText(s, row(4), column(8), "will bring up this screen.", 0x03));
    EXPECT_TRUE(
        ShowsText(s, row(7), column(4), "/GENERATE or GENERATE or /MAKE or MAKE or /CREATE or CREATE", 0x0B));
    EXPECT_TRUE(ShowsText(s, row(10), column(23), "Press a key when ready.", 0x0F));
    EXPECT_FALSE(s.Contains("shell before")) << "the help covers the shell's screen";

    session.SendKeys({"Space"});
    ASSERT_TRUE(WaitForScreenText(session, "Questions about this program are welcome.", s));
    session.SendKeys({"Space"});
    EXPECT_EQ(session.WaitForExit(kWineDeadline), 0);
    const std::string after = TextAfterTheEnd(session);
    EXPECT_EQ(after.rfind("shell before", 0), 0u) << after;
    EXPECT_EQ(after.find("Press a key"), std::string::npos) << after;
}

// A DOS path typed in any case is shown and stored in capitals, drive
// letter and all; Enter on the last field saves and leaves.
TEST_F(WindowsProgram, TheConfigureFormTakesADosPathTypedAtTheConsole) {
    auto session = Start({"SETUP"});
    TerminalScreen s;
    ASSERT_TRUE(WaitForScreenText(*session, "ANSI Bulletin File:", s));
    session->SendText("c:\\game\\");
    ASSERT_TRUE(WaitForScreenText(*session, "C:\\GAME\\", s));
    EXPECT_EQ(s.Text(12, 23, 8), "C:\\GAME\\") << "the game directory's field";
    session->SendKeys({"Enter"});
    session->SendText("c:\\bbs\\bull.txt");
    session->SendKeys({"Enter"});
    session->SendText("c:/bbs/bull.ans");
    session->SendKeys({"Enter"});
    EXPECT_EQ(session->WaitForExit(kWineDeadline), 0);
    EXPECT_EQ(ReadFile(dir / "DVBULLET.CFG"), SavedField("C:\\GAME\\", 60) +
                                                  SavedField("C:\\BBS\\BULL.TXT", 70) +
                                                  SavedField("C:\\BBS\\BULL.ANS", 70));
}

// The file error report, in the progress window's place, names the file by
// its DOS path; the run ends with 99 once a key is pressed.
TEST_F(WindowsProgram, TheFileErrorReportOverTheProgressWindow) {
    WriteGame();
    fs::remove(dir / "GAME/DVDATA.DAT");
    auto session = Start({"MAKE"});
    TerminalScreen s;
    ASSERT_TRUE(WaitForScreenText(*session, "Press a key when ready.", s));
    constexpr int kTop = 8, kLeft = 9;
    auto row = [](int inside) { return kTop + 1 + inside; };
    auto column = [](int inside) { return kLeft + 1 + inside; };
    EXPECT_TRUE(ShowsFrame(s, kTop, kLeft, kTop + 8, kLeft + 60, 0x4F));
    EXPECT_TRUE(ShowsText(s, row(0), column(11), "ERROR:  Unable to open/create a file", 0x4E));
    EXPECT_TRUE(ShowsText(s, row(1), column(12), gameDirectory + "DVDATA.DAT", 0x4E));
    EXPECT_TRUE(ShowsText(s, row(2), column(12), "File not found, or path is nonexistent.", 0x4E));
    EXPECT_TRUE(ShowsText(s, row(6), column(18), "Press a key when ready.", 0x4F));
    session->SendKeys({"Enter"});
    EXPECT_EQ(session->WaitForExit(kWineDeadline), 99);
    EXPECT_FALSE(FileExists(dir / "BULL.TXT"));
}

// A read that fails as a bad disk's does (wine reads /proc/self/mem so)
// asks at the critical-error prompt; Fail leads to the report and 93.
TEST_F(WindowsProgram, AFailingReadAsksAtTheCriticalErrorPrompt) {
    WriteGame();
    fs::remove(dir / "GAME/DVDATA.DAT");
    fs::create_symlink("/proc/self/mem", dir / "GAME/DVDATA.DAT");
    auto session = Start({"MAKE"});
    TerminalScreen s;
    ASSERT_TRUE(WaitForScreenText(*session, "[DOS Critical Error]", s));
    EXPECT_TRUE(s.Contains("[Abort]  [Retry]  [Ignore]  [Fail]"));
    session->SendKeys({"f"});
    ASSERT_TRUE(WaitForScreenText(*session, "An unknown error occured.", s));
    session->SendKeys({"Enter"});
    EXPECT_EQ(session->WaitForExit(kWineDeadline), 93);
    EXPECT_FALSE(FileExists(dir / "BULL.TXT"));
}

// A console too small ends the run with 255 and says what it lacks; Ctrl+C
// ends it as Windows does (0xC000013A, whose low byte wine gives back) with
// the console given back; a whole run says what it wrote.
TEST_F(WindowsProgram, ExitCodesAndWhatTheConsoleShowsAfterwards) {
    struct Case {
        std::vector<std::string> args;
        int columns, rows;
        int code;
        const char* shownAfter;
    } cases[] = {
        {{"HELP"}, 79, 25, 255, "this terminal has 79 columns and 25 rows; the help needs at least 80"},
        {{"HELP"}, 80, 12, 255, "Unsupported 12-row video mode -- exiting!"},
        {{"MAKE"}, 80, 25, 0, "dvbullet: wrote the plain bulletin "},
    };
    WriteGame();
    for (const Case& c : cases) {
        auto session = Start(c.args, c.columns, c.rows);
        EXPECT_EQ(session->WaitForExit(kWineDeadline), c.code) << c.args[0];
        const std::string after = TextAfterTheEnd(*session);
        EXPECT_NE(after.find(c.shownAfter), std::string::npos) << after;
    }
    EXPECT_NE(ReadFile(dir / "BULL.TXT").find("\r\n"), std::string::npos);

    auto session = Start({"HELP"});
    TerminalScreen s;
    ASSERT_TRUE(WaitForScreenText(*session, "Press a key when ready.", s));
    session->SendKeys({"C-c"});
    EXPECT_EQ(session->WaitForExit(kWineDeadline), 0x3A);
    const std::string after = TextAfterTheEnd(*session);
    EXPECT_EQ(after.find("Press a key"), std::string::npos) << after;
}

// Without a console (the Task Scheduler's run, output to a file) nothing
// waits: the make run is silent, the help prints its text.
TEST_F(WindowsProgram, WithoutAConsoleNothingWaits) {
    WriteGame();
    const ProgramResult make = RunWithoutAConsole("MAKE");
    EXPECT_EQ(make.exitCode, 0) << make.err;
    EXPECT_EQ(make.out, "");
    EXPECT_TRUE(FileExists(dir / "BULL.ANS"));
    const ProgramResult help = RunWithoutAConsole("HELP");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("DVBULLET [/HELP] [/CONFIGURE] [/MAKE]\r\n"), std::string::npos) << help.out;
}

// A bulletin path naming a file the run reads, by another name (its case),
// is refused: the volume and the file index tell it is the same file.
TEST_F(WindowsProgram, ABulletinNeverReplacesWhatTheRunReads) {
    for (const char* read : {"game/dvdata.DAT", "dvbullet.CFG", "DVBULLET.EXE"}) {
        WriteGame(read);
        const std::string before = ReadFile(dir / "GAME/DVDATA.DAT") + ReadFile(dir / "DVBULLET.CFG");
        const std::string program = ReadFile(dir / "dvbullet.exe");
        const ProgramResult make = RunWithoutAConsole("MAKE");
        EXPECT_EQ(make.exitCode, 95) << read;
        EXPECT_NE(make.err.find("the program reads this file"), std::string::npos) << make.err;
        EXPECT_EQ(ReadFile(dir / "GAME/DVDATA.DAT") + ReadFile(dir / "DVBULLET.CFG"), before) << read;
        EXPECT_EQ(ReadFile(dir / "dvbullet.exe"), program) << read;
        EXPECT_FALSE(FileExists(dir / "BULL.ANS")) << read;
    }
}

// A configuration another program holds open past the minute the run
// waits for it: SETUP ends with 99 and the reason, and the file is as it
// was, never made again (which emptied it once the holder let go).
TEST_F(WindowsProgram, SetupKeepsAConfigurationHeldPastTheWait) {
    WriteGame();
    const std::string stored = ReadFile(dir / "DVBULLET.CFG");
    std::thread holder([&] {
        RunProgram("/usr/bin/env", "env",
                   UnderWine({WindowsBuild() + "/dvhold.exe", OnDriveZ(dir / "DVBULLET.CFG"), "70"}));
    });
    for (int i = 0; i < 200 && !FileExists(dir / "DVBULLET.CFG.held"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(FileExists(dir / "DVBULLET.CFG.held")) << "the holder never held the configuration";
    const ProgramResult setup = RunWithoutAConsole("SETUP");
    holder.join();
    EXPECT_EQ(setup.exitCode, 99);
    EXPECT_NE(setup.err.find(OnDriveZ(dir / "DVBULLET.CFG") +
                             ": File in use by another program. (another program holds it open)"),
              std::string::npos)
        << setup.err;
    EXPECT_EQ(ReadFile(dir / "DVBULLET.CFG"), stored);
}

// The reasons of a make run are Linux's, each naming the path looked at.
TEST_F(WindowsProgram, AMakeRunGivesTheReasonsLinuxGives) {
    WriteGame();
    fs::create_directory(dir / "FOLDER");
    WriteFile(dir / "AFILE", "x");
    const std::string here = OnDriveZ(dir.path());
    struct Case {
        std::string directory, ascii;
        int exitCode;
        std::string line;
    } cases[] = {
        {gameDirectory, here + "\\FOLDER", 95,
         here + "\\FOLDER: Cannot access file. (a folder, not a file: not replaced)"},
        {here + "\\AFILE\\", here + "\\BULL.TXT", 96,
         here + "\\AFILE\\DREVIK.OVR: File not found, or path is nonexistent. (Not a directory)"},
        // An empty path, as the folder it is looked for in: the run's own.
        {gameDirectory, "", 95,
         OnDriveZ(fs::current_path().string()) +
             "\\: File not found, or path is nonexistent. (No such file or directory)"},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "DVBULLET.CFG",
                  Slot(c.directory, 60) + Slot(c.ascii, 70) + Slot(OnDriveZ(dir / "BULL.ANS"), 70));
        const ProgramResult make = RunWithoutAConsole("MAKE");
        EXPECT_EQ(make.exitCode, c.exitCode) << c.ascii;
        EXPECT_NE(make.err.find("dvbullet: " + c.line + "\r\n"), std::string::npos) << make.err;
    }
}

// SETUP of a program in the Windows folder makes no configuration there,
// and says how to set a game up instead.
TEST_F(WindowsProgram, SetupMakesNoConfigurationInTheWindowsFolder) {
    const char* prefix = std::getenv("WINEPREFIX");
    ASSERT_NE(prefix, nullptr);
    const std::string folder =
        std::string(prefix) + "/drive_c/windows/dvtest-" + fs::path(dir.path()).filename().string();
    fs::create_directories(folder);
    fs::copy_file(dir / "dvbullet.exe", folder + "/dvbullet.exe");
    const ProgramResult setup =
        RunProgram("/usr/bin/env", "env", UnderWine({folder + "/dvbullet.exe", "SETUP"}));
    const bool made = FileExists(folder + "/DVBULLET.CFG");
    fs::remove_all(folder);
    EXPECT_EQ(setup.exitCode, 99);
    EXPECT_FALSE(made);
    EXPECT_NE(setup.err.find("not created in a system program folder"), std::string::npos) << setup.err;
    EXPECT_NE(setup.err.find("copy C:\\windows\\dvtest-"), std::string::npos) << setup.err;
}

// dvconfig.exe takes its arguments from the wide command line, whatever the
// ANSI code page, and a folder as FILE however it is written; it stores code
// page 437 and shows the stored text in the code page its reader uses (437
// here, redirected as on wine's console).
TEST_F(WindowsProgram, DvconfigTakesAFolderAndAnAccentedPathInEveryForm) {
    WriteGame();
    fs::copy_file(WindowsBuild() + "/dvconfig.exe", dir / "dvconfig.exe");
    fs::create_directory(dir / "CAF\xC3\x89");
    const std::string longFolder = dir / (std::string(130, 'L') + "/" + std::string(130, 'M'));
    fs::create_directories(longFolder);
    const std::string door = dir / "CAF\xC3\x89/DOOR";
    fs::create_directories(door);
    const std::string ascii = OnDriveZ(dir.path()) + "\\CAF\xC3\x89\\B.ASC";
    const std::string stored = OnDriveZ(dir.path()) + "\\CAF\x90\\B.ASC";
    struct Case {
        std::string file, folder;
    } cases[] = {
        {OnDriveZ(dir.path()) + "\\", dir.path()},
        {OnDriveZ(dir.path()) + "/", dir.path()},
        {OnDriveZ(longFolder), longFolder},
        {OnDriveZ(longFolder) + "\\", longFolder},
        {OnDriveZ(door), door},
    };
    for (const Case& c : cases) {
        fs::remove(c.folder + "/DVBULLET.CFG");
        const ProgramResult written = RunProgram("/usr/bin/env", "env",
                                                 UnderWineInUtf8({dir / "dvconfig.exe", c.file, gameDirectory,
                                                                  ascii, OnDriveZ(dir / "BULL.ANS")}));
        EXPECT_EQ(written.exitCode, 0) << c.file << "\n" << written.err;
        EXPECT_EQ(ReadFile(c.folder + "/DVBULLET.CFG").substr(60, stored.size() + 1), stored + ' ') << c.file;
        const ProgramResult shown =
            RunProgram("/usr/bin/env", "env", UnderWineInUtf8({dir / "dvconfig.exe", c.file}));
        EXPECT_EQ(shown.exitCode, 0) << c.file << "\n" << shown.err;
        EXPECT_NE(shown.out.find("\r\nascii-bulletin=" + stored + "\r\n"), std::string::npos) << shown.out;
    }
}

// On wine's console the stored É shows as É.
TEST_F(WindowsProgram, DvconfigShowsTheStoredTextOnTheConsole) {
    WriteGame();
    fs::copy_file(WindowsBuild() + "/dvconfig.exe", dir / "dvconfig.exe");
    WriteFile(dir / "DVBULLET.CFG", Slot(gameDirectory, 60) +
                                        Slot(OnDriveZ(dir.path()) + "\\CAF\x90.ASC", 70) +
                                        Slot(OnDriveZ(dir / "BULL.ANS"), 70));
    TmuxSession session(UnderWine({"dvconfig.exe", OnDriveZ(dir.path())}), dir.path());
    TerminalScreen s;
    EXPECT_TRUE(session.WaitFor(
        [](const TerminalScreen& screen) { return screen.Contains("\\CAF\u00C9.ASC"); }, &s, kWineDeadline))
        << s.Row(0);
    EXPECT_EQ(session.WaitForExit(kWineDeadline), 0);
}

// The console presenter's own tests (cells read back, keys put in with
// WriteConsoleInputW) on wine's console.
TEST_F(WindowsProgram, TheConsolePresentersTestsOnAConsole) {
    const std::string log = dir / "console-test.log";
    const std::string test = WindowsBuild() + "/tests/screen_console_windows_test.exe";
    std::string command;
    for (const std::string& word : UnderWine({test})) command += "'" + word + "' ";
    TmuxSession session({"/bin/sh", "-c", command + "> '" + log + "' 2>&1"}, dir.path());
    EXPECT_EQ(session.WaitForExit(kWineDeadline), 0) << ReadFile(log);
    EXPECT_EQ(ReadFile(log).find("SKIPPED"), std::string::npos) << ReadFile(log);
}

}  // namespace
