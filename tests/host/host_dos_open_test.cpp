// Opening files through DOS handles as every host does: the reason a failed
// open keeps, and a file with the read-only attribute.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "host/dos_file.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

namespace fs = std::filesystem;

TEST(DosOpen, KeepsTheReasonOfAFailedOpen) {
    ScratchDir dir;
    struct Case {
        std::string path;
        DosAccess access;
        int error;
    } cases[] = {
        {dir / "missing.dat", DosAccess::ReadOnly, ENOENT},
        {dir / "nodir/missing.dat", DosAccess::ReadOnly, ENOENT},
        // A folder in a file's place opens for neither reading nor writing.
        {dir.path(), DosAccess::ReadOnly, EISDIR},
        {dir.path(), DosAccess::ReadWrite, EISDIR},
    };
    for (const Case& c : cases) {
        const HostResult<DosHandle> opened = DosOpen(c.path, c.access);
        EXPECT_FALSE(opened) << c.path;
        EXPECT_EQ(opened.error(), c.error) << c.path;
    }
}

// No write permission for anyone (on Windows the read-only attribute) is
// DOS's read-only attribute: such a file is opened for reading only, and
// never emptied, also by root or an administrator.
TEST(DosOpen, AReadOnlyFileIsOnlyEverRead) {
    ScratchDir dir;
    const std::string path = dir / "DVBULLET.CFG";
    WriteFile(path, "keep me");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const HostResult<DosHandle> writer = DosOpen(path, DosAccess::ReadWrite);
    EXPECT_FALSE(writer);
    EXPECT_EQ(writer.error(), EACCES);
    const HostResult<DosHandle> created = DosCreate(path);
    EXPECT_FALSE(created);
    EXPECT_EQ(created.error(), EEXIST);
    EXPECT_EQ(ReadFile(path), "keep me");
    const DosHandle reader = DosOpen(path, DosAccess::ReadOnly).valueOr(kNoHandle);
    ASSERT_NE(reader, kNoHandle);
    char first = 0;
    EXPECT_EQ(DosRead(reader, &first, 1).valueOr(-1), 1);
    EXPECT_FALSE(DosWrite(reader, "x", 1));
    (void)DosClose(reader);
    EXPECT_EQ(ReadFile(path), "keep me");
    fs::permissions(path, fs::perms::owner_all);  // Windows removes no read-only file
}

}  // namespace
