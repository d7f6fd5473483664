// The built program run as a scheduled job runs it: no terminal, exit codes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

constexpr char kOpenMessage[] = "Error opening Configuration file.\n";
constexpr char kCreateMessage[] = "Unable to create Configuration File.\n";

// The help without a screen: the heading once, then the rows of both pages
// below it, each line at its column inside the window (the title centred at
// 15, the author at 29), the blank row of the first page kept, the prompts
// left out.
const std::string kHelpText =
    "               Drevik Bulletin Generator v 1.20 (Help)\n"
    "                             By Pemberly\n"
    "  DVBULLET [/HELP] [/CONFIGURE] [/MAKE]\n"
    "    /HELP or HELP or /? or ?\n"
    "        will bring up this screen.\n"
    "    /CONFIGURE or CONFIGURE or /SETUP or SETUP\n"
    "        will allow you to configure the program.\n"
    "    /GENERATE or GENERATE or /MAKE or MAKE or /CREATE or CREATE\n"
    "        will create the bulletin according to the config info.\n"
    "\n"
    "  This program was designed to allow a sysop to create\n"
    "  an improved version of the usual DREVIK bulletin.  Creating\n"
    "  both an ASCII and an ANSI coded bulletin into any filename\n"
    "  this program was designed to work around any BBS program.\n"
    "  Questions about this program are welcome.  Of my many\n"
    "  addresses, this one is the most stable:\n"
    "  Pemberly, account 555-0142 on the\n"
    "  LanternLink Information Service.\n";

struct ProgramInScratch {
    ScratchDir dir;
    std::string program = dir.LinkProgram();
    std::string config = dir / "DVBULLET.CFG";

    ProgramResult operator()(const std::vector<std::string>& args, const RunOptions& options = {}) const {
        return RunProgram(program, program, args, options);
    }
};

// As `dvbullet --help | less`, a typo in a crontab or an event log meets it.
TEST(ProgramExitCodes, HelpAloneWritesItsTextAndEndsAtOnceWithZero) {
    const std::vector<std::vector<std::string>> commandLines = {{},
                                                                {"help"},
                                                                {"/?"},
                                                                {"--help"},
                                                                {"-h"},
                                                                {"nonsense"},
                                                                {"MAEK"},
                                                                {""},
                                                                {"x", "y", "z", "make"},
                                                                {"\xFF\xFE\x80"},
                                                                {std::string(70000, 'q')}};
    for (const auto& args : commandLines) {
        ProgramInScratch run;
        auto started = std::chrono::steady_clock::now();
        ProgramResult result = run(args);
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(result.exitCode, 0) << (args.empty() ? "" : args[0].substr(0, 20));
        EXPECT_EQ(result.out, kHelpText);
        EXPECT_EQ(result.err, "");
        EXPECT_LT(seconds, 10.0) << "without a keyboard the help pages do not wait";
        EXPECT_FALSE(FileExists(run.config));
    }
}

