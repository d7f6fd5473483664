#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "host/dos_file.h"
#include "host/dos_path.h"
#include "host/process_start.h"
#include "support/host_tier.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

// Runs `body` in a child process (as an ordinary user when `unprivileged`
// and the tests run as root) and gives its exit code; the body's own
// checks end it with a code that tells which one failed.
int InChild(const std::function<int()>& body, bool unprivileged = false) {
    pid_t child = fork();
    if (child == 0) {
        if (unprivileged && RunningAsRoot() &&
            (setgroups(0, nullptr) != 0 || setgid(UnprivilegedGid()) != 0 || setuid(UnprivilegedUid()) != 0))
            _exit(126);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ResolveDosPath, SeparatorsAndDriveLetter) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "GAME/DATA");
    std::string dosForm = "C:" + dir.path() + "\\GAME\\DATA\\";
    EXPECT_EQ(ResolveDosPath(dosForm), dir.path() + "/GAME/DATA/");
    EXPECT_EQ(ResolveDosPath("\\"), "/");
    EXPECT_EQ(ResolveDosPath("plain.txt"), "plain.txt");
}

TEST(ResolveDosPath, CaseBlindMatchPrefersExactThenByteOrder) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "game");
    WriteFile(dir / "game/dvdata.dat", "x");
    WriteFile(dir / "game/DvData.dat", "y");
    WriteFile(dir / "game/Exact.DAT", "z");
    // Upper case as the configure form types it: first match in byte order.
    EXPECT_EQ(ResolveDosPath(dir.path() + "\\GAME\\DVDATA.DAT"), dir.path() + "/game/DvData.dat");
    // A name that exists as written is taken as it is.
    EXPECT_EQ(ResolveDosPath(dir.path() + "/game/dvdata.dat"), dir.path() + "/game/dvdata.dat");
    EXPECT_EQ(ResolveDosPath(dir.path() + "/GAME/exact.dat"), dir.path() + "/game/Exact.DAT");
    // Nothing matches: the name stays as written, so a created file gets it.
    EXPECT_EQ(ResolveDosPath(dir.path() + "/GAME/NEW.TXT"), dir.path() + "/game/NEW.TXT");
}

// Where the string form parts from the walk: it names the path given, not
// where its last link leads, keeps a relative path relative, and names the
// rest of a path past a missing folder as written, after the folders that
// are there.
TEST(ResolveDosPath, NamesThePathGivenNotWhereItLeads) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "game");
    WriteFile(dir / "game/DvData.dat", "x");
    std::filesystem::create_symlink("DvData.dat", dir / "game/Bull.lnk");
    std::filesystem::create_symlink("game", dir / "Linked");
    struct Case {
        std::string dosPath;
        std::string hostPath;
    } cases[] = {
        {"GAME\\DVDATA.DAT", "game/DvData.dat"},
        {".\\game\\..\\GAME\\", "./game/../game/"},
        {"GAME\\BULL.LNK", "game/Bull.lnk"},
        {"LINKED\\DVDATA.DAT", "Linked/DvData.dat"},
        {"GAME\\SAVES\\DVDATA.DAT", "game/SAVES/DVDATA.DAT"},
        {"GAME\\DVDATA.DAT\\X", "game/DvData.dat/X"},
    };
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    for (const Case& c : cases) EXPECT_EQ(ResolveDosPath(c.dosPath), c.hostPath) << c.dosPath;
    std::filesystem::current_path(before);
}

// A folder that may be passed but not listed: a name in another case cannot
// be looked up in it, and that is an error of its own, not "no such file".
// Named, the path then keeps the form it was given in, as a whole.
TEST(ResolveDosPath, AFolderThatCannotBeListedIsAnError) {
    if (!kLinuxCalls)
        GTEST_SKIP() << "a walk through a folder it may search but not read needs O_PATH or O_SEARCH";
    ScratchDir dir;
    std::filesystem::create_directories(dir / "Outer/game");
    WriteFile(dir / "Outer/game/dvdata.dat", "x");
    // Passed, never listed, by anyone: also by the account that owns it
    // when the tests run as an ordinary user.
    chmod((dir / "Outer/game").c_str(), 0111);
    chmod((dir / "Outer").c_str(), 0755);
    chmod(dir.path().c_str(), 0755);
    const std::string path = dir / "Outer/game/DVDATA.DAT";
    const int code = InChild(
        [&] {
            if (ResolveDosPath("C:" + dir.path() + "\\OUTER\\game\\DVDATA.DAT") !=
                dir / "OUTER/game/DVDATA.DAT")
                return 1;
            if (ResolveDosPath(dir / "OUTER/game/dvdata.dat") != dir / "Outer/game/dvdata.dat") return 2;
            const HostResult<DosHandle> opened = DosOpen(path, DosAccess::ReadOnly);
            if (opened || opened.error() != EACCES) return 3;
            // The exact name needs no listing.
            return DosOpen(dir / "Outer/game/dvdata.dat", DosAccess::ReadOnly) ? 0 : 4;
        },
        true);
    chmod((dir / "Outer/game").c_str(), 0755);
    EXPECT_EQ(code, 0);
}

