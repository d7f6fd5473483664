// Where a configuration is never made: the folders of the system's PATH.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "config/system_folders.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

// A folder matches by its whole cleaned-up path, not by its spelling or a prefix. A trailing
// slash, doubled slashes, "." and ".." drop out first, so "/usr/lib/../bin" counts as /usr/bin.
// Parents, subfolders, longer names such as /usr/binaries, relative paths and other letter case do
// not match.
TEST(SystemProgramFolders, AreTheFoldersOfTheDefaultPath) {
    struct Case {
        const char* folder;
        bool system;
    } cases[] = {
        {"/usr/local/sbin", true},
        {"/usr/local/bin", true},
        {"/usr/sbin", true},
        {"/usr/bin", true},
        {"/sbin", true},
        {"/bin", true},
        {"/usr/games", true},
        {"/usr/local/games", true},
        {"/usr/bin/", true},
        {"//usr//bin", true},
        {"/usr/./bin", true},
        {"/usr/lib/../bin", true},
        {"/usr", false},
        {"/", false},
        {"/usr/bin/doors", false},
        {"/usr/binaries", false},
        {"/srv/bbs/usr/bin", false},
        {"usr/bin", false},
        {"bin", false},
        {"", false},
        {"/USR/BIN", false},
        {"/usr/lib/dvbullet", false},
        {"/opt/bin", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSystemProgramFolder(c.folder), c.system) << c.folder;
}

TEST(SystemProgramFolders, AFolderIsKnownByWhereItsLinksLead) {
    ScratchDir dir;
    // The path's text lies in the scratch directory, so only following the link can give true
    // below. Without the link the check would prove nothing, hence the ASSERT.
    ASSERT_EQ(symlink("/usr/bin", (dir / "bin").c_str()), 0);
    EXPECT_TRUE(InSystemProgramFolder(dir / "bin/DVBULLET.CFG"));
    EXPECT_FALSE(InSystemProgramFolder(dir / "DVBULLET.CFG"));
    EXPECT_TRUE(InSystemProgramFolder("/usr/bin/DVBULLET.CFG"));
}

TEST(SystemProgramFolders, AConfigurationIsMadeOnlyOutsideThemOrEditedWhereItIs) {
    ScratchDir dir;
    EXPECT_TRUE(MayMakeConfigAt(dir / "DVBULLET.CFG"));
    // The name must not exist in /usr/bin, since a file already there is allowed.
    EXPECT_FALSE(MayMakeConfigAt("/usr/bin/DVBULLET-no-such.CFG"));
    // A file that is there already (one that working installations have) is
    // no new file: it is read and saved as before.
    EXPECT_TRUE(MayMakeConfigAt("/usr/bin/env"));
    ASSERT_EQ(symlink("/usr/bin", (dir / "bin").c_str()), 0);
    // The link does not get round the rule for new files either.
    EXPECT_FALSE(MayMakeConfigAt(dir / "bin/DVBULLET-no-such.CFG"));
}

}  // namespace
