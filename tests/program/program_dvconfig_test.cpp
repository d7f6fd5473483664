// dvconfig, the configuration from a script: what it shows, what it writes,
// what it finds wrong, and the exit codes of each.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_attributes.h"
#include "support/host_tier.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// A stored field: the text, padded with `fill` bytes to the slot's size.
std::string Slot(const std::string& text, std::size_t size, char fill = '\0') {
    std::string slot = text.substr(0, size);
    slot.resize(size, fill);
    return slot;
}

// The record as the configure form stores it: each text with blanks to 55
// characters, then zeros to the end of its slot.
std::string FormRecord(const std::string& directory, const std::string& ascii, const std::string& ansi) {
    return Slot(Slot(directory, 55, ' '), 60) + Slot(Slot(ascii, 55, ' '), 70) +
           Slot(Slot(ansi, 55, ' '), 70);
}

std::string Lines(const std::string& directory, const std::string& ascii, const std::string& ansi) {
    return "game-directory=" + directory + "\nascii-bulletin=" + ascii + "\nansi-bulletin=" + ansi + "\n";
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

class Dvconfig : public testing::Test {
protected:
    void SetUp() override {
        ProgramResult made = RunProgram(DVSAMPLE_PATH, "dvsample", {game});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        fs::create_directory(text);
    }

    ProgramResult Run(const std::vector<std::string>& args, const RunOptions& options = {}) {
        return RunProgram(DVCONFIG_PATH, "dvconfig", args, options);
    }
    ProgramResult Write(const std::string& directory, const std::string& ascii, const std::string& ansi) {
        return Run({config, directory, ascii, ansi});
    }
    ProgramResult WriteSound() { return Write(game, text + "/drevik.asc", text + "/drevik.ans"); }

    ScratchDir dir;
    std::string config = dir / "DVBULLET.CFG";
    std::string game = dir / "game";
    std::string text = dir / "text";
};

TEST_F(Dvconfig, ShowsTheFieldsAsAMakeRunReadsThem) {
    WriteFile(config, Slot("C:\\DOOR  ", 60) + Slot("C:\\B.ASC\t\r\n", 70, ' ') + Slot("", 70));
    ProgramResult shown = Run({config});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, Lines("C:\\DOOR\\", "C:\\B.ASC", ""));
    EXPECT_EQ(shown.err, "");

    // A folder stands for the configuration in it, found in any case.
    fs::rename(config, dir / "dvbullet.cfg");
    EXPECT_EQ(Run({dir.path()}).out, Lines("C:\\DOOR\\", "C:\\B.ASC", ""));
    EXPECT_EQ(Run({dir / "DVBULLET.CFG"}).out, Lines("C:\\DOOR\\", "C:\\B.ASC", ""));
}

TEST_F(Dvconfig, AFileThatIsNotOneRecordLongIsSaidSo) {
    struct Case {
        std::string bytes, lines, says;
    } cases[] = {
        {"C:\\DOOR", Lines("C:\\DOOR\\", "", ""), "7 bytes, not the 200"},
        {"", Lines("\\", "", ""), "0 bytes, not the 200"},
        {FormRecord("/srv/g/", "/srv/a", "/srv/b") + "tail", Lines("/srv/g/", "/srv/a", "/srv/b"),
         "204 bytes, not the 200"},
    };
    for (const auto& c : cases) {
        WriteFile(config, c.bytes);
        ProgramResult shown = Run({config});
        EXPECT_EQ(shown.exitCode, 1) << c.says;
        EXPECT_EQ(shown.out, c.lines) << c.says;
        ASSERT_EQ(LinesOf(shown.err).size(), 1u) << shown.err;
        EXPECT_NE(shown.err.find(config + ": " + c.says), std::string::npos) << shown.err;
    }
}

TEST_F(Dvconfig, AConfigurationThatCannotBeReadEndsWith3) {
    ProgramResult shown = Run({config});
    EXPECT_EQ(shown.exitCode, 3);
    EXPECT_EQ(shown.out, "");
    EXPECT_EQ(shown.err, "dvconfig: " + config + ": No such file or directory\n");
    EXPECT_FALSE(FileExists(config));
}

