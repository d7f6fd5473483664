// The configuration record: where it lies, how it loads, how it is saved.
#include <gtest/gtest.h>

#include <string>

#include "config/bulletin_config.h"
#include "support/scratch_dir.h"

namespace {

// A stored field: the text, padded with `fill` bytes to the slot's size.
std::string Slot(const std::string& text, std::size_t size, char fill = '\0') {
    // The cut comes before the padding: text as long as its slot fills it and leaves no ending
    // zero. Zeros inside the text survive, because std::string carries its length.
    std::string slot = text.substr(0, size);
    slot.resize(size, fill);
    return slot;
}

std::string Record(const std::string& directory, const std::string& ascii, const std::string& ansi) {
    // The record is 200 bytes: the directory at 0, the ASCII path at 60, the ANSI path at 130.
    return Slot(directory, 60) + Slot(ascii, 70) + Slot(ansi, 70);
}

class ConfigFile : public testing::Test {
protected:
    // The loaded fields live in one global that outlasts a test, so each test starts from an empty
    // one.
    void SetUp() override { bulletinConfig = BulletinConfig{}; }
    std::string program() const { return dir / "dvbullet"; }
    std::string configFile() const { return dir / "DVBULLET.CFG"; }

    // LoadConfig replaces the program's path in its argument with the configuration's path, which
    // is checked here on each load. The result is a copy of the global, so a later load does not
    // change it.
    BulletinConfig Load(const std::string& bytes) {
        WriteFile(configFile(), bytes);
        std::string path = program();
        LoadConfig(path);
        EXPECT_EQ(path, configFile());
        return bulletinConfig;
    }

    ScratchDir dir;
};

// The last separator of either kind ends the folder, even in a path that mixes both, and what
// stands before it is kept as written. Without a separator the bare file name is left. The
// 300-character folder shows that long paths are not cut.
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
        // Both bulletin paths carry a tail of blanks too, 30 spaces in one and a space with codes
        // 1 and 2 in the other. They are trimmed like the directory but get no backslash.
        BulletinConfig loaded = Load(Record(c.storedDirectory, "C:\\BBS\\DREVIK.ASC" + std::string(30, ' '),
                                            "C:\\BBS\\DREVIK.ANS \x01\x02"));
        EXPECT_EQ(loaded.gameDirectory, c.loadedDirectory) << c.storedDirectory;
        EXPECT_EQ(loaded.asciiBulletinPath, "C:\\BBS\\DREVIK.ASC");
        EXPECT_EQ(loaded.ansiBulletinPath, "C:\\BBS\\DREVIK.ANS");
    }
}

TEST_F(ConfigFile, BytesAfterAFieldsZeroAreIgnored) {
    // The explicit lengths 9 and 3 carry the bytes past the zero into the string; without them the
    // constructor would stop at the zero and the junk would never reach the file.
    BulletinConfig loaded = Load(Slot(std::string("C:\\G\0junk", 9), 60, 'x') +
                                 Slot(std::string("A\0B", 3), 70, 'y') + Slot(std::string(1, '\0'), 70, 'z'));
    EXPECT_EQ(loaded.gameDirectory, "C:\\G\\");
    EXPECT_EQ(loaded.asciiBulletinPath, "A");
    EXPECT_EQ(loaded.ansiBulletinPath, "");
}

TEST_F(ConfigFile, FieldWithoutZeroEndsAtItsSlot) {
    // All 200 bytes are text, so only the slot sizes part the fields. In memory the directory
    // grows to 61 characters with its backslash.
    BulletinConfig loaded = Load(std::string(60, 'D') + std::string(70, 'A') + std::string(70, 'N'));
    EXPECT_EQ(loaded.gameDirectory, std::string(60, 'D') + "\\");
    EXPECT_EQ(loaded.asciiBulletinPath, std::string(70, 'A'));
    EXPECT_EQ(loaded.ansiBulletinPath, std::string(70, 'N'));
}

TEST_F(ConfigFile, ShortFileFillsTheFrontOfTheRecord) {
    // Seven bytes end inside the first slot; what the file lacks reads as empty.
    BulletinConfig loaded = Load("C:\\DOOR");
    EXPECT_EQ(loaded.gameDirectory, "C:\\DOOR\\");
    EXPECT_EQ(loaded.asciiBulletinPath, "");
    EXPECT_EQ(loaded.ansiBulletinPath, "");

    // At 66 bytes the file ends six bytes into the second slot.
    loaded = Load(Slot("C:\\DOOR", 60) + "C:\\BUL");
    EXPECT_EQ(loaded.asciiBulletinPath, "C:\\BUL");
    EXPECT_EQ(loaded.ansiBulletinPath, "");

    // An existing empty file still gets the backslash, unlike one that OpenConfigForEdit has just
    // created.
    loaded = Load("");
    EXPECT_EQ(loaded.gameDirectory, "\\");
}

TEST_F(ConfigFile, GarbageStaysInsideTheFields) {
    std::string garbage;
    // The bytes run from 0x21 to at most 0xFE, so none is a zero or a blank that would shorten a
    // field. The last 100 of the 300 lie past the record and must not show up in a field.
    for (int i = 0; i < 300; ++i) garbage.push_back(static_cast<char>(0x21 + (i * 37) % 0xDE));
    BulletinConfig loaded = Load(garbage);
    EXPECT_EQ(loaded.gameDirectory.substr(0, 60), garbage.substr(0, 60));
    EXPECT_LE(loaded.gameDirectory.size(), 61u);
    EXPECT_EQ(loaded.asciiBulletinPath, garbage.substr(60, 70));
    EXPECT_EQ(loaded.ansiBulletinPath, garbage.substr(130, 70));
}

