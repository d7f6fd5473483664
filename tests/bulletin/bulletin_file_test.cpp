#include "bulletin/bulletin_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "bulletin/bulletin_locks.h"
#include "bulletin/unfinished_names.h"
#include "host/dos_file.h"
#include "host/process_start.h"
#include "host/replacement_names.h"
#include "support/fake_clock.h"
#include "support/file_attributes.h"
#include "support/held_folder.h"
#include "support/host_tier.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

namespace fs = std::filesystem;

mode_t PermissionsOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

HostStatus WriteAll(BulletinFile& file, const std::string& bytes) {
    const HostStatus written = file.Write(bytes);
    return written ? file.Install() : written;
}

class BulletinFileTest : public ::testing::Test {
protected:
    ScratchDir dir;
};

TEST_F(BulletinFileTest, TheTargetAppearsOnlyWhenInstalledAndNothingElseIsLeft) {
    if (!kLinuxCalls)
        GTEST_SKIP() << "a new file without a name is Linux's own; elsewhere it has a hidden one";
    const std::string target = dir / "BULL.TXT";
    BulletinFile stream;
    ASSERT_EQ(stream.Create(target).error(), 0);
    ASSERT_TRUE(stream.Write("line\r\n"));
    // The complete bulletin has no name yet: nothing a kill could leave.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{});
    ASSERT_TRUE(stream.Install());
    EXPECT_EQ(ReadFile(target), "line\r\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"BULL.TXT"});
}

// The bulletins' folder renamed and swapped for a link to another folder
// between the create and the rename, the previous bulletin kept meanwhile:
// everything goes through the folder the run reached, so the new bulletin
// lands there, the previous one is put back there, and nothing elsewhere.
TEST_F(BulletinFileTest, AFolderSwappedForALinkBetweenCreateAndRenameRedirectsNothing) {
    fs::create_directory(dir / "out");
    fs::create_directory(dir / "elsewhere");
    WriteFile(dir / "out/BULL.TXT", "previous");
    BulletinFile file;
    ASSERT_EQ(file.Create(dir / "out/BULL.TXT").error(), 0);
    ASSERT_TRUE(file.Write("new"));
    ASSERT_TRUE(file.KeepPrevious());
    fs::rename(dir / "out", dir / "moved");
    fs::create_symlink("elsewhere", dir / "out");
    ASSERT_EQ(file.Install().error(), 0);
    EXPECT_EQ(ReadFile(dir / "moved/BULL.TXT"), "new");
    EXPECT_TRUE(file.PutPreviousBack());
    EXPECT_EQ(ReadFile(dir / "moved/BULL.TXT"), "previous");
    EXPECT_EQ(Entries(dir / "moved"), std::vector<std::string>{"BULL.TXT"});
    EXPECT_TRUE(Entries(dir / "elsewhere").empty());
}

// Each step of putting a bulletin in place meets the fault seam under its
// own name: a second name (the previous bulletin kept, the new one named)
// is a Link, a name taken away a Remove, only the move into place a Rename.
DosOperation failingStep = DosOperation::Open;
int FailStep(DosOperation operation, const std::string&) { return operation == failingStep ? EIO : 0; }

TEST_F(BulletinFileTest, TheFaultSeamNamesEachStepOfPuttingABulletinInPlace) {
    WriteFile(dir / "bull.txt", "previous");
    SetDosFaultInjector(FailStep);
    failingStep = DosOperation::Link;
    {
        BulletinFile file;
        ASSERT_TRUE(file.Create(dir / "bull.txt"));
        ASSERT_TRUE(file.Write("new"));
        EXPECT_EQ(file.KeepPrevious().error(), EIO);
    }
    failingStep = DosOperation::Rename;
    {
        BulletinFile file;
        ASSERT_TRUE(file.Create(dir / "bull.txt"));
        ASSERT_TRUE(file.Write("new"));
        EXPECT_TRUE(file.KeepPrevious());
        EXPECT_TRUE(file.Prepare());
        EXPECT_EQ(file.Install().error(), EIO);
    }
    EXPECT_EQ(ReadFile(dir / "bull.txt"), "previous");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.txt"});
    failingStep = DosOperation::Remove;
    {
        BulletinFile file;
        ASSERT_TRUE(file.Create(dir / "bull.ans"));
        ASSERT_TRUE(file.Write("new"));
        ASSERT_TRUE(file.Install());
        EXPECT_EQ(file.PutPreviousBack().error(), EIO);
    }
    SetDosFaultInjector(nullptr);
    EXPECT_EQ(ReadFile(dir / "bull.ans"), "new");
}

TEST_F(BulletinFileTest, NewTargetGetsTheUsualPermissionsAnExistingOneKeepsItsOwn) {
    mode_t old = umask(027);
    const std::string fresh = dir / "fresh.txt";
    const std::string existing = dir / "existing.txt";
    WriteFile(existing, "previous");
    chmod(existing.c_str(), 0604);
    BulletinFile a, b;
    ASSERT_TRUE(a.Create(fresh));
    ASSERT_TRUE(b.Create(existing));
    umask(old);
    EXPECT_EQ(ReadFile(existing), "previous");  // untouched while the new one is written
    ASSERT_TRUE(WriteAll(a, "new"));
    ASSERT_TRUE(WriteAll(b, "new"));
    EXPECT_EQ(PermissionsOf(fresh), 0640u);
    EXPECT_EQ(PermissionsOf(existing), 0604u);
    EXPECT_EQ(ReadFile(existing), "new");
}

TEST_F(BulletinFileTest, ALargeBulletinIsWrittenWhole) {
    std::string line = std::string(70, '\xB1') + "\r\n";
    std::string expected;
    BulletinFile stream;
    ASSERT_TRUE(stream.Create(dir / "big.txt"));
    for (int i = 0; i < 5000; ++i) {
        expected += line;
    }
    ASSERT_TRUE(WriteAll(stream, expected));
    EXPECT_EQ(ReadFile(dir / "big.txt"), expected);
}

TEST_F(BulletinFileTest, DosPathsAreResolvedWithoutRegardToCase) {
    fs::create_directory(dir / "bbs");
    WriteFile(dir / "bbs/bull.txt", "old");
    BulletinFile stream;
    ASSERT_TRUE(stream.Create(dir.path() + "\\BBS\\BULL.TXT"));
    ASSERT_TRUE(WriteAll(stream, "new\r\n"));
    EXPECT_EQ(ReadFile(dir / "bbs/bull.txt"), "new\r\n");
    EXPECT_EQ(Entries(dir / "bbs"), std::vector<std::string>{"bull.txt"});
}

TEST_F(BulletinFileTest, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
    fs::create_directory(dir / "real");
    WriteFile(dir / "real/bulletin.ans", "old");
    fs::create_symlink("real/bulletin.ans", dir / "hop");  // relative to its directory
    fs::create_symlink(dir / "hop", dir / "link.ans");     // a chain of two
    fs::create_symlink(dir / "real/not-yet.ans", dir / "dangling.ans");
    BulletinFile linked, dangling;
    ASSERT_TRUE(linked.Create(dir / "link.ans"));
    ASSERT_TRUE(dangling.Create(dir / "dangling.ans"));
    ASSERT_TRUE(WriteAll(linked, "new"));
    ASSERT_TRUE(WriteAll(dangling, "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.ans"));
    EXPECT_TRUE(fs::is_symlink(dir / "hop"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ans"));
    EXPECT_EQ(ReadFile(dir / "real/bulletin.ans"), "new");
    EXPECT_EQ(ReadFile(dir / "real/not-yet.ans"), "made");
    EXPECT_EQ(Entries(dir / "real"), (std::vector<std::string>{"bulletin.ans", "not-yet.ans"}));
}

TEST_F(BulletinFileTest, ADeviceIsWrittenInPlaceAndNeverRenamedOver) {
    fs::create_symlink("/dev/null", dir / "null.txt");
    BulletinFile direct, linked;
    ASSERT_TRUE(direct.Create("/dev/null"));
    ASSERT_TRUE(linked.Create(dir / "null.txt"));
    EXPECT_TRUE(direct.SharesTargetWith(linked));
    ASSERT_TRUE(WriteAll(direct, "gone\n"));
    ASSERT_TRUE(WriteAll(linked, "gone\n"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_symlink(dir / "null.txt"));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"null.txt"});
}

TEST_F(BulletinFileTest, AFailedWriteToADeviceIsReported) {
    BulletinFile stream;
    ASSERT_TRUE(stream.Create("/dev/full"));
    const HostStatus written = stream.Write("does not fit");
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error(), ENOSPC);
    EXPECT_FALSE(stream.Install());
}

TEST_F(BulletinFileTest, AFailedWriteLeavesThePreviousBulletinAndNoNewFile) {
    const std::string target = dir / "bull.txt";
    WriteFile(target, "previous bulletin");
    BulletinFile stream;
    ASSERT_TRUE(stream.Create(target));

    // A file size limit makes the write of a regular file fail, as a full disk would.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const HostStatus finished = stream.Write(std::string(40000, 'x'));
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(finished);
    EXPECT_EQ(finished.error(), EFBIG);
    EXPECT_FALSE(stream.Install());
    stream.Discard();
    EXPECT_EQ(ReadFile(target), "previous bulletin");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.txt"});
}

// A share that is not ready for the first write of a bulletin.
int writeFailuresLeft = 0;
int FailFirstWrite(DosOperation operation, const std::string&) {
    if (operation != DosOperation::Write || writeFailuresLeft == 0) return 0;
    --writeFailuresLeft;
    return EIO;
}
CriticalChoice AnswerRetry(DosOperation, int) { return CriticalChoice::Retry; }
CriticalChoice AnswerFail(DosOperation, int) { return CriticalChoice::Fail; }

// A file system that keeps no modes or owners (FAT through fuse answers
// ENOSYS, the kernel's vfat EPERM) still takes the bulletin; a failure of
// another kind is a bulletin that cannot be created.
int attributesError = 0;
int FailAttributes(DosOperation operation, const std::string&) {
    return operation == DosOperation::Attributes ? attributesError : 0;
}

TEST_F(BulletinFileTest, AFileSystemWithoutModesStillTakesTheBulletin) {
    WriteFile(dir / "old.txt", "previous");
    SetDosFaultInjector(FailAttributes);
    for (const int error : {ENOSYS, EPERM, ENOTSUP, EOPNOTSUPP, EIO}) {
        attributesError = error;
        for (const char* name : {"old.txt", "new.txt"}) {
            BulletinFile file;
            const std::string bytes = "bulletin " + std::to_string(error);
            const bool done = file.Create(dir / name) && WriteAll(file, bytes);
            EXPECT_EQ(done, error != EIO) << name << " " << error;
            EXPECT_EQ(FileExists(dir / name) && ReadFile(dir / name) == bytes, error != EIO)
                << name << " " << error;
        }
    }
    SetDosFaultInjector(nullptr);
}

TEST_F(BulletinFileTest, ADeviceNotReadyOnWriteIsRetriedOrFailsAsTheOperatorAnswers) {
    const std::string target = dir / "bull.ans";
    WriteFile(target, "previous bulletin");
    SetDosFaultInjector(FailFirstWrite);

    SetCriticalErrorHandler(AnswerRetry);
    writeFailuresLeft = 1;
    BulletinFile retried;
    ASSERT_TRUE(retried.Create(target));
    EXPECT_EQ(WriteAll(retried, "new bulletin").error(), 0);
    EXPECT_EQ(writeFailuresLeft, 0);
    EXPECT_EQ(ReadFile(target), "new bulletin");

    SetCriticalErrorHandler(AnswerFail);
    writeFailuresLeft = 1;
    BulletinFile failed;
    ASSERT_TRUE(failed.Create(target));
    const HostStatus written = WriteAll(failed, "newer bulletin");
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error(), EIO);
    failed.Discard();
    EXPECT_EQ(ReadFile(target), "new bulletin");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.ans"});

    SetDosFaultInjector(nullptr);
    SetCriticalErrorHandler(nullptr);
}