// Written as the form writes it, found sound, and a make run through a link
// beside it then makes both bulletins.
TEST_F(Dvconfig, WritesTheRecordAsTheFormDoesAndAMakeRunUsesIt) {
    ProgramResult written = WriteSound();
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out + written.err, "");
    EXPECT_EQ(ReadFile(config), FormRecord(game, text + "/drevik.asc", text + "/drevik.ans"));
    EXPECT_EQ(Run({config}).out, Lines(game + "\\", text + "/drevik.asc", text + "/drevik.ans"));
    EXPECT_EQ(fs::directory_iterator(text), fs::directory_iterator());  // the check leaves nothing behind

    const std::string program = dir.LinkProgram();
    ProgramResult made = RunProgram(program, program, {"MAKE"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_TRUE(FileExists(text + "/drevik.asc"));
    EXPECT_TRUE(FileExists(text + "/drevik.ans"));
}

TEST_F(Dvconfig, WritingKeepsBytesBeyondTheRecordAndTheFilesPermissions) {
    WriteFile(config, Slot(std::string("O\0", 2), 60, 'x') + Slot(std::string("A\0", 2), 70, 'y') +
                          Slot(std::string("N\0", 2), 70, 'z') + "tail");
    chmod(config.c_str(), 0640);
    ASSERT_EQ(WriteSound().exitCode, 0);
    // Each text over the old record: its zero, then what the slot held after
    // the old text's zero, as a save of the form keeps it.
    EXPECT_EQ(ReadFile(config), Slot(game, 55, ' ') + '\0' + std::string(4, 'x') +
                                    Slot(text + "/drevik.asc", 55, ' ') + '\0' + std::string(14, 'y') +
                                    Slot(text + "/drevik.ans", 55, ' ') + '\0' + std::string(14, 'z') +
                                    "tail");
    struct stat st {};
    stat(config.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Dvconfig, GameFilesAreFoundInAnySpellingAsAMakeRunFindsThem) {
    for (const char* name : {"DREVIK.OVR", "DVDATA.DAT"}) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        fs::rename(game + "/" + name, game + "/" + lower);
    }
    std::string dosGame = "C:" + game + "\\";
    for (char& c : dosGame) {
        if (c == '/') c = '\\';
    }
    ProgramResult written = Write(dosGame, text + "/A.TXT", "C:" + text + "\\A.ANS");
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.err, "");
}

// Each problem a make run would meet is one line naming the field and the
// path; the file is written all the same.
TEST_F(Dvconfig, EachProblemIsOneLineAndTheFileIsWrittenAllTheSame) {
    fs::remove(game + "/SHIPFILE.DAT");
    fs::remove(game + "/ZADUVIVE.DAT");
    {
        std::fstream overlay(game + "/DREVIK.OVR", std::ios::in | std::ios::out | std::ios::binary);
        overlay.seekp(4);
        overlay.put('\0');  // a version byte of no known version
    }
    ProgramResult written = Write(game, dir / "nowhere/drevik.asc", text + "/drevik.ans");
    EXPECT_EQ(written.exitCode, 1);
    EXPECT_EQ(written.out, "");
    const std::vector<std::string> expected = {
        "dvconfig: game-directory: " + game + "/SHIPFILE.DAT: No such file or directory",
        "dvconfig: game-directory: " + game +
            "/ZADUVIVE.DAT: No such file or directory (a make run counts every bank balance as 0 without it)",
        "dvconfig: game-directory: " + game +
            "/DREVIK.OVR: not a game version a make run knows (byte 0 at offset 4)",
        "dvconfig: ascii-bulletin: " + dir / "nowhere/drevik.asc" + ": No such file or directory",
    };
    EXPECT_EQ(LinesOf(written.err), expected);
    EXPECT_EQ(ReadFile(config), FormRecord(game, dir / "nowhere/drevik.asc", text + "/drevik.ans"));
}

