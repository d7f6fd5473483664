/*
 * Runs the DOS file calls on real files in a scratch folder: resolving a path, opening, reading at
 * a position or in sequence, and writing. Failures a disk would rarely give come from an injected
 * fault function, and the answers to the critical-error prompt from a handler, both put in place
 * through free functions. The test that installs them takes them out at its end, since later tests
 * open files too.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "host/dos_file.h"
#include "support/scratch_dir.h"

namespace {

TEST(ResolveDosPath, SeparatorsAndDriveLetter) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "GAME/DATA");
    // The drive letter goes and backslashes become slashes, but the separator at the end is kept.
    std::string dosForm = "C:" + dir.path() + "\\GAME\\DATA\\";
    EXPECT_EQ(ResolveDosPath(dosForm), dir.path() + "/GAME/DATA/");
    EXPECT_EQ(ResolveDosPath("\\"), "/");
    EXPECT_EQ(ResolveDosPath("plain.txt"), "plain.txt");
}

TEST(ResolveDosPath, CaseBlindMatchPrefersExactThenByteOrder) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "game");
    // Two names that differ only in case. In byte order D (0x44) comes before d (0x64), so
    // DvData.dat wins when neither is spelled exactly.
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

TEST(DosOpen, KeepsTheErrorOfAFailedOpen) {
    ScratchDir dir;
    int error = 0;
    EXPECT_EQ(DosOpen(dir / "missing.dat", error), kNoHandle);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(DosOpen(dir / "nodir/missing.dat", error), kNoHandle);
    EXPECT_EQ(error, ENOENT);
    // A directory cannot be opened for writing: it counts as missing.
    EXPECT_EQ(DosOpen(dir.path(), error), kNoHandle);
    EXPECT_EQ(error, EISDIR);
}

TEST(DosReadAt, ShortReadLeavesZeros) {
    ScratchDir dir;
    WriteFile(dir / "short.dat", "abcdef");
    int error = 0;
    DosHandle handle = DosOpen(dir / "short.dat", error);
    ASSERT_NE(handle, kNoHandle);
    unsigned char buffer[8];
    // Filled with 0xEE so that a zero can only come from the read. From offset 4 of six bytes, 2
    // are read and the other 6 positions must be cleared.
    std::fill(buffer, buffer + 8, 0xEE);
    EXPECT_EQ(DosReadAt(handle, 4, buffer, 8), 2);
    EXPECT_EQ(buffer[0], 'e');
    EXPECT_EQ(buffer[1], 'f');
    for (int i = 2; i < 8; ++i) EXPECT_EQ(buffer[i], 0) << i;
    // Filled again, because the first read left zeros behind. A start past the end gives a count
    // of 0 and still clears the whole buffer.
    std::fill(buffer, buffer + 8, 0xEE);
    EXPECT_EQ(DosReadAt(handle, 100, buffer, 8), 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], 0) << i;
    DosClose(handle);
}

int retriesLeft = 0;
// A result of 0 lets the real call go ahead; another number makes it fail with that error. Only
// opens use up the count.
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
    int error = 0;

    // Two opens fail with EIO and are answered with Retry; the third finds the count at 0 and
    // reaches the file, hence two prompts.
    retriesLeft = 2;
    promptsSeen = 0;
    SetCriticalErrorHandler(AlwaysRetry);
    DosHandle handle = DosOpen(dir / "game.dat", error);
    EXPECT_NE(handle, kNoHandle);
    EXPECT_EQ(promptsSeen, 2);
    DosClose(handle);

    // Fail ends the call at its first EIO, so one prompt is seen although a second fault is still
    // waiting.
    retriesLeft = 2;
    promptsSeen = 0;
    SetCriticalErrorHandler(AlwaysFail);
    EXPECT_EQ(DosOpen(dir / "game.dat", error), kNoHandle);
    EXPECT_EQ(error, EIO);
    EXPECT_EQ(promptsSeen, 1);

    // An ordinary error never reaches the prompt.
    promptsSeen = 0;
    SetDosFaultInjector(InjectEnoent);
    EXPECT_EQ(DosOpen(dir / "game.dat", error), kNoHandle);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(promptsSeen, 0);

    SetDosFaultInjector(nullptr);
    SetCriticalErrorHandler(nullptr);
}

TEST(ProgramPath, AbsoluteWithoutResolvingLinks) {
    ScratchDir dir;
    std::string link = dir.LinkProgram();
    std::string cwd = std::filesystem::current_path().string();
    // The working folder belongs to the whole process, so it is set back before the scratch folder
    // goes away.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    EXPECT_EQ(ProgramPathFromArgv0("./dvbullet"), std::filesystem::path(link).lexically_normal().string());
    EXPECT_EQ(ProgramPathFromArgv0(link.c_str()), link);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    // A bare name, as found through PATH: the executable's own path.
    std::string own = ProgramPathFromArgv0("host_dos_file_test");
    EXPECT_EQ(own, std::filesystem::read_symlink("/proc/self/exe").string());
}

}  // namespace

namespace {

TEST(DosRead, SequentialRecordsAcrossTheReadAheadAndWritesSeenAtOnce) {
    ScratchDir dir;
    std::string bytes;
    // The pattern repeats only every 251 bytes, so a read that is off by one 126-byte record does
    // not match by chance.
    for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 % 251);
    WriteFile(dir / "big.dat", bytes);
    int error = 0;
    DosHandle handle = DosOpen(dir / "big.dat", error);
    ASSERT_NE(handle, kNoHandle);

    // 126-byte records from an odd start, as the sector pass reads them.
    ASSERT_TRUE(DosSeek(handle, 19152));
    std::string got(126, '\0');
    // The 600 records end at byte 94752 of 100000, so each of these reads is full. A short one
    // would first come with the 642nd record.
    for (int record = 0; record < 600; ++record) {
        long n = DosRead(handle, got.data(), got.size());
        std::size_t at = 19152 + static_cast<std::size_t>(record) * 126;
        std::size_t expected = at >= bytes.size() ? 0 : std::min<std::size_t>(126, bytes.size() - at);
        ASSERT_EQ(n, static_cast<long>(expected)) << record;
        ASSERT_EQ(got.substr(0, expected), bytes.substr(at, expected)) << record;
    }

    // A write lands where the position is and a later read sees it.
    ASSERT_TRUE(DosSeek(handle, 10));
    ASSERT_EQ(DosWrite(handle, "ZZZZ", 4), 4);
    char back[6] = {};
    // Reading from 8, two bytes ahead of the write at 10, puts the four Zs at index 2 of the
    // buffer.
    EXPECT_EQ(DosReadAt(handle, 8, back, 6), 6);
    EXPECT_EQ(std::string(back + 2, 4), "ZZZZ");
    DosClose(handle);
    EXPECT_EQ(ReadFile(dir / "big.dat").substr(10, 4), "ZZZZ");
}

}  // namespace