TEST_F(BulletinFileTest, ATargetThatCannotBeCreatedGivesItsReason) {
    fs::create_directory(dir / "adir");
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {dir / "missing/bull.txt", ENOENT},
        {dir / "adir", EISDIR},
        {"", ENOENT},
    };
    for (const auto& c : cases) {
        BulletinFile stream;
        const HostStatus created = stream.Create(c.path);
        EXPECT_FALSE(created) << c.path;
        EXPECT_EQ(created.error(), c.error) << c.path;
    }
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"adir"});
}

TEST_F(BulletinFileTest, DiscardKeepsThePreviousBulletinAndDropsLaterWrites) {
    const std::string target = dir / "bull.ans";
    WriteFile(target, "previous");
    BulletinFile stream;
    ASSERT_TRUE(stream.Create(target));
    stream.Discard();
    EXPECT_TRUE(stream.Write("more"));
    EXPECT_TRUE(stream.Install());
    EXPECT_EQ(ReadFile(target), "previous");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.ans"});
}

TEST_F(BulletinFileTest, SharesTargetWithSeesThroughLinks) {
    fs::create_symlink(dir / "bull.txt", dir / "alias.txt");
    BulletinFile a, b, c;
    ASSERT_TRUE(a.Create(dir / "bull.txt"));
    ASSERT_TRUE(b.Create(dir / "alias.txt"));
    ASSERT_TRUE(c.Create(dir / "other.txt"));
    EXPECT_TRUE(a.SharesTargetWith(b));
    EXPECT_FALSE(a.SharesTargetWith(c));
}