// What a make run reads is never a bulletin, as the make run refuses it: a
// game file (by another spelling), the configuration, the program beside it.
TEST_F(Dvconfig, AFileTheProgramReadsIsNoBulletin) {
    WriteFile(dir / "dvbullet", "the program");
    const struct {
        std::string given, found;
    } cases[] = {{game + "/zaduvive.dat", game + "/ZADUVIVE.DAT"},
                 {config, config},
                 {dir / "dvbullet", dir / "dvbullet"}};
    for (const auto& c : cases) {
        ProgramResult written = Write(game, c.given, text + "/drevik.ans");
        EXPECT_EQ(written.exitCode, 1) << c.given;
        EXPECT_EQ(written.err, "dvconfig: ascii-bulletin: " + c.found +
                                   ": the program reads this file; no bulletin may replace it\n");
    }
    EXPECT_EQ(ReadFile(dir / "dvbullet"), "the program");
}

TEST_F(Dvconfig, AFolderTheUserMayNotWriteIsAProblem) {
    RunOptions options;
    options.unprivileged = RunningAsRoot();
    chmod(dir.path().c_str(), 0777);
    chmod(text.c_str(), 0555);
    for (const auto& e : fs::directory_iterator(game)) chmod(e.path().c_str(), 0444);
    ProgramResult written = Run({config, game, text + "/drevik.asc", dir / "drevik.ans"}, options);
    if (options.unprivileged && written.exitCode == 127 && written.err.empty()) {
        GTEST_SKIP() << "an ordinary user cannot run the built program from this checkout";
    }
    EXPECT_EQ(written.exitCode, 1);
    EXPECT_EQ(written.err, "dvconfig: ascii-bulletin: " + text + "/drevik.asc: Permission denied\n");
}

TEST_F(Dvconfig, AValueThatDoesNotFitItsFieldEndsWith2AndWritesNothing) {
    WriteFile(config, "as it was");
    const std::string fits = "/" + std::string(54, 'g');
    struct Case {
        std::string directory, ascii, says;
    } cases[] = {
        {fits + "g", "/a", "game-directory has 56 characters; the field holds 55"},
        {"/g", fits + "a", "ascii-bulletin has 56 characters; the field holds 55"},
        {"/my game", "/a", "game-directory holds a character no file name may hold (code 32)"},
        {"/g", "/bulletins/*.asc", "ascii-bulletin holds a character no file name may hold (code 42)"},
        {"/g", "/a\tb", "ascii-bulletin holds a character no file name may hold (code 9)"},
    };
    for (const auto& c : cases) {
        ProgramResult written = Write(c.directory, c.ascii, "/b");
        EXPECT_EQ(written.exitCode, 2) << c.says;
        EXPECT_EQ(written.err.find("dvconfig: " + c.says), 0u) << written.err;
        EXPECT_EQ(ReadFile(config), "as it was");
    }
    // 55 characters fit, and so does an empty field.
    EXPECT_EQ(Write(fits, "", "").exitCode, 1);
    EXPECT_EQ(ReadFile(config).substr(0, 56), fits + '\0');
}

TEST_F(Dvconfig, AConfigurationThatCannotBeReplacedEndsWith3AndStaysAsItWas) {
    WriteFile(config, "read-only");
    chmod(config.c_str(), 0444);
    ProgramResult written = WriteSound();
    EXPECT_EQ(written.exitCode, 3);
    EXPECT_EQ(written.err, "dvconfig: " + config + ": Permission denied\n");
    EXPECT_EQ(ReadFile(config), "read-only");
}

// A folder marked append-only takes new files but lets none take an old
// one's place: the configuration stays, and nothing is left beside it.
TEST_F(Dvconfig, AnAppendOnlyFolderKeepsItsConfigurationAndGetsNoNewFile) {
    if (!kLinuxCalls) GTEST_SKIP() << "a folder's append-only mark is read with Linux's own call";
    const std::string folder = dir / "locked";
    fs::create_directory(folder);
    WriteFile(folder + "/DVBULLET.CFG", "kept");
    if (!ChangeAttributes("+a", folder))
        GTEST_SKIP() << "needs root and a file system with the append-only attribute (chattr +a)";
    ProgramResult written = Run({folder, game, text + "/drevik.asc", text + "/drevik.ans"});
    const std::vector<std::string> left = Entries(folder);
    EXPECT_TRUE(ChangeAttributes("-a", folder));
    EXPECT_EQ(written.exitCode, 3);
    EXPECT_EQ(written.err, "dvconfig: " + folder + "/DVBULLET.CFG: Operation not permitted\n");
    EXPECT_EQ(ReadFile(folder + "/DVBULLET.CFG"), "kept");
    EXPECT_EQ(left, std::vector<std::string>{"DVBULLET.CFG"});
}