// The reasons a POSIX host alone gives; those of every host are in
// host_dos_open_test.cpp.
TEST(DosOpen, KeepsTheErrorOfAFailedOpen) {
    ScratchDir dir;
    WriteFile(dir / "afile", "x");
    mkfifo((dir / "pipe").c_str(), 0644);
    struct Case {
        std::string path;
        DosAccess access;
        int error;
    } cases[] = {
        // A file in a folder's place.
        {dir / "afile/missing.dat", DosAccess::ReadOnly, ENOTDIR},
        // A pipe opens for neither reading nor writing, and the open does
        // not wait for a writer.
        {dir / "pipe", DosAccess::ReadOnly, ESPIPE},
        {dir / "pipe", DosAccess::ReadWrite, ESPIPE},
        // A device gives no game file: endless zeros, or a disk's bytes.
        {"/dev/null", DosAccess::ReadOnly, EACCES},
        {"/dev/zero", DosAccess::ReadWrite, EACCES},
    };
    for (const Case& c : cases) {
        const HostResult<DosHandle> opened = DosOpen(c.path, c.access);
        EXPECT_FALSE(opened) << c.path;
        EXPECT_EQ(opened.error(), c.error) << c.path;
    }
}

TEST(DosCreate, MakesANewFileAndNeverTouchesOneThatIsThere) {
    ScratchDir dir;
    DosHandle fresh = DosCreate(dir / "new.cfg").valueOr(kNoHandle);
    ASSERT_NE(fresh, kNoHandle);
    EXPECT_TRUE(DosClose(fresh));
    EXPECT_EQ(ReadFile(dir / "new.cfg"), "");
    WriteFile(dir / "old.cfg", "old contents");
    const HostResult<DosHandle> old = DosCreate(dir / "old.cfg");
    EXPECT_FALSE(old);
    EXPECT_EQ(old.error(), EEXIST);
    EXPECT_EQ(ReadFile(dir / "old.cfg"), "old contents");
}