// An end of the program before the bulletins are put in place leaves none
// of the new files: through exit(), a termination signal, and SIGKILL, which
// no handler sees: the new file has no name until the bulletin is complete.
TEST_F(BulletinFileTest, AnEarlyEndLeavesNoUnfinishedFile) {
    if (!kLinuxCalls)
        GTEST_SKIP() << "a new file without a name is Linux's own; elsewhere it has a hidden one";
    WriteFile(dir / "bull.txt", "previous");
    for (int how : {0, SIGTERM, SIGKILL}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static BulletinFile ascii, ansi;  // as the run's, alive until the end
            bool made = ascii.Create(dir / "bull.txt") && ansi.Create(dir / "bull.ans");
            if (!made) _exit(1);
            if (!ascii.Write("a whole bulletin")) _exit(3);
            if (how == 0) std::exit(95);
            raise(how);
            _exit(2);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (how == 0) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 95);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), how);
        }
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.txt"}) << "ended by " << how;
        EXPECT_EQ(ReadFile(dir / "bull.txt"), "previous");
    }
}

// A bulletin no one may write is kept as it is, also when root runs the
// program; an append-only folder keeps its bulletin too.
TEST_F(BulletinFileTest, AReadOnlyBulletinIsNeverReplaced) {
    const std::string target = dir / "bull.ans";
    WriteFile(target, "kept");
    chmod(target.c_str(), 0444);
    BulletinFile stream;
    const HostStatus created = stream.Create(target);
    EXPECT_FALSE(created);
    EXPECT_EQ(created.error(), EACCES);
    EXPECT_EQ(ReadFile(target), "kept");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.ans"});
}