// The usage names the fields in their order; the help counts them, names
// them as dvconfig prints them and gives their width.
const std::string kUsage =
    "Usage: dvconfig FILE\n"
    "       dvconfig FILE GAME-DIRECTORY ASCII-BULLETIN ANSI-BULLETIN\n"
    "       dvconfig --help | --version\n";
const std::string kHelp =
    "Shows or writes the configuration of dvbullet (DVBULLET.CFG) without the\n"
    "configure form. FILE is the configuration file, or a folder holding it.\n"
    "\n"
    "With FILE alone: prints its three fields as a make run reads them, one\n"
    "name=value line each (game-directory, ascii-bulletin, ansi-bulletin).\n"
    "\n"
    "With three values: writes them as the configure form does (each at most 55\n"
    "characters, none that a DOS file name refuses), replacing the file whole,\n"
    "then checks them as a make run would: the five game files found and\n"
    "readable, the folder of each bulletin there and writable. Each problem is\n"
    "one line on standard error.\n"
    "\n"
    "Exit codes: 0 all is well; 1 problems found (the file is written all the\n"
    "same); 2 a usage error or a value that does not fit its field (nothing is\n"
    "written); 3 the configuration file cannot be read or written.\n";

TEST_F(Dvconfig, HelpVersionAndUsage) {
    ProgramResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, kUsage + "\n" + kHelp);
    EXPECT_EQ(Run({"-h"}).out, help.out);
    EXPECT_EQ(help.err, "");
    ProgramResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("dvconfig ") + DVBULLET_VERSION + "\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {config, "/g"},
                                                 {config, "/g", "/a"},
                                                 {config, "/g", "/a", "/b", "/c"},
                                                 {"--verbose"}}) {
        ProgramResult wrong = Run(args);
        EXPECT_EQ(wrong.exitCode, 2) << args.size();
        EXPECT_EQ(wrong.out, "");
        EXPECT_EQ(wrong.err, kUsage);
    }
    EXPECT_FALSE(FileExists(config));
}

// Root writing the configuration in a folder the BBS account owns acts as
// that account: a link it planted at the configuration's name leads to no
// file of root's.
TEST_F(Dvconfig, AsRootALinkTheAccountPlantedReplacesNoFileOfRoots) {
    if (!RunningAsRoot()) GTEST_SKIP() << "the account's link matters only to a run as root";
    const std::string bbs = dir / "bbs", victim = dir / "victim";
    fs::create_directory(bbs);
    fs::permissions(dir.path(), fs::perms(0755));
    ASSERT_EQ(chown(bbs.c_str(), UnprivilegedUid(), UnprivilegedGid()), 0);
    WriteFile(victim, "root's own file");
    fs::permissions(victim, fs::perms(0644));
    fs::create_symlink(victim, bbs + "/DVBULLET.CFG");
    ASSERT_EQ(lchown((bbs + "/DVBULLET.CFG").c_str(), UnprivilegedUid(), UnprivilegedGid()), 0);
    ProgramResult result = Run({bbs, game, text + "/drevik.asc", text + "/drevik.ans"});
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find("refused to"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(victim), "root's own file");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"bbs", "game", "text", "victim"}));
}