TEST(DosReadAt, ShortReadLeavesZeros) {
    ScratchDir dir;
    WriteFile(dir / "short.dat", "abcdef");
    DosHandle handle = DosOpen(dir / "short.dat", DosAccess::ReadOnly).valueOr(kNoHandle);
    ASSERT_NE(handle, kNoHandle);
    unsigned char buffer[8];
    std::fill(buffer, buffer + 8, 0xEE);
    EXPECT_EQ(DosReadAt(handle, 4, buffer, 8).valueOr(-1), 2);
    EXPECT_EQ(buffer[0], 'e');
    EXPECT_EQ(buffer[1], 'f');
    for (int i = 2; i < 8; ++i) EXPECT_EQ(buffer[i], 0) << i;
    std::fill(buffer, buffer + 8, 0xEE);
    EXPECT_EQ(DosReadAt(handle, 100, buffer, 8).valueOr(-1), 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(DosReadError(handle), 0) << "a short file is no failed read";
    (void)DosClose(handle);
}

// The read-ahead block is refilled shorter near the end of a file: what it
// held before never shows through where the file has no more bytes.
TEST(DosReadAt, NearTheEndOfALongFileOnlyItsOwnBytes) {
    ScratchDir dir;
    std::string bytes(40000, 'a');
    bytes.replace(39990, 10, "0123456789");
    WriteFile(dir / "long.dat", bytes);
    DosHandle handle = DosOpen(dir / "long.dat", DosAccess::ReadOnly).valueOr(kNoHandle);
    ASSERT_NE(handle, kNoHandle);
    unsigned char buffer[16];
    ASSERT_EQ(DosReadAt(handle, 0, buffer, 16).valueOr(-1), 16);  // a full block of 'a'
    std::fill(buffer, buffer + 16, 0xEE);
    EXPECT_EQ(DosReadAt(handle, 39994, buffer, 16).valueOr(-1), 6);
    EXPECT_EQ(std::string(buffer, buffer + 6), "456789");
    for (int i = 6; i < 16; ++i) EXPECT_EQ(buffer[i], 0) << i;
    (void)DosClose(handle);
}

int readsMade = 0;
int CountReads(DosOperation operation, const std::string&) {
    if (operation == DosOperation::Read) ++readsMade;
    return 0;
}

// A file shorter than the read-ahead comes in one read: the short read is
// its end. A read past that end asks again, and finds what was added since.
TEST(DosReadAt, AShortFileInOneReadAndWhatWasAddedSinceFound) {
    ScratchDir dir;
    WriteFile(dir / "ship.dat", std::string(17250, 's'));
    DosHandle handle = DosOpen(dir / "ship.dat", DosAccess::ReadOnly).valueOr(kNoHandle);
    ASSERT_NE(handle, kNoHandle);
    readsMade = 0;
    SetDosFaultInjector(CountReads);
    unsigned char buffer[126];
    for (std::int64_t at = 0; at + 126 <= 17250; at += 126)
        ASSERT_EQ(DosReadAt(handle, at, buffer, 126).valueOr(-1), 126);
    EXPECT_EQ(readsMade, 1);
    WriteFile(dir / "ship.dat", std::string(17250, 's') + "NEW");
    EXPECT_EQ(DosReadAt(handle, 17250, buffer, 8).valueOr(-1), 3);
    SetDosFaultInjector(nullptr);
    EXPECT_EQ(std::string(buffer, buffer + 3), "NEW");
    (void)DosClose(handle);
}

// The passes over a full game's data file and its ship file, as a run
// makes them: a batch of 32 records at a time for the traders at the data
// file's start, each trader's records alone in the order of their rank, a
// batch at a time for the planets at its end and then for the sectors from
// just past the traders. Each pass comes in as few reads as its length
// needs: the sectors' first does not read the traders' block again from its
// start, and the ships read out of order come from one read of their file.
TEST(DosReadAt, TheGamePassesReadEachFileOnceOver) {
    ScratchDir dir;
    std::string bytes;
    for (int i = 0; i < 214452; ++i) bytes += static_cast<char>(i * 7 % 251);
    WriteFile(dir / "DVDATA.DAT", bytes);
    WriteFile(dir / "SHIPFILE.DAT", bytes.substr(0, 17250));
    DosHandle data = DosOpen(dir / "DVDATA.DAT", DosAccess::ReadOnly).valueOr(kNoHandle);
    DosHandle ships = DosOpen(dir / "SHIPFILE.DAT", DosAccess::ReadOnly).valueOr(kNoHandle);
    ASSERT_NE(data, kNoHandle);
    ASSERT_NE(ships, kNoHandle);
    readsMade = 0;
    SetDosFaultInjector(CountReads);
    const auto read = [&](DosHandle handle, std::int64_t at, std::int64_t count) {
        std::string got(static_cast<std::size_t>(count), '\0');
        ASSERT_EQ(DosReadAt(handle, at, got.data(), got.size()).valueOr(-1), count) << at;
        ASSERT_EQ(got, bytes.substr(static_cast<std::size_t>(at), got.size())) << at;
    };
    constexpr std::int64_t kBatch = std::int64_t{32} * 126;  // records, as a pass reads them
    const auto pass = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t at = from; at < to; at += kBatch) read(data, at, std::min(kBatch, to - at));
    };
    pass(252, 19152);  // traders 2 to 151
    for (std::int64_t trader : {140, 3, 77, 149, 2}) {
        read(data, trader * 126, 126);
        read(ships, trader * 115, 115);
    }
    pass(195804, 214452);  // planets 2 to 149, to the end
    pass(19152, 145152);   // the 1000 sectors
    SetDosFaultInjector(nullptr);
    // 32 KB blocks: 1 for the traders, 1 for the ships, 1 for the planets
    // from the page they start in, and 4 for the sectors likewise.
    EXPECT_EQ(readsMade, 7);
    (void)DosClose(data);
    (void)DosClose(ships);
}