TEST(ProgramExitCodes, SetupCreatesTheConfigurationBesideTheProgram) {
    ProgramInScratch run;
    ProgramResult result = run({"SETUP"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    // Without a keyboard the form ends untouched: three empty fields saved.
    EXPECT_EQ(ReadFile(run.config), std::string(200, '\0'));
}

TEST(ProgramExitCodes, SetupSavesTheLoadedRecordAndKeepsBytesBeyondIt) {
    ProgramInScratch run;
    std::string stored = "C:\\GAME" + std::string(48, ' ');
    stored.resize(60, '\0');
    stored += std::string(140, '\0') + "tail";
    WriteFile(run.config, stored);
    ProgramResult result = run({"setup"});
    EXPECT_EQ(result.exitCode, 0);
    std::string expected = "C:\\GAME\\";
    expected.resize(200, '\0');
    EXPECT_EQ(ReadFile(run.config), expected + "tail");
}

TEST(ProgramExitCodes, RelativeProgramPathFindsItsDirectory) {
    ProgramInScratch run;
    RunOptions inDir;
    inDir.workDir = run.dir.path();
    ProgramResult result = RunProgram(run.program, "./dvbullet", {"/setup"}, inDir);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(FileExists(run.config));
}

TEST(ProgramExitCodes, SetupUsesAConfigurationNamedInAnyCase) {
    ProgramInScratch run;
    WriteFile(run.dir / "dvbullet.cfg", std::string(200, '\0'));
    ProgramResult result = run({"configure"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(FileExists(run.config));
}

TEST(ProgramExitCodes, MakeWithoutConfigurationEndsWithNinetyNine) {
    ProgramInScratch run;
    ProgramResult result = run({"MAKE"});
    EXPECT_EQ(result.exitCode, 99);
    EXPECT_EQ(result.out, kOpenMessage);
    EXPECT_NE(result.err.find(run.config + ": No such file or directory"), std::string::npos) << result.err;
    EXPECT_FALSE(FileExists(run.config)) << "make never creates the configuration";
}

// Started from a folder of the system's PATH (as the package's /usr/bin/dvbullet
// by its bare name), the configuration would lie where no game and no
// package owns it: SETUP makes none there, and both modes say how a game is
// set up instead. The program runs from the build; only its own path names
// the system folder.
TEST(ProgramExitCodes, NoConfigurationIsMadeInASystemProgramFolder) {
    const std::string folder = "/usr/local/games";
    const std::string config = folder + "/DVBULLET.CFG";
    if (!FileExists(folder)) GTEST_SKIP() << folder << " is missing on this machine";
    if (FileExists(config)) GTEST_SKIP() << config << " is there already, and not ours to touch";
    // Root is shown a folder only root can change, never the game's own.
    const std::string linkFolder = RunningAsRoot() ? "/etc/dvbullet/drevik" : "/srv/bbs/doors/drevik";
    const std::string hint = "ln -s " + folder + "/dvbullet " + linkFolder + "/dvbullet";
    for (const char* mode : {"SETUP", "MAKE"}) {
        ProgramResult result = RunProgram(DVBULLET_PATH, folder + "/dvbullet", {mode});
        const bool made = FileExists(config);
        if (made) unlink(config.c_str());
        EXPECT_FALSE(made) << mode;
        EXPECT_EQ(result.exitCode, 99) << mode;
        EXPECT_EQ(result.out, std::string(mode[0] == 'S' ? kCreateMessage : kOpenMessage)) << mode;
        EXPECT_NE(result.err.find(config + ": "), std::string::npos) << mode << ": " << result.err;
        EXPECT_NE(result.err.find(hint), std::string::npos) << mode << ": " << result.err;
    }
}

// A save that does not reach the disk is a failure, said as such: here the
// file may not grow past nothing.
TEST(ProgramExitCodes, SetupWhoseSaveFailsEndsWithNinetyNine) {
    ProgramInScratch run;
    ProgramResult result = RunInChild([&] {
        const rlimit nothing{0, 0};
        setrlimit(RLIMIT_FSIZE, &nothing);
        execl(run.program.c_str(), run.program.c_str(), "setup", static_cast<char*>(nullptr));
        _exit(127);
    });
    EXPECT_EQ(result.exitCode, 99);
    EXPECT_EQ(result.out, kCreateMessage);
    EXPECT_NE(result.err.find(run.config + ": File too large"), std::string::npos) << result.err;
}

// A device in the configuration's place is no configuration: a save into
// it would never reach a file.
TEST(ProgramExitCodes, SetupOnADeviceEndsWithNinetyNine) {
    ProgramInScratch run;
    ASSERT_EQ(symlink("/dev/full", run.config.c_str()), 0);
    ProgramResult result = run({"setup"});
    EXPECT_EQ(result.exitCode, 99);
    EXPECT_EQ(result.out, kCreateMessage);
    EXPECT_NE(result.err.find(run.config + ": a character device, not a file"), std::string::npos)
        << result.err;
}

TEST(ProgramExitCodes, ModesRunInTheirOrder) {
    {
        // Help first, then make, which ends on the missing configuration.
        ProgramInScratch run;
        ProgramResult result = run({"?", "make"});
        EXPECT_EQ(result.exitCode, 99);
        EXPECT_EQ(result.out, kHelpText + kOpenMessage);
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"setup", "make"}, {"make", "setup"}}) {
        // Configure wins over make: the file is created, make never looks.
        ProgramInScratch run;
        ProgramResult result = run(args);
        EXPECT_EQ(result.exitCode, 0) << args[0];
        EXPECT_EQ(result.out, "") << args[0];
        EXPECT_TRUE(FileExists(run.config)) << args[0];
    }
}

TEST(ProgramExitCodes, DirectoryInPlaceOfTheConfigurationEndsWithNinetyNine) {
    ProgramInScratch run;
    ASSERT_EQ(mkdir(run.config.c_str(), 0755), 0);
    ProgramResult setup = run({"setup"});
    EXPECT_EQ(setup.exitCode, 99);
    EXPECT_EQ(setup.out, kCreateMessage);
    ProgramResult make = run({"make"});
    EXPECT_EQ(make.exitCode, 99);
    EXPECT_EQ(make.out, kOpenMessage);
}

// A configuration no one may write is read-only for every user, root too:
// setup never rewrites it; the make run, which only reads it, takes it. The
// directory is not writable either, so nothing can be created beside it.
TEST(ProgramExitCodes, ReadOnlyConfigurationIsReadButNeverWritten) {
    ProgramInScratch run;
    WriteFile(run.config, std::string(200, '\0') + "extra");
    ASSERT_EQ(chmod(run.config.c_str(), 0444), 0);
    ASSERT_EQ(chmod(run.dir.path().c_str(), 0555), 0);
    RunOptions ordinaryUser;
    ordinaryUser.unprivileged = RunningAsRoot();

    ProgramResult setupAsUser = run({"setup"}, ordinaryUser);
    ProgramResult setupAsItIs = run({"setup"});
    ProgramResult make = run({"make"}, ordinaryUser);
    chmod(run.dir.path().c_str(), 0755);

    ASSERT_NE(setupAsUser.exitCode, 126) << "could not drop to an ordinary user";
    for (const ProgramResult& setup : {setupAsUser, setupAsItIs}) {
        EXPECT_EQ(setup.exitCode, 99);
        EXPECT_EQ(setup.out, kCreateMessage);
        EXPECT_NE(setup.err.find(run.config + ": Permission denied"), std::string::npos) << setup.err;
    }
    // The record is empty: its game directory is the root, which holds no game.
    EXPECT_EQ(make.exitCode, 96) << make.err;
    EXPECT_EQ(make.out, "");
    EXPECT_EQ(ReadFile(run.config), std::string(200, '\0') + "extra");
}

TEST(ProgramExitCodes, UnwritableDirectoryWithoutConfigurationCannotCreateIt) {
    ProgramInScratch run;
    ASSERT_EQ(chmod(run.dir.path().c_str(), 0555), 0);
    RunOptions options;
    options.unprivileged = RunningAsRoot();
    ProgramResult setup = run({"setup"}, options);
    chmod(run.dir.path().c_str(), 0755);
    EXPECT_EQ(setup.exitCode, 99);
    EXPECT_EQ(setup.out, kCreateMessage);
    EXPECT_FALSE(FileExists(run.config));
}

}  // namespace
