#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "host/dos_walk.h"
#include "host/replacement_names.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kOtherAccount = 65533;  // a second account, listed nowhere

TEST(DosWalk, FindsNamesInAnyCaseAndEndsWhereTheLinksEnd) {
    ScratchDir dir;
    fs::create_directories(dir / "Game");
    WriteFile(dir / "Game/DvData.dat", "data");
    fs::create_symlink("Game", dir / "link");
    fs::create_symlink("Game/new.txt", dir / "dangling");
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    WriteFile(dir / "afile", "");
    struct Case {
        std::string dosPath;
        std::string hostPath;  // empty: the walk fails with `error`
        HostFileKind kind;
        int error;
    } cases[] = {
        {dir.path() + "\\GAME\\DVDATA.DAT", dir / "Game/DvData.dat", HostFileKind::Regular, 0},
        {"C:" + dir.path() + "/link/dvdata.dat", dir / "Game/DvData.dat", HostFileKind::Regular, 0},
        {dir.path() + "/Game/../GAME/./dvdata.dat", dir / "Game/DvData.dat", HostFileKind::Regular, 0},
        // A dangling link names the file a write through it would make.
        {dir / "dangling", dir / "Game/new.txt", HostFileKind::Missing, 0},
        {dir / "GAME/", dir / "Game/.", HostFileKind::Directory, 0},
        {dir / "loop-a", "", HostFileKind::Missing, ELOOP},
        {dir / "afile/x", "", HostFileKind::Missing, ENOTDIR},
        {dir / "none/x", "", HostFileKind::Missing, ENOENT},
    };
    for (const Case& c : cases) {
        const HostResult<HostEntry> entry = ResolveDosEntry(c.dosPath);
        EXPECT_EQ(entry.ok(), !c.hostPath.empty()) << c.dosPath;
        EXPECT_EQ(entry.error(), c.error) << c.dosPath;
        if (!entry) continue;
        EXPECT_EQ(entry->hostPath(), c.hostPath) << c.dosPath;
        EXPECT_EQ(entry->info.kind, c.kind) << c.dosPath;
    }
}

// A path in code page 437, as the form stores it, names the host's UTF-8
// folder, found without regard to the case of its ASCII letters; a path that
// is UTF-8 already is the host's own.
TEST(DosWalk, ACodePage437PathNamesTheHostsUtf8Name) {
    ScratchDir dir;
    fs::create_directories(dir / "caf\xC3\xA9");
    WriteFile(dir / "caf\xC3\xA9/DvData.dat", "data");
    for (const std::string& dosPath :
         {dir.path() + "\\CAF\x82\\DVDATA.DAT", dir / "caf\xC3\xA9/dvdata.dat"}) {
        const HostResult<HostEntry> entry = ResolveDosEntry(dosPath);
        ASSERT_TRUE(entry) << dosPath << ": " << entry.error();
        EXPECT_EQ(entry->hostPath(), dir / "caf\xC3\xA9/DvData.dat");
        EXPECT_EQ(entry->info.kind, HostFileKind::Regular);
    }
}

// Relative paths go from the working folder, as DOS did; reports name the
// full path that was looked at.
TEST(DosWalk, ARelativePathIsTheWorkingFoldersAndComesBackWhole) {
    ScratchDir dir;
    fs::create_directories(dir / "game");
    WriteFile(dir / "game/DVDATA.DAT", "data");
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    const HostResult<HostEntry> entry = ResolveDosEntry("GAME\\dvdata.dat");
    fs::current_path(before);
    ASSERT_TRUE(entry) << entry.error();
    EXPECT_EQ(entry->hostPath(), fs::canonical(dir.path()).string() + "/game/DVDATA.DAT");
}

