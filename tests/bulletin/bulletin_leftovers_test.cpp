// What a run killed on the way left beside a bulletin, removed by the next
// run as on every host: its own files of the program's mark, nothing else.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bulletin/bulletin_target.h"
#include "bulletin/unfinished_names.h"
#include "host/replacement_names.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

namespace fs = std::filesystem;

TEST(UnfinishedFiles, LeftoversOfAKilledRunAreRemovedAndNothingElse) {
    ScratchDir dir;
    WriteFile(dir / "bull.ans", "bulletin");
    WriteFile(dir / ".bull.ans.dvbullet-Ab3dE9", "left by a killed run");
    WriteFile(dir / ".bull.ans.backup", "the sysop's own");
    WriteFile(dir / ".bull.txt.dvbullet-Zz9Yy8", "another bulletin's");
    fs::create_directory(dir / ".bull.ans.dvbullet-Dir123");
    const HostResult<BulletinTarget> resolved = ResolveBulletinTarget(dir / "bull.ans");
    const HostResult<BulletinTarget> otherResolved = ResolveBulletinTarget(dir / "bull.txt");
    ASSERT_TRUE(resolved);
    ASSERT_TRUE(otherResolved);
    const BulletinTarget& target = *resolved;
    const BulletinTarget& other = *otherResolved;
    // Today's form of the name, this bulletin's and another's.
    const std::string ours = NewUnfinishedName(target.name), theirs = NewUnfinishedName(other.name);
    WriteFile(dir / ours, "left by a killed run");
    WriteFile(dir / theirs, "another bulletin's");
    // Dated ahead of the clock, as fine-grained file times or a file
    // server's clock may date it: a leftover all the same.
    fs::last_write_time(dir / ours, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    RemoveLeftoversOf({&target});
    std::vector<std::string> expected = {".bull.ans.backup", ".bull.ans.dvbullet-Dir123",
                                         ".bull.txt.dvbullet-Zz9Yy8", "bull.ans", theirs};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(dir.path()), expected);
    // Both bulletins of one folder: each one's leftovers go.
    RemoveLeftoversOf({&target, &other});
    EXPECT_EQ(Entries(dir.path()),
              (std::vector<std::string>{".bull.ans.backup", ".bull.ans.dvbullet-Dir123", "bull.ans"}));
}

#ifndef _WIN32
// In a sticky folder root may remove anyone's files: a file of another
// user named like a leftover is that user's, and stays.
TEST(UnfinishedFiles, AnotherUsersFileNamedLikeALeftoverStays) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a file to another user";
    ScratchDir dir;
    fs::permissions(dir.path(), fs::perms::all | fs::perms::sticky_bit);
    const HostResult<BulletinTarget> resolved = ResolveBulletinTarget(dir / "bull.ans");
    ASSERT_TRUE(resolved);
    const std::string ours = NewUnfinishedName(resolved->name), theirs = NewUnfinishedName(resolved->name);
    WriteFile(dir / ours, "left by a killed run");
    WriteFile(dir / theirs, "another user's");
    ASSERT_EQ(chown((dir / theirs).c_str(), 65534, 65534), 0);
    RemoveLeftoversOf({&*resolved});
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{theirs});
}
#endif

}  // namespace