int InjectReadEio(DosOperation operation, const std::string&) {
    return operation == DosOperation::Read ? EIO : 0;
}

// Without read-ahead each read takes its own bytes in one call, zeros past
// the end as ever, and a failed read still stays known.
TEST(DosReadAt, WithoutReadAheadJustTheBytesAsked) {
    ScratchDir dir;
    std::string bytes(40000, 'x');
    bytes.replace(4, 1, "V");
    bytes.replace(39996, 4, "TAIL");
    WriteFile(dir / "game.exe", bytes);
    DosHandle handle = DosOpen(dir / "game.exe", DosAccess::ReadOnly).valueOr(kNoHandle);
    ASSERT_NE(handle, kNoHandle);
    DosReadWithoutReadAhead(handle);
    readsMade = 0;
    SetDosFaultInjector(CountReads);
    unsigned char buffer[8];
    EXPECT_EQ(DosReadAt(handle, 4, buffer, 1).valueOr(-1), 1);
    EXPECT_EQ(buffer[0], 'V');
    std::fill(buffer, buffer + 8, 0xEE);
    EXPECT_EQ(DosReadAt(handle, 39996, buffer, 8).valueOr(-1), 4);
    EXPECT_EQ(std::string(buffer, buffer + 4), "TAIL");
    for (int i = 4; i < 8; ++i) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(DosReadAt(handle, 5, buffer, 1).valueOr(-1), 1);
    EXPECT_EQ(readsMade, 3) << "nothing is kept from an earlier read";
    SetDosFaultInjector(InjectReadEio);
    EXPECT_EQ(DosReadAt(handle, 0, buffer, 8).valueOr(-1), -1);
    SetDosFaultInjector(nullptr);
    EXPECT_EQ(DosReadAt(handle, 0, buffer, 8).valueOr(-1), -1);
    EXPECT_EQ(DosReadError(handle), EIO);
    (void)DosClose(handle);
}

TEST(DosReadAt, AFailedReadIsAnErrorAndStaysKnown) {
    ScratchDir dir;
    WriteFile(dir / "game.dat", std::string(500, 'g'));
    DosHandle handle = DosOpen(dir / "game.dat", DosAccess::ReadOnly).valueOr(kNoHandle);
    ASSERT_NE(handle, kNoHandle);
    SetDosFaultInjector(InjectReadEio);
    unsigned char buffer[8];
    std::fill(buffer, buffer + 8, 0xEE);
    EXPECT_EQ(DosReadAt(handle, 0, buffer, 8).error(), EIO);
    for (unsigned char b : buffer) EXPECT_EQ(b, 0);
    SetDosFaultInjector(nullptr);
    // The handle stays failed, so a pass does not meet the error (and the
    // operator's prompt) once for every record it reads.
    EXPECT_EQ(DosRead(handle, buffer, 8).error(), EIO);
    EXPECT_EQ(DosReadError(handle), EIO);
    (void)DosClose(handle);
}

int retriesLeft = 0;
int InjectEioTwice(DosOperation operation, const std::string&) {
    if (operation != DosOperation::Open || retriesLeft == 0) return 0;
    --retriesLeft;
    return EIO;
}
int promptsSeen = 0;
CriticalChoice AlwaysRetry(DosOperation, int) {
    ++promptsSeen;
    return CriticalChoice::Retry;
}
CriticalChoice AlwaysFail(DosOperation, int) {
    ++promptsSeen;
    return CriticalChoice::Fail;
}
int InjectEnoent(DosOperation, const std::string&) { return ENOENT; }

TEST(CriticalErrors, RetryRepeatsTheCallAndFailKeepsTheError) {
    ScratchDir dir;
    WriteFile(dir / "game.dat", "data");
    SetDosFaultInjector(InjectEioTwice);

    retriesLeft = 2;
    promptsSeen = 0;
    SetCriticalErrorHandler(AlwaysRetry);
    DosHandle handle = DosOpen(dir / "game.dat", DosAccess::ReadOnly).valueOr(kNoHandle);
    EXPECT_NE(handle, kNoHandle);
    EXPECT_EQ(promptsSeen, 2);
    (void)DosClose(handle);

    retriesLeft = 2;
    promptsSeen = 0;
    SetCriticalErrorHandler(AlwaysFail);
    const HostResult<DosHandle> failed = DosOpen(dir / "game.dat", DosAccess::ReadOnly);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), EIO);
    EXPECT_EQ(promptsSeen, 1);

    // An ordinary error never reaches the prompt.
    promptsSeen = 0;
    SetDosFaultInjector(InjectEnoent);
    const HostResult<DosHandle> missing = DosOpen(dir / "game.dat", DosAccess::ReadOnly);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_EQ(promptsSeen, 0);

    SetDosFaultInjector(nullptr);
    SetCriticalErrorHandler(nullptr);
}