// Every call on an entry goes through the folder the walk reached: a folder
// renamed and swapped for a link afterwards redirects nothing.
TEST(DosWalk, AFolderSwappedForALinkLaterRedirectsNothing) {
    ScratchDir dir;
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "elsewhere");
    const HostResult<HostEntry> entry = ResolveDosEntry(dir / "out/bull.txt");
    ASSERT_TRUE(entry) << entry.error();
    fs::rename(dir / "out", dir / "moved");
    fs::create_symlink("elsewhere", dir / "out");
    const HostResult<long> fd =
        HostOpenIn(*entry->folder, entry->name, DosAccess::ReadWrite, HostCreation::New);
    ASSERT_TRUE(fd) << fd.error();
    close(static_cast<int>(*fd));
    EXPECT_TRUE(FileExists(dir / "moved/bull.txt"));
    EXPECT_TRUE(Entries(dir / "elsewhere").empty());
}

// Nor does one on the way to a later path: that goes on from the folder an
// earlier walk went through.
TEST(DosWalk, AFolderOnTheWaySwappedForALinkLaterRedirectsNothing) {
    ScratchDir dir;
    fs::create_directories(dir / "bbs/game");
    fs::create_directories(dir / "bbs/text");
    fs::create_directories(dir / "elsewhere/text");
    const HostResult<HostEntry> first = ResolveDosEntry(dir / "bbs/game/DVDATA.DAT");
    ASSERT_TRUE(first) << first.error();
    fs::rename(dir / "bbs", dir / "moved");
    fs::create_directory_symlink("elsewhere", dir / "bbs");
    const HostResult<HostEntry> later = ResolveDosEntry(dir / "bbs/text/bull.txt");
    ASSERT_TRUE(later) << later.error();
    const HostResult<long> fd =
        HostOpenIn(*later->folder, later->name, DosAccess::ReadWrite, HostCreation::New);
    ASSERT_TRUE(fd) << fd.error();
    close(static_cast<int>(*fd));
    EXPECT_TRUE(FileExists(dir / "moved/text/bull.txt"));
    EXPECT_TRUE(Entries(dir / "elsewhere/text").empty());
}

// As root, beside folders and links of other accounts.
class DosWalkAsRoot : public testing::Test {
protected:
    void SetUp() override {
        if (!RunningAsRoot()) GTEST_SKIP() << "acting as a folder's owner is what a run as root does";
        fs::permissions(dir.path(), fs::perms(0755));
        fs::create_directories(dir / "root-only");
        WriteFile(dir / "root-only/file", "root's");
    }
    void Folder(const std::string& name, std::uint32_t owner, unsigned mode) {
        fs::create_directories(dir / name);
        ASSERT_EQ(chown((dir / name).c_str(), owner, owner), 0);
        ASSERT_EQ(chmod((dir / name).c_str(), mode), 0);
    }
    void Link(const std::string& name, const std::string& target, std::uint32_t owner) {
        fs::create_symlink(target, dir / name);
        ASSERT_EQ(lchown((dir / name).c_str(), owner, owner), 0);
    }
    ScratchDir dir;
    const std::uint32_t account = static_cast<std::uint32_t>(UnprivilegedUid());
};

TEST_F(DosWalkAsRoot, ActsAsTheOneAccountThatCouldChangeTheWay) {
    Folder("bbs", account, 0755);
    Folder("bbs/text", account, 0775);
    Link("bbs/text/own", "../file", account);
    Link("account-link", "root-only/file", account);
    Link("root-link", "root-only/file", 0);
    Folder("open", 0, 0777);
    Link("open/foreign", "../root-only/file", account);
    Folder("sticky", 0, 01777);
    Link("sticky/foreign", "../root-only/file", account);
    WriteFile(dir / "sticky/roots", "root's");
    Link("sticky/beside", "roots", account);
    Link("sticky/dangling", "made-by-link", account);
    Folder("bbs/other", kOtherAccount, 0755);
    Link("bbs/other/link", "../../root-only/file", kOtherAccount);
    struct Case {
        const char* path;
        bool asSelf;  // root acts as itself, else as the account
        int error;    // the walk refuses with this
        const char* why;
    } cases[] = {
        {"root-only/file", true, 0, ""},
        {"root-link", true, 0, ""},
        {"bbs/file", false, 0, ""},
        {"bbs/text/own", false, 0, ""},    // the owner's own link in its own folder
        {"account-link", false, 0, ""},    // its link leads into root's folder, but as itself
        {"sticky/foreign", false, 0, ""},  // only its owner may change it there
        // A relative link has its owner's rights, as an absolute one.
        {"sticky/beside", false, 0, ""},
        {"sticky/dangling", false, 0, ""},
        {"open/foreign", true, EACCES, "not followed: a link that "},
        {"bbs/other/link", true, EACCES, "the way to it passes through the files of two accounts"},
    };
    for (const Case& c : cases) {
        const HostResult<HostEntry> entry = ResolveDosEntry(dir / c.path);
        EXPECT_EQ(entry.error(), c.error) << c.path;
        EXPECT_NE(entry.reason().find(c.why), std::string::npos) << c.path;
        if (!entry) continue;
        EXPECT_EQ(entry->folder->actor.asSelf, c.asSelf) << c.path;
        if (!c.asSelf) {
            EXPECT_EQ(entry->folder->actor.uid, account) << c.path;
        }
    }
}

