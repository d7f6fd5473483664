// A file replaced whole: the new bytes in a new file that takes the old
// one's place, or, when that cannot be done, the old file as it was and
// nothing left beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <vector>

#include "host/dos_replace.h"
#include "host/host_call.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(DosReplaceFile, ANewFileGetsTheUsualPermissionsAndAnOldOneKeepsItsOwn) {
    ScratchDir dir;
    const mode_t mask = umask(022);
    ASSERT_EQ(DosReplaceFile(dir / "NEW.CFG", "first").error(), 0);
    umask(mask);
    EXPECT_EQ(ReadFile(dir / "NEW.CFG"), "first");
    EXPECT_EQ(ModeOf(dir / "NEW.CFG"), 0644u);

    chmod((dir / "NEW.CFG").c_str(), 0640);
    ASSERT_EQ(DosReplaceFile(dir / "NEW.CFG", "second").error(), 0);
    EXPECT_EQ(ReadFile(dir / "NEW.CFG"), "second");
    EXPECT_EQ(ModeOf(dir / "NEW.CFG"), 0640u);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"NEW.CFG"});
}

TEST(DosReplaceFile, ALinkIsFollowedAndStays) {
    ScratchDir dir;
    fs::create_directory(dir / "real");
    WriteFile(dir / "real/DVBULLET.CFG", "old");
    fs::create_symlink(dir / "real/DVBULLET.CFG", dir / "link.cfg");
    ASSERT_EQ(DosReplaceFile(dir / "LINK.CFG", "new").error(), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.cfg"));
    EXPECT_EQ(ReadFile(dir / "real/DVBULLET.CFG"), "new");
    EXPECT_EQ(Entries(dir / "real"), std::vector<std::string>{"DVBULLET.CFG"});
    // A link to a file not made yet: it is made where the link points.
    fs::create_symlink("real/NEW.CFG", dir / "ahead.cfg");
    ASSERT_EQ(DosReplaceFile(dir / "ahead.cfg", "made").error(), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "ahead.cfg"));
    EXPECT_EQ(ReadFile(dir / "real/NEW.CFG"), "made");
}

TEST(DosReplaceFile, WhatMayNotBeReplacedIsLeftAsItWas) {
    ScratchDir dir;
    WriteFile(dir / "READONLY.CFG", "kept");
    chmod((dir / "READONLY.CFG").c_str(), 0444);
    fs::create_directory(dir / "FOLDER.CFG");
    struct Case {
        std::string name;
        int error;
    } cases[] = {
        {"READONLY.CFG", EACCES},  // even for root: the read-only attribute
        {"FOLDER.CFG", EISDIR},
        {"MISSING/NEW.CFG", ENOENT},
    };
    for (const auto& c : cases) {
        const HostStatus replaced = DosReplaceFile(dir / c.name, "new");
        EXPECT_FALSE(replaced) << c.name;
        EXPECT_EQ(replaced.error(), c.error) << c.name;
    }
    EXPECT_EQ(ReadFile(dir / "READONLY.CFG"), "kept");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"FOLDER.CFG", "READONLY.CFG"}));
}

TEST(DosReplaceFile, AFileThisUserMayNotWriteIsNotReplacedThroughItsFolder) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs root to hand the file to another user";
    ScratchDir dir;
    WriteFile(dir / "OTHERS.CFG", "kept");
    chmod((dir / "OTHERS.CFG").c_str(), 0644);  // root's file, the folder open to all
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(UnprivilegedGid()) != 0 || setuid(UnprivilegedUid()) != 0) _exit(2);
        _exit(DosReplaceFile(dir / "OTHERS.CFG", "new").error() == EACCES ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFile(dir / "OTHERS.CFG"), "kept");
}

int failingOperation = -1;
int FailOne(DosOperation operation, const std::string&) {
    return static_cast<int>(operation) == failingOperation ? EIO : 0;
}

TEST(DosReplaceFile, AFailedWriteOrRenameKeepsTheOldFileAndLeavesNothingBeside) {
    ScratchDir dir;
    WriteFile(dir / "DVBULLET.CFG", "old");
    SetDosFaultInjector(FailOne);
    for (DosOperation operation :
         {DosOperation::Create, DosOperation::Attributes, DosOperation::Write, DosOperation::Rename}) {
        failingOperation = static_cast<int>(operation);
        const HostStatus replaced = DosReplaceFile(dir / "DVBULLET.CFG", "new");
        EXPECT_FALSE(replaced);
        EXPECT_EQ(replaced.error(), EIO);
        EXPECT_EQ(ReadFile(dir / "DVBULLET.CFG"), "old");
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"DVBULLET.CFG"});
    }
    SetDosFaultInjector(nullptr);
}