// A configuration the account owns, in root's own folder, holds the
// account's paths: root's checks walk them as the account, and one that
// anyone may change is not used at all.
TEST_F(Dvconfig, AsRootTheAccountsConfigurationIsCheckedWithTheAccountsRights) {
    if (!RunningAsRoot()) GTEST_SKIP() << "only a run as root takes another account's rights";
    fs::permissions(dir.path(), fs::perms(0755));
    const std::string secret = dir / "secret";
    fs::create_directory(secret);
    fs::permissions(secret, fs::perms(0700));
    WriteFile(config, "");
    ASSERT_EQ(chown(config.c_str(), UnprivilegedUid(), UnprivilegedGid()), 0);
    ProgramResult theirs = Write(game, text + "/drevik.asc", secret + "/drevik.ans");
    EXPECT_EQ(theirs.exitCode, 1) << theirs.err;
    EXPECT_NE(theirs.err.find("ansi-bulletin: " + secret + "/drevik.ans: refused to nobody"),
              std::string::npos)
        << theirs.err;
    ASSERT_EQ(chown(config.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(config.c_str(), 0666), 0);
    ProgramResult anyones = WriteSound();
    EXPECT_EQ(anyones.exitCode, 3) << anyones.err;
    EXPECT_NE(anyones.err.find("more than one account may change this configuration"), std::string::npos)
        << anyones.err;
}

// A device or a huge file at the configuration's name is no configuration:
// refused at once, in little memory, and left as it was.
TEST_F(Dvconfig, ADeviceOrAHugeFileIsRefusedAndLeftAsItWas) {
    fs::create_symlink("/dev/zero", config);
    ProgramResult device = WriteSound();
    EXPECT_EQ(device.exitCode, 3);
    EXPECT_NE(device.err.find("a character device, not a file"), std::string::npos) << device.err;
    fs::remove(config);
    { std::ofstream huge(config); }
    fs::resize_file(config, std::uintmax_t{1} << 30);  // sparse: nothing on the disk
    ProgramResult tooLarge = WriteSound();
    EXPECT_EQ(tooLarge.exitCode, 3);
    EXPECT_NE(tooLarge.err.find("File too large"), std::string::npos) << tooLarge.err;
    EXPECT_EQ(fs::file_size(config), std::uintmax_t{1} << 30);
    struct stat st;
    ASSERT_EQ(stat(config.c_str(), &st), 0);
    EXPECT_LT(st.st_blocks, 1024) << "the file was not filled out";
}

// The record holds code page 437, as the form stores a typed letter; dvconfig
// takes and shows UTF-8, and a make run finds the UTF-8 folder it names.
TEST_F(Dvconfig, TakesAndShowsUtf8AndStoresCodePage437) {
    const std::string cafe = "caf\xC3\xA9";  // the folder's UTF-8 name
    fs::create_directory(text + "/" + cafe);
    ProgramResult written = Write(game, text + "/" + cafe + "/drevik.asc", text + "/" + cafe + "/drevik.ans");
    EXPECT_EQ(written.exitCode, 0) << written.err;
    const std::string record = ReadFile(config);
    EXPECT_NE(record.find("/caf\x82/drevik.asc"), std::string::npos)
        << "\xC3\xA9 stored as code page 437's 0x82";
    EXPECT_EQ(record.find("\xC3\xA9"), std::string::npos);
    EXPECT_EQ(Run({config}).out,
              Lines(game + "\\", text + "/" + cafe + "/drevik.asc", text + "/" + cafe + "/drevik.ans"));
    // A character code page 437 lacks (the euro sign) fits no field.
    const ProgramResult euro = Write(game, text + "/\xE2\x82\xAC.asc", text + "/drevik.ans");
    EXPECT_EQ(euro.exitCode, 2);
    EXPECT_NE(euro.err.find("code page 437"), std::string::npos) << euro.err;
}

// Nor does dvconfig make a configuration in a system program folder.
TEST_F(Dvconfig, MakesNoConfigurationInASystemProgramFolder) {
    const std::string folder = "/usr/local/games";
    if (!fs::exists(folder)) GTEST_SKIP() << folder << " is missing on this machine";
    if (fs::exists(folder + "/DVBULLET.CFG"))
        GTEST_SKIP() << folder << "/DVBULLET.CFG is there, and not ours";
    const ProgramResult result = Run({folder, game, text + "/drevik.asc", text + "/drevik.ans"});
    const bool made = fs::exists(folder + "/DVBULLET.CFG");
    if (made) fs::remove(folder + "/DVBULLET.CFG");
    EXPECT_FALSE(made);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find(folder + "/DVBULLET.CFG: not created in a system program folder"),
              std::string::npos)
        << result.err;
}

}  // namespace