TEST(OpenedFiles, EveryFileAHandleWasOpenedOnIsKnownByIdentity) {
    ScratchDir dir;
    // Only its owner may give a file second names here.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    WriteFile(dir / "DVDATA.DAT", "data");
    std::filesystem::create_hard_link(dir / "DVDATA.DAT", dir / "second-name");
    (void)DosClose(DosOpen(dir / "dvdata.dat", DosAccess::ReadOnly).valueOr(kNoHandle));
    FileIdentity second, program;
    ASSERT_TRUE(IdentityOfPath(dir / "second-name", second));
    ASSERT_TRUE(IdentityOfPath(DVBULLET_PATH, program));
    EXPECT_TRUE(IsFileOpenedThisRun(second)) << "also once closed, also by another name";
    EXPECT_FALSE(IsFileOpenedThisRun(program));
}

// The program is known by the path it was started by (links followed), also
// where the host runs an emulator in its place.
TEST(OpenedFiles, TheProgramIsKnownByItsPath) {
    ScratchDir dir;
    const std::string link = dir.LinkProgram();
    FileIdentity program, other;
    ASSERT_TRUE(IdentityOfPath(DVBULLET_PATH, program));
    WriteFile(dir / "other", "x");
    ASSERT_TRUE(IdentityOfPath(dir / "other", other));
    EXPECT_TRUE(IsProgramFile(program, link));
    EXPECT_FALSE(IsProgramFile(other, link));
}

TEST(StandardDescriptors, ClosedOnesAreTakenByNullSoNoFileGetsTheirNumbers) {
    ScratchDir dir;
    const std::string path = dir / "DVBULLET.CFG";
    const int code = InChild([&] {
        close(STDIN_FILENO);
        close(STDERR_FILENO);
        SecureStandardDescriptors();
        if (fcntl(STDIN_FILENO, F_GETFD) < 0 || fcntl(STDERR_FILENO, F_GETFD) < 0) return 1;
        if (fcntl(STDOUT_FILENO, F_GETFD) < 0) return 2;  // left as it was
        const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd <= STDERR_FILENO) return 3;
        if (write(STDERR_FILENO, "lost", 4) != 4) return 4;
        close(fd);
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile(path), "");
}

TEST(DosRead, SequentialRecordsAcrossTheReadAheadAndWritesSeenAtOnce) {
    ScratchDir dir;
    std::string bytes;
    for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 % 251);
    WriteFile(dir / "big.dat", bytes);
    DosHandle handle = DosOpen(dir / "big.dat", DosAccess::ReadWrite).valueOr(kNoHandle);
    ASSERT_NE(handle, kNoHandle);

    // 126-byte records from an odd start, as the sector pass reads them.
    ASSERT_TRUE(DosSeek(handle, 19152));
    std::string got(126, '\0');
    for (int record = 0; record < 600; ++record) {
        long n = DosRead(handle, got.data(), got.size()).valueOr(-1);
        std::size_t at = 19152 + static_cast<std::size_t>(record) * 126;
        std::size_t expected = at >= bytes.size() ? 0 : std::min<std::size_t>(126, bytes.size() - at);
        ASSERT_EQ(n, static_cast<long>(expected)) << record;
        ASSERT_EQ(got.substr(0, expected), bytes.substr(at, expected)) << record;
    }

    // A write lands where the position is and a later read sees it.
    ASSERT_TRUE(DosSeek(handle, 10));
    ASSERT_TRUE(DosWrite(handle, "ZZZZ", 4));
    char back[6] = {};
    EXPECT_EQ(DosReadAt(handle, 8, back, 6).valueOr(-1), 6);
    EXPECT_EQ(std::string(back + 2, 4), "ZZZZ");
    (void)DosClose(handle);
    EXPECT_EQ(ReadFile(dir / "big.dat").substr(10, 4), "ZZZZ");
}

}  // namespace