TEST_F(ConfigFile, NameMatchesWithoutRegardToCase) {
    WriteFile(dir / "dvbullet.cfg", Record("C:\\LOWER", "", ""));
    std::string path = program();
    LoadConfig(path);
    EXPECT_EQ(bulletinConfig.gameDirectory, "C:\\LOWER\\");
}

TEST_F(ConfigFile, EditCreatesAMissingFileWithEmptyFields) {
    // A value left in the global shows that opening a missing file clears the fields.
    bulletinConfig.gameDirectory = "left over";
    std::string path = program();
    OpenConfigForEdit(path);
    EXPECT_EQ(path, configFile());
    ASSERT_TRUE(FileExists(configFile()));
    EXPECT_EQ(ReadFile(configFile()), "");
    // A new file's directory stays empty: no backslash yet.
    EXPECT_EQ(bulletinConfig.gameDirectory, "");
    EXPECT_EQ(bulletinConfig.asciiBulletinPath, "");
    EXPECT_EQ(bulletinConfig.ansiBulletinPath, "");
    // SaveConfig takes no path: it writes the global's fields to the file opened for editing.
    // Three empty fields make a full record of 200 zeros.
    SaveConfig();
    EXPECT_EQ(ReadFile(configFile()), std::string(200, '\0'));
}

TEST_F(ConfigFile, EditLoadsAnExistingFileByTheLoadRules) {
    WriteFile(configFile(), Record(Slot("C:\\GAME", 55, ' '), Slot("C:\\A.TXT", 55, ' '), ""));
    std::string path = program();
    OpenConfigForEdit(path);
    EXPECT_EQ(bulletinConfig.gameDirectory, "C:\\GAME\\");
    EXPECT_EQ(bulletinConfig.asciiBulletinPath, "C:\\A.TXT");
    EXPECT_EQ(bulletinConfig.ansiBulletinPath, "");
    SaveConfig();
}

TEST_F(ConfigFile, SaveWritesEachFieldWithZerosToItsSlotAndKeepsExtraBytes) {
    const std::string extra = "\x01trailer bytes\xFF";
    WriteFile(configFile(), Record("OLD", std::string(70, 'q'), "OLD") + extra);
    std::string path = program();
    OpenConfigForEdit(path);
    // The save neither trims nor adds a backslash: the 55 characters go out with their spaces,
    // then 5 zeros.
    bulletinConfig.gameDirectory = Slot("C:\\NEW", 55, ' ');
    // The old slot held 70 q's and no zero, so there is no tail to keep and zeros fill the rest.
    bulletinConfig.asciiBulletinPath = "C:\\B.ASC";
    bulletinConfig.ansiBulletinPath = "";
    SaveConfig();
    EXPECT_EQ(ReadFile(configFile()), Slot(Slot("C:\\NEW", 55, ' '), 60) + Slot("C:\\B.ASC", 70) +
                                          std::string(70, '\0') + extra);
}

// The save writes the record as it was read, with its fields' texts over
// it: what a slot held after its field's zero is not the save's to change.
TEST_F(ConfigFile, SaveKeepsWhatEachSlotHeldAfterItsFieldsZero) {
    // The load turns C:\G into C:\G\, five characters. Saved with its zero it covers six bytes, so
    // the "j" of "junk" is overwritten and "unk" stays.
    const std::string stored = Slot(std::string("C:\\G\0junk", 9), 60, 'x') +
                               Slot(std::string("A\0B", 3), 70, 'y') + Slot(std::string(1, '\0'), 70, 'z');
    WriteFile(configFile(), stored);
    std::string path = program();
    OpenConfigForEdit(path);
    SaveConfig();
    // Only the backslash the load appends, and its zero, are new.
    EXPECT_EQ(ReadFile(configFile()),
              std::string("C:\\G\\\0unk", 9) + std::string(51, 'x') + stored.substr(60));

    // The first open changed the variable to the configuration's path, so it is set to the
    // program's again.
    path = program();
    OpenConfigForEdit(path);
    bulletinConfig.asciiBulletinPath = Slot("C:\\B.ASC", 55, ' ');  // as the form leaves an edited field
    SaveConfig();
    // The 55 characters and their zero take 56 bytes of the slot; the 14 bytes behind them are
    // still the old filling.
    EXPECT_EQ(ReadFile(configFile()).substr(60, 70),
              Slot("C:\\B.ASC", 55, ' ') + '\0' + std::string(14, 'y'));
}

TEST_F(ConfigFile, SaveCutsAFieldThatNoLongerFitsItsSlot) {
    // 59 characters plus the backslash a load appends: 60, no room for the zero.
    WriteFile(configFile(), Record(std::string(59, 'G'), "", ""));
    std::string path = program();
    OpenConfigForEdit(path);
    ASSERT_EQ(bulletinConfig.gameDirectory, std::string(59, 'G') + "\\");
    // A slot of 70 holds 69 characters and a zero, so 11 of these 80 are lost.
    bulletinConfig.asciiBulletinPath = std::string(80, 'A');
    bulletinConfig.ansiBulletinPath = "N";
    SaveConfig();
    // The directory's 60 characters are cut to 59 in the same way, which drops just the added
    // backslash.
    EXPECT_EQ(ReadFile(configFile()), Slot(std::string(59, 'G'), 60) + Slot(std::string(69, 'A'), 70) +
                                          Slot("N", 70));
    // The next load gives the backslash back.
    EXPECT_EQ(Load(ReadFile(configFile())).gameDirectory, std::string(59, 'G') + "\\");
}

}  // namespace
