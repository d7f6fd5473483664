// The configuration record: where it lies, how it loads, how it is saved.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/bulletin_config.h"
#include "host/host_call.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

// A stored field: the text, padded with `fill` bytes to the slot's size.
std::string Slot(const std::string& text, std::size_t size, char fill = '\0') {
    // Longer text is cut to the slot, with no zero after it; shorter text is filled up. Slot("AB",
    // 4) gives "AB" and two zero bytes.
    std::string slot = text.substr(0, size);
    slot.resize(size, fill);
    return slot;
}

// The record is 60 + 70 + 70 = 200 bytes: game directory, ASCII bulletin, ANSI bulletin. The tests
// below cut stored files at offsets 60 and 130 accordingly.
std::string Record(const std::string& directory, const std::string& ascii, const std::string& ansi) {
    return Slot(directory, 60) + Slot(ascii, 70) + Slot(ansi, 70);
}

class ConfigFile : public testing::Test {
protected:
    // No such program file is ever made; the path serves only to say in which folder the
    // configuration lies.
    std::string program() const { return dir / "dvbullet"; }
    std::string configFile() const { return dir / "DVBULLET.CFG"; }

    // Stores the bytes as the whole file and loads them through the program's path, so each use
    // also checks that the file is found beside the program without an error.
    BulletinConfig Load(const std::string& bytes) {
        WriteFile(configFile(), bytes);
        const LoadedConfig loaded = LoadConfig(program());
        EXPECT_EQ(loaded.path, configFile());
        EXPECT_EQ(loaded.error, 0);
        return loaded.config;
    }

    // Uses EXPECT because ASSERT needs a function that returns nothing.
    ConfigForEdit Edit() {
        ConfigForEdit edit = OpenConfigForEdit(program());
        EXPECT_EQ(edit.path, configFile());
        EXPECT_EQ(edit.error, 0);
        return edit;
    }

    void Save(ConfigForEdit& edit) { EXPECT_EQ(SaveConfig(edit).error(), 0); }

    ScratchDir dir;
};