TEST_F(BulletinFileTest, AnAppendOnlyOrImmutableFolderKeepsItsBulletin) {
    if (!kLinuxCalls)
        GTEST_SKIP() << "a folder's append-only and immutable marks are read with Linux's own calls";
    for (const std::string attribute : {"a", "i"}) {
        SCOPED_TRACE(attribute);
        const std::string folder = dir / attribute;
        fs::create_directory(folder);
        WriteFile(folder + "/bull.txt", "kept");
        if (!ChangeAttributes("+" + attribute, folder))
            GTEST_SKIP()
                << "needs root and a file system with the append-only and immutable attributes (chattr)";
        BulletinFile stream;
        const HostStatus created = stream.Create(folder + "/bull.txt");
        EXPECT_TRUE(ChangeAttributes("-" + attribute, folder));
        EXPECT_FALSE(created);
        EXPECT_EQ(created.error(), EPERM);
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"bull.txt"});
    }
}

// A pipe is written in place. Nobody reading it fails the create at once,
// and a reader that goes away fails the write, not the program (which
// ignores SIGPIPE from its start).
TEST_F(BulletinFileTest, APipeWithoutAReaderFailsAndNeverWaits) {
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    BulletinFile unread;
    const HostStatus created = unread.Create(pipe);
    EXPECT_FALSE(created);
    EXPECT_EQ(created.error(), ENXIO);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IgnoreWriteSignals();
        const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        BulletinFile stream;
        if (reader < 0 || !stream.Create(pipe)) _exit(1);
        close(reader);
        _exit(stream.Write("nobody reads this").error() == EPIPE ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A bulletin is never written to a terminal, whatever its name or the way
// to it: it would send the bulletin's escape sequences to whoever sits there.
TEST_F(BulletinFileTest, ATerminalIsNeverABulletin) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    fs::create_symlink(terminal, dir / "BULL.ANS");
    for (const std::string& path : {terminal, dir / "BULL.ANS"}) {
        BulletinFile file;
        const HostStatus created = file.Create(path);
        EXPECT_EQ(created.error(), EACCES) << path;
        EXPECT_NE(created.reason().find("a terminal"), std::string::npos) << path;
        (void)file.Write("\x1b]52;c;cm0gLXJmIH4=\x07");  // dropped
    }
    char byte = 0;
    EXPECT_LT(read(master, &byte, 1), 1) << "the terminal was written";
    close(master);
}

// The previous bulletin is kept under a second name until both bulletins
// are in place, and can be put back.
TEST_F(BulletinFileTest, ThePreviousBulletinCanBePutBack) {
    const std::string target = dir / "bull.ans";
    WriteFile(target, "previous");
    BulletinFile replaced, fresh;
    ASSERT_TRUE(replaced.Create(target));
    ASSERT_TRUE(fresh.Create(dir / "new.ans"));
    for (BulletinFile* stream : {&replaced, &fresh}) {
        ASSERT_TRUE(stream->Write("new") && stream->KeepPrevious() && stream->Install());
    }
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_TRUE(replaced.PutPreviousBack());
    EXPECT_TRUE(fresh.PutPreviousBack());
    EXPECT_EQ(ReadFile(target), "previous");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.ans"})
        << "a new bulletin with none before is gone";
}

TEST(UnfinishedNames, OnlyTheProgramsOwnMarkCounts) {
    struct Case {
        const char* entry;
        bool ours;
    } cases[] = {
        {".bull.ans.dvbullet-Ab3dE9", true},   {".bull.ans.dvbullet-Ab3dE", false},
        {".bull.ans.dvbullet-Ab3dE9x", false}, {".bull.ans.dvbullet-Ab3d.9", false},
        {".bull.ans.backup", false},           {"bull.ans.dvbullet-Ab3dE9", false},
        {".bull.txt.dvbullet-Ab3dE9", false},  {".BULL.ANS.dvbullet-Ab3dE9", false},
        {".bull.ans.new-Ab3dE9", true},        {".bull.ans.new-Ab3dE", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsUnfinishedNameOf(c.entry, "bull.ans"), c.ours) << c.entry;
    // A new name is as long whatever the bulletin's name, so it fits wherever
    // that one does, and it is still only that bulletin's.
    for (const std::string& bulletin : {std::string("bull.ans"), std::string(255, 'b')}) {
        const std::string name = NewUnfinishedName(bulletin);
        EXPECT_EQ(name.size(), 19u) << name;
        EXPECT_TRUE(name.starts_with(".dvb")) << name;
        EXPECT_TRUE(IsUnfinishedNameOf(name, bulletin)) << name;
        EXPECT_FALSE(IsUnfinishedNameOf(name, bulletin + "x")) << name;
        EXPECT_FALSE(IsUnfinishedNameOf(name + "x", bulletin)) << name;
    }
}

// A bulletin whose name takes all the room a name has is still replaced.
TEST_F(BulletinFileTest, ABulletinWithTheLongestNameIsStillReplaced) {
    const std::string target = dir / std::string(255, 'n');
    WriteFile(target, "previous");
    BulletinFile file;
    ASSERT_EQ(file.Create(target).error(), 0);
    ASSERT_TRUE(file.Write("new"));
    ASSERT_EQ(file.KeepPrevious().error(), 0);
    ASSERT_EQ(file.Install().error(), 0);
    file.DropPrevious();
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{std::string(255, 'n')});
}

TEST_F(BulletinFileTest, AFolderLockedByAnotherRunIsWaitedForWithinALimit) {
    fs::create_directory(dir / "out");
    std::optional<LockedFolder> other(std::in_place, dir / "out");
    ASSERT_TRUE(other->taken());
    FakeClock clock;
    FolderLocks locks;
    std::string blocked;
    // The same folder by two paths is locked once, never waited for by itself.
    const std::vector<HostFolderRef> folders = {HeldFolder(dir.path()), HeldFolder(dir / "out"),
                                                HeldFolder(dir / "out/../out")};
    EXPECT_FALSE(locks.Lock(folders, std::chrono::milliseconds(100), blocked));
    EXPECT_EQ(blocked, dir / "out");
    // It tried again every 10 ms until the limit, and gave up there.
    EXPECT_EQ(clock.pauses, std::vector<std::chrono::milliseconds>(10, std::chrono::milliseconds(10)));
    other.reset();
    clock.pauses.clear();
    EXPECT_TRUE(locks.Lock(folders, std::chrono::milliseconds(100), blocked));
    EXPECT_TRUE(clock.pauses.empty());
    // Held: another try from elsewhere must wait.
    EXPECT_FALSE(LockedFolder(dir / "out").taken());
    locks.Unlock();
    EXPECT_TRUE(LockedFolder(dir / "out").taken());
    // Let go, the lock leaves nothing in the folder.
    EXPECT_TRUE(Entries(dir / "out").empty());
}

// Only a user who may write the folder may hold its lock up: one who may
// only read it (as anyone may read a folder of mode 755) neither blocks a
// run by locking the folder itself nor may open the run's lock.
TEST_F(BulletinFileTest, AUserWhoMayOnlyReadTheFolderCannotHoldItsLock) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be another user beside the run";
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    int toReader[2], fromReader[2];
    ASSERT_EQ(pipe(toReader), 0);
    ASSERT_EQ(pipe(fromReader), 0);
    const pid_t reader = fork();
    if (reader == 0) {
        char go = 0;
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
        const bool locked = folder >= 0 && flock(folder, LOCK_EX | LOCK_NB) == 0;
        (void)!write(fromReader[1], locked ? "L" : "-", 1);
        (void)!read(toReader[0], &go, 1);  // the run holds its lock now
        const int lockFile = open((dir / ".dvbullet.lock").c_str(), O_RDONLY);
        _exit(lockFile < 0 && errno == EACCES ? 0 : 1);
    }
    char state = 0;
    ASSERT_EQ(read(fromReader[0], &state, 1), 1);
    EXPECT_EQ(state, 'L') << "the reader could not lock the folder itself";
    FakeClock clock;
    FolderLocks locks;
    std::string blocked;
    EXPECT_TRUE(locks.Lock({HeldFolder(dir.path())}, std::chrono::milliseconds(100), blocked));
    EXPECT_TRUE(clock.pauses.empty()) << "waited for a reader";
    ASSERT_EQ(write(toReader[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader could open the run's lock";
    for (int fd : {toReader[0], toReader[1], fromReader[0], fromReader[1]}) close(fd);
}

}  // namespace