// The kernel does the refusing: what the account may not do fails, and what
// it does belongs to it.
TEST_F(DosWalkAsRoot, WhatTheAccountCannotDoFailsAndWhatItMakesIsItsOwn) {
    Folder("bbs", account, 0755);
    Link("bbs/planted", "../root-only/new", account);
    Link("bbs/victim", "../root-only/file", account);
    const HostResult<HostEntry> planted = ResolveDosEntry(dir / "bbs/planted");
    ASSERT_TRUE(planted) << planted.error();
    EXPECT_EQ(HostOpenIn(*planted->folder, planted->name, DosAccess::ReadWrite, HostCreation::New).error(),
              EACCES);
    EXPECT_FALSE(FileExists(dir / "root-only/new"));
    const HostResult<HostEntry> victim = ResolveDosEntry(dir / "bbs/victim");
    ASSERT_TRUE(victim) << victim.error();
    EXPECT_FALSE(HostOpenIn(*victim->folder, victim->name, DosAccess::ReadWrite, HostCreation::Existing));
    EXPECT_EQ(ReadFile(dir / "root-only/file"), "root's");
    const HostResult<HostEntry> made = ResolveDosEntry(dir / "bbs/made");
    ASSERT_TRUE(made) << made.error();
    const HostResult<long> fd =
        HostOpenIn(*made->folder, made->name, DosAccess::ReadWrite, HostCreation::New);
    ASSERT_TRUE(fd) << fd.error();
    close(static_cast<int>(*fd));
    struct stat st;
    ASSERT_EQ(stat((dir / "bbs/made").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, account);
    EXPECT_EQ(geteuid(), 0u) << "the run is root again after the call";
}

// A file with a second name, in a folder that others than its owner may
// change, may be another account's name for a file it may not read: it is
// used only as the account that owns it.
TEST_F(DosWalkAsRoot, AFileWithSecondNamesInASharedFolderIsUsedOnlyByItsOwner) {
    Folder("open", 0, 0777);
    Folder("closed", 0, 0755);
    Folder("bbs", account, 0775);
    for (const char* folder : {"open", "closed", "bbs"}) {
        fs::create_hard_link(dir / "root-only/file", dir / (std::string(folder) + "/roots"));
        WriteFile(dir / (std::string(folder) + "/single"), "one name");
    }
    WriteFile(dir / "bbs/own", "the account's");
    ASSERT_EQ(chown((dir / "bbs/own").c_str(), account, account), 0);
    fs::create_hard_link(dir / "bbs/own", dir / "bbs/own-too");
    struct Case {
        const char* path;
        bool used;
    } cases[] = {
        {"open/roots", false},   // root never owns such a file for itself
        {"bbs/roots", false},    // root's file, reached as the account
        {"bbs/own-too", true},   // the account's own
        {"closed/roots", true},  // only root may give names here
        {"open/single", true},  {"bbs/single", true},
    };
    for (const Case& c : cases) {
        const HostResult<HostEntry> entry = ResolveDosEntry(dir / c.path);
        EXPECT_EQ(entry.ok(), c.used) << c.path;
        if (c.used) continue;
        EXPECT_EQ(entry.error(), EACCES) << c.path;
        const std::string& why = entry.reason();
        EXPECT_NE(why.find("not used: a file with 4 names, in a folder that others than"), std::string::npos)
            << c.path << ": " << why;
    }
}

// A run killed between keeping the previous bulletin under a name of its
// own and putting the new one in place leaves the bulletin with that second
// name: the next run still takes it, and cleans the name up under the lock.
// A name of that form given to a file that has a name elsewhere too is no
// such leftover.
TEST_F(DosWalkAsRoot, ASecondNameThatIsTheRunsOwnLeftoverIsNoStranger) {
    Folder("open", 0, 0777);
    Folder("root-only", 0, 0700);
    WriteFile(dir / "open/bull.txt", "previous");
    fs::create_hard_link(dir / "open/bull.txt", dir / ("open/" + NewUnfinishedName("bull.txt")));
    WriteFile(dir / "root-only/secret", "root's");
    fs::create_hard_link(dir / "root-only/secret", dir / "open/posed.txt");
    fs::create_hard_link(dir / "root-only/secret", dir / ("open/" + NewUnfinishedName("posed.txt")));
    EXPECT_TRUE(ResolveDosEntry(dir / "open/bull.txt"));
    const HostResult<HostEntry> posed = ResolveDosEntry(dir / "open/posed.txt");
    EXPECT_EQ(posed.error(), EACCES);
    EXPECT_NE(posed.reason().find("not used: a file with 3 names"), std::string::npos) << posed.reason();
}

// Who could change a configuration: the one account that owns the file or a
// folder or link on the way, or several where the file or a folder is
// shared; and its paths then start with that account's rights.
TEST_F(DosWalkAsRoot, TheConfigurationsChangerIsWhosePathsItHolds) {
    Folder("etc", 0, 0755);
    Folder("bbs", account, 0755);
    Folder("group", 0, 0775);
    ASSERT_EQ(chown((dir / "group").c_str(), 0, account), 0);
    Folder("sticky", 0, 01777);
    for (const char* file : {"etc/roots", "etc/shared", "etc/theirs", "bbs/cfg", "group/cfg", "sticky/cfg"})
        WriteFile(dir / file, "cfg");
    ASSERT_EQ(chmod((dir / "etc/shared").c_str(), 0666), 0);
    ASSERT_EQ(chown((dir / "etc/theirs").c_str(), account, account), 0);
    Link("etc/link", "../bbs/cfg", 0);
    struct Case {
        const char* path;
        bool several;
        bool byAccount;
    } cases[] = {
        {"etc/roots", false, false}, {"sticky/cfg", false, false}, {"etc/theirs", false, true},
        {"etc/link", false, true},   {"bbs/cfg", false, true},     {"etc/shared", true, false},
        {"group/cfg", true, false},
    };
    for (const Case& c : cases) {
        const HostResult<PathChangers> changers = WhoMayChange(dir / c.path);
        ASSERT_TRUE(changers) << c.path << ": " << changers.error();
        EXPECT_EQ(changers->several, c.several) << c.path;
        EXPECT_EQ(changers->account == account, c.byAccount) << c.path;
    }
    StartWalksAs(account);
    const HostResult<HostEntry> asAccount = ResolveDosEntry(dir / "root-only/file");
    StartWalksAs(std::nullopt);
    ASSERT_TRUE(asAccount) << asAccount.error();
    EXPECT_FALSE(asAccount->folder->actor.asSelf) << "walked as the account from the root folder on";
    EXPECT_EQ(asAccount->folder->actor.uid, account);
    const HostResult<HostEntry> asRoot = ResolveDosEntry(dir / "root-only/file");
    ASSERT_TRUE(asRoot) << asRoot.error();
    EXPECT_TRUE(asRoot->folder->actor.asSelf) << "a walk of root's own paths is root's again";
}

}  // namespace