// What follows the last separator is replaced, whether that separator is a slash or a backslash
// and even when both occur in one path. Without a separator the bare file name remains, and a
// folder name of 300 characters is not cut.
TEST(ConfigLocation, BesideTheProgram) {
    struct Case {
        std::string program, config;
    } cases[] = {
        {"C:\\BBS\\DVBULLET.EXE", "C:\\BBS\\DVBULLET.CFG"},
        {"/srv/bbs/dvbullet", "/srv/bbs/DVBULLET.CFG"},
        {"C:\\BBS/door\\dvbullet", "C:\\BBS/door\\DVBULLET.CFG"},
        {"/srv/bbs\\DOOR/dvbullet", "/srv/bbs\\DOOR/DVBULLET.CFG"},
        {"DVBULLET.EXE", "DVBULLET.CFG"},
        {"", "DVBULLET.CFG"},
        {"/" + std::string(300, 'd') + "/dvbullet", "/" + std::string(300, 'd') + "/DVBULLET.CFG"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConfigPathFor(c.program), c.config) << c.program;
}

TEST_F(ConfigFile, LoadTrimsTheFieldsAndEndsTheDirectoryInABackslash) {
    // Trimming comes before the backslash is added, so "C:\GAME\" followed by blanks gets no
    // second one. A closing slash also counts as an end, but a path written with slashes and
    // lacking one still gets a backslash, and an empty directory becomes a lone backslash.
    struct Case {
        std::string storedDirectory, loadedDirectory;
    } cases[] = {
        {Slot("C:\\GAME", 55, ' '), "C:\\GAME\\"},
        {Slot("C:\\GAME\\", 55, ' '), "C:\\GAME\\"},
        {"", "\\"},
        {Slot("", 55, ' '), "\\"},
        {"/srv/game/", "/srv/game/"},
        {"/srv/game", "/srv/game\\"},
        {"C:\\GAME\t\r\n\x01\x1F ", "C:\\GAME\\"},
        // Only codes 1 to 32 are blanks; bytes beyond ASCII stay.
        {"C:\\SPI\xC9L\xFF", "C:\\SPI\xC9L\xFF\\"},
        {"C:\\GAME\x7F", "C:\\GAME\x7F\\"},
    };
    for (const auto& c : cases) {
        BulletinConfig loaded = Load(Record(c.storedDirectory, "C:\\BBS\\DREVIK.ASC" + std::string(30, ' '),
                                            "C:\\BBS\\DREVIK.ANS \x01\x02"));
        EXPECT_EQ(loaded.gameDirectory, c.loadedDirectory) << c.storedDirectory;
        // The bulletin paths are trimmed by the same rule but get no backslash, since they name
        // files.
        EXPECT_EQ(loaded.asciiBulletinPath, "C:\\BBS\\DREVIK.ASC");
        EXPECT_EQ(loaded.ansiBulletinPath, "C:\\BBS\\DREVIK.ANS");
    }
}

TEST_F(ConfigFile, BytesAfterAFieldsZeroAreIgnored) {
    // The lengths 9 and 3 keep the embedded zeros in the strings. Each field must end at its first
    // zero, although the slot goes on with other bytes.
    BulletinConfig loaded = Load(Slot(std::string("C:\\G\0junk", 9), 60, 'x') +
                                 Slot(std::string("A\0B", 3), 70, 'y') + Slot(std::string(1, '\0'), 70, 'z'));
    EXPECT_EQ(loaded.gameDirectory, "C:\\G\\");
    EXPECT_EQ(loaded.asciiBulletinPath, "A");
    EXPECT_EQ(loaded.ansiBulletinPath, "");
}

TEST_F(ConfigFile, FieldWithoutZeroEndsAtItsSlot) {
    // Every slot is full and has no zero, so a reader that looked for one would run into the next
    // field. The directory grows to 61 characters once the backslash is added.
    BulletinConfig loaded = Load(std::string(60, 'D') + std::string(70, 'A') + std::string(70, 'N'));
    EXPECT_EQ(loaded.gameDirectory, std::string(60, 'D') + "\\");
    EXPECT_EQ(loaded.asciiBulletinPath, std::string(70, 'A'));
    EXPECT_EQ(loaded.ansiBulletinPath, std::string(70, 'N'));
}

TEST_F(ConfigFile, ShortFileFillsTheFrontOfTheRecord) {
    // The file ends after 7 of the 200 bytes; what it lacks reads as empty fields and not as an
    // error.
    BulletinConfig loaded = Load("C:\\DOOR");
    EXPECT_EQ(loaded.gameDirectory, "C:\\DOOR\\");
    EXPECT_EQ(loaded.asciiBulletinPath, "");
    EXPECT_EQ(loaded.ansiBulletinPath, "");

    loaded = Load(Slot("C:\\DOOR", 60) + "C:\\BUL");
    EXPECT_EQ(loaded.asciiBulletinPath, "C:\\BUL");
    EXPECT_EQ(loaded.ansiBulletinPath, "");

    // An empty file that exists loads like an empty directory field, backslash included; a new
    // file opened for editing does not.
    loaded = Load("");
    EXPECT_EQ(loaded.gameDirectory, "\\");
}

TEST_F(ConfigFile, GarbageStaysInsideTheFields) {
    std::string garbage;
    // The values run from 0x21 to 0xFE, so there is neither a zero to end a field nor a blank to
    // trim, and the slots must come back whole. The 100 bytes beyond the record are ignored.
    for (int i = 0; i < 300; ++i) garbage.push_back(static_cast<char>(0x21 + (i * 37) % 0xDE));
    BulletinConfig loaded = Load(garbage);
    EXPECT_EQ(loaded.gameDirectory.substr(0, 60), garbage.substr(0, 60));
    // At most one backslash is added to the 60 characters.
    EXPECT_LE(loaded.gameDirectory.size(), 61u);
    EXPECT_EQ(loaded.asciiBulletinPath, garbage.substr(60, 70));
    EXPECT_EQ(loaded.ansiBulletinPath, garbage.substr(130, 70));
}

TEST_F(ConfigFile, NameMatchesWithoutRegardToCase) {
    // The stored name is in lower case while the program looks for DVBULLET.CFG, so the match
    // cannot be left to a file system that tells cases apart.
    WriteFile(dir / "dvbullet.cfg", Record("C:\\LOWER", "", ""));
    EXPECT_EQ(LoadConfig(program()).config.gameDirectory, "C:\\LOWER\\");
}

TEST_F(ConfigFile, MakeModeNeverCreatesTheFile) {
    const LoadedConfig loaded = LoadConfig(program());
    EXPECT_EQ(loaded.error, ENOENT);
    // The path is filled in even though loading failed, and names the place where the file would
    // be.
    EXPECT_EQ(loaded.hostPath, configFile());
    EXPECT_FALSE(FileExists(configFile()));
}

TEST_F(ConfigFile, EditCreatesAMissingFileWithEmptyFields) {
    ConfigForEdit edit = Edit();
    ASSERT_TRUE(FileExists(configFile()));
    EXPECT_EQ(ReadFile(configFile()), "");
    // A new file's directory stays empty: no backslash yet.
    EXPECT_EQ(edit.config.gameDirectory, "");
    EXPECT_EQ(edit.config.asciiBulletinPath, "");
    EXPECT_EQ(edit.config.ansiBulletinPath, "");
    Save(edit);
    // Saving untouched empty fields turns the empty file into a full record of 200 zero bytes.
    EXPECT_EQ(ReadFile(configFile()), std::string(200, '\0'));
}

// The open of a configuration that is there fails once, as a file held by
// another program, refused or out of handles does; what follows must not
// take it for a missing one and make it again, which would empty it.
int firstOpenError = 0;
int FailFirstOpen(DosOperation operation, const std::string&) {
    if (operation != DosOperation::Open) return 0;
    return std::exchange(firstOpenError, 0);
}

TEST_F(ConfigFile, EditOfAConfigurationThatCannotBeOpenedLeavesItAsItWas) {
    const std::string stored = Record("C:\\GAME", "C:\\A.TXT", "C:\\A.ANS") + "after";
    for (const int error : {ETXTBSY, EACCES, EMFILE, EIO, ENOTDIR}) {
        WriteFile(configFile(), stored);
        firstOpenError = error;
        SetDosFaultInjector(FailFirstOpen);
        ConfigForEdit edit = OpenConfigForEdit(program());
        SetDosFaultInjector(nullptr);
        EXPECT_EQ(edit.error, error);
        EXPECT_EQ(edit.handle, kNoHandle);
        EXPECT_EQ(SaveConfig(edit).error(), EBADF);
        EXPECT_EQ(ReadFile(configFile()), stored) << std::strerror(error);
    }
}

// Another run makes the file between the look and the create: that one is
// edited, not emptied.
TEST_F(ConfigFile, EditOpensAConfigurationMadeMeanwhile) {
    const std::string stored = Record("C:\\GAME\\", "", "");
    WriteFile(configFile(), stored);
    firstOpenError = ENOENT;
    SetDosFaultInjector(FailFirstOpen);
    ConfigForEdit edit = Edit();
    SetDosFaultInjector(nullptr);
    EXPECT_EQ(edit.config.gameDirectory, "C:\\GAME\\");
    Save(edit);
    EXPECT_EQ(ReadFile(configFile()), stored);
}

TEST_F(ConfigFile, EditLoadsAnExistingFileByTheLoadRules) {
    WriteFile(configFile(), Record(Slot("C:\\GAME", 55, ' '), Slot("C:\\A.TXT", 55, ' '), ""));
    ConfigForEdit edit = Edit();
    EXPECT_EQ(edit.config.gameDirectory, "C:\\GAME\\");
    EXPECT_EQ(edit.config.asciiBulletinPath, "C:\\A.TXT");
    EXPECT_EQ(edit.config.ansiBulletinPath, "");
    Save(edit);
}

TEST_F(ConfigFile, SaveWritesEachFieldWithZerosToItsSlotAndKeepsExtraBytes) {
    const std::string extra = "\x01trailer bytes\xFF";
    WriteFile(configFile(), Record("OLD", std::string(70, 'q'), "OLD") + extra);
    ConfigForEdit edit = Edit();
    // The blanks belong to the field as edited: saving keeps them, and the next load trims them.
    edit.config.gameDirectory = Slot("C:\\NEW", 55, ' ');
    edit.config.asciiBulletinPath = "C:\\B.ASC";
    edit.config.ansiBulletinPath = "";
    Save(edit);
    // The second slot was full of "q" with no zero. The shorter text is followed by zeros to the
    // slot's end, so nothing of the old text remains, and the bytes after the first 200 are
    // unchanged.
    EXPECT_EQ(ReadFile(configFile()),
              Slot(Slot("C:\\NEW", 55, ' '), 60) + Slot("C:\\B.ASC", 70) + std::string(70, '\0') + extra);
}

// The save writes the record as it was read, with its fields' texts over
// it: what a slot held after its field's zero is not the save's to change.
TEST_F(ConfigFile, SaveKeepsWhatEachSlotHeldAfterItsFieldsZero) {
    const std::string stored = Slot(std::string("C:\\G\0junk", 9), 60, 'x') +
                               Slot(std::string("A\0B", 3), 70, 'y') + Slot(std::string(1, '\0'), 70, 'z');
    WriteFile(configFile(), stored);
    ConfigForEdit edit = Edit();
    // Saved without an edit, yet not identical: the load added a backslash, which takes the place
    // of the old zero, and the new zero falls on the "j" of "junk".
    Save(edit);
    // Only the backslash the load appends, and its zero, are new.
    EXPECT_EQ(ReadFile(configFile()),
              std::string("C:\\G\\\0unk", 9) + std::string(51, 'x') + stored.substr(60));

    edit = Edit();
    edit.config.asciiBulletinPath = Slot("C:\\B.ASC", 55, ' ');  // as the form leaves an edited field
    Save(edit);
    // 55 characters, one zero and the 14 bytes the slot already held make up its 70.
    EXPECT_EQ(ReadFile(configFile()).substr(60, 70),
              Slot("C:\\B.ASC", 55, ' ') + '\0' + std::string(14, 'y'));
}

TEST_F(ConfigFile, SaveCutsAFieldThatNoLongerFitsItsSlot) {
    // 59 characters plus the backslash a load appends: 60, no room for the zero.
    WriteFile(configFile(), Record(std::string(59, 'G'), "", ""));
    ConfigForEdit edit = Edit();
    ASSERT_EQ(edit.config.gameDirectory, std::string(59, 'G') + "\\");
    // A saved field keeps its last byte for the zero, so 80 characters are cut to 69 in a slot of
    // 70, and the directory of 60 loses its backslash.
    edit.config.asciiBulletinPath = std::string(80, 'A');
    edit.config.ansiBulletinPath = "N";
    Save(edit);
    EXPECT_EQ(ReadFile(configFile()),
              Slot(std::string(59, 'G'), 60) + Slot(std::string(69, 'A'), 70) + Slot("N", 70));
    // The next load gives the backslash back.
    EXPECT_EQ(Load(ReadFile(configFile())).gameDirectory, std::string(59, 'G') + "\\");
}

// A record written whole, as a script writes it: the form's shape over the
// record as it was, the bytes beyond it kept, and a new file in its place.
TEST_F(ConfigFile, ReplaceWritesTheFormsShapeOverTheRecordAndKeepsBytesBeyondIt) {
    BulletinConfig config{"/srv/game", "/srv/bull.txt", "/srv/bull.ans"};
    // PaddedToFormWidth fills each field with blanks to 55 characters. The directory is stored
    // without a closing backslash, which the load then adds.
    ASSERT_EQ(ReplaceConfigFile(configFile(), PaddedToFormWidth(config)).error(), 0);
    EXPECT_EQ(ReadFile(configFile()), Record(Slot("/srv/game", 55, ' '), Slot("/srv/bull.txt", 55, ' '),
                                             Slot("/srv/bull.ans", 55, ' ')));
    const LoadedConfig loaded = LoadConfigFile(configFile());
    EXPECT_EQ(loaded.config.gameDirectory, "/srv/game\\");
    EXPECT_EQ(loaded.config.asciiBulletinPath, "/srv/bull.txt");

    const std::string stored = Slot(std::string("OLD\0junk", 8), 60, 'x') + Slot("A", 70) + Slot("N", 70);
    const std::string beyond = "\x01trailer\xFF";
    WriteFile(configFile(), stored + beyond);
    // These fields are passed unpadded and stored that way, so the width comes from the caller.
    // "NEW" covers "OLD" exactly, and the zero and the bytes after it stay.
    ASSERT_EQ(ReplaceConfigFile(configFile(), {"NEW", "", "C:\\B.ANS"}).error(), 0);
    EXPECT_EQ(ReadFile(configFile()), std::string("NEW\0junk", 8) + std::string(52, 'x') + Slot("", 70) +
                                          Slot("C:\\B.ANS", 70) + beyond);
}

TEST_F(ConfigFile, ReplaceFindsTheFileInAnyCaseAndLeavesNothingBeside) {
    WriteFile(dir / "dvbullet.cfg", Record("OLD", "", ""));
    ASSERT_EQ(ReplaceConfigFile(dir / "DVBULLET.CFG", {"NEW", "", ""}).error(), 0);
    // The length of 4 takes the closing zero into the comparison, which the literal alone would
    // lose.
    EXPECT_EQ(ReadFile(dir / "dvbullet.cfg").substr(0, 4), std::string("NEW\0", 4));
    // The file keeps the spelling it had, and no second one appears under the name that was asked
    // for.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"dvbullet.cfg"});
    // A folder that is not there: nothing made, the reason given.
    const HostStatus missing = ReplaceConfigFile(dir / "missing/DVBULLET.CFG", {"NEW", "", ""});
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error(), ENOENT);
    // The failed call for the other folder has left this file as it was.
    EXPECT_EQ(LoadConfigFile(dir / "dvbullet.cfg").config.gameDirectory, "NEW\\");
}

}  // namespace