// A file system (or a kernel) without unnamed files: the new file is a
// hidden one from the start, which takes the old one's place as well, and
// goes again when the rename fails.
bool renameFails = false;
int NoUnnamedFiles(DosOperation operation, const std::string& hostPath) {
    const bool unnamedOpen = hostPath.find("/.dvb") == std::string::npos;
    if (operation == DosOperation::Create && unnamedOpen) return EOPNOTSUPP;
    return operation == DosOperation::Rename && renameFails ? EIO : 0;
}

TEST(DosReplaceFile, WithoutUnnamedFilesAHiddenOneServes) {
    ScratchDir dir;
    WriteFile(dir / "DVBULLET.CFG", "old");
    chmod((dir / "DVBULLET.CFG").c_str(), 0640);
    SetDosFaultInjector(NoUnnamedFiles);
    renameFails = false;
    EXPECT_TRUE(DosReplaceFile(dir / "DVBULLET.CFG", "new"));
    renameFails = true;
    EXPECT_EQ(DosReplaceFile(dir / "DVBULLET.CFG", "newer").error(), EIO);
    SetDosFaultInjector(nullptr);
    EXPECT_EQ(ReadFile(dir / "DVBULLET.CFG"), "new");
    EXPECT_EQ(fs::status(dir / "DVBULLET.CFG").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"DVBULLET.CFG"});
}

// A file system that keeps no modes or owners (FAT, some SMB shares) takes
// the new file as it is.
int attributesError = 0;
int FailAttributes(DosOperation operation, const std::string&) {
    return operation == DosOperation::Attributes ? attributesError : 0;
}

TEST(DosReplaceFile, AFileSystemWithoutModesTakesTheFileAsItIs) {
    ScratchDir dir;
    WriteFile(dir / "DVBULLET.CFG", "old");
    SetDosFaultInjector(FailAttributes);
    for (int error : {ENOSYS, EPERM, ENOTSUP, EOPNOTSUPP}) {
        attributesError = error;
        EXPECT_TRUE(DosReplaceFile(dir / "DVBULLET.CFG", "new " + std::to_string(error))) << error;
        EXPECT_EQ(ReadFile(dir / "DVBULLET.CFG"), "new " + std::to_string(error));
    }
    SetDosFaultInjector(nullptr);
}

// What a killed replace left beside the file goes with the next replace;
// one at work just now (a minute is far longer than a replace takes), also
// one dated a little ahead of the clock, and anything else stays.
TEST(DosReplaceFile, TheNextReplaceRemovesWhatAKilledOneLeft) {
    ScratchDir dir;
    WriteFile(dir / "DVBULLET.CFG", "old");
    for (const char* name : {".DVBULLET.CFG.new-Ab3dE9", ".DVBULLET.CFG.new-Zz9Yy8",
                             ".DVBULLET.CFG.new-Qr5tUv", ".DVBULLET.CFG.new-bak", ".OTHER.CFG.new-Ab3dE9"})
        WriteFile(dir / name, "left");
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const char* name : {".DVBULLET.CFG.new-Ab3dE9", ".DVBULLET.CFG.new-bak", ".OTHER.CFG.new-Ab3dE9"})
        std::filesystem::last_write_time(dir / name, now - std::chrono::minutes(2));
    std::filesystem::last_write_time(dir / ".DVBULLET.CFG.new-Qr5tUv", now + std::chrono::seconds(5));
    ASSERT_EQ(DosReplaceFile(dir / "DVBULLET.CFG", "new").error(), 0);
    EXPECT_EQ(Entries(dir.path()),
              (std::vector<std::string>{".DVBULLET.CFG.new-Qr5tUv", ".DVBULLET.CFG.new-Zz9Yy8",
                                        ".DVBULLET.CFG.new-bak", ".OTHER.CFG.new-Ab3dE9", "DVBULLET.CFG"}));
}

}  // namespace
