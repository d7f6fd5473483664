// Bulletins on Windows: put in place over the previous ones, both or
// neither, nothing left by a run killed on the way, read-only ones kept,
// folders locked between runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "3_bulletin/bulletin_file.h"
#include "3_bulletin/folder_lock.h"
#include "3_bulletin/unfinished_names.h"
#include "6_host/dos_path.h"
#include "6_host/host_windows.h"
#include "support/fake_clock.h"
#include "support/held_folder.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Install is reached only after a successful write, so a bulletin that could not be written whole
// does not replace the previous one, and the error is that of the step that failed.
bool WriteWhole(BulletinFile& file, const std::string& bytes, int& error) {
    return file.Write(bytes, error) && file.Install(error);
}

class WindowsBulletin : public testing::Test {
protected:
    // The fixture is built anew for each test, so listing this folder shows just what that test
    // left in it.
    ScratchDir dir;
};

// "File exists" no more: the second run's bulletin replaces the first's.
TEST_F(WindowsBulletin, EachRunReplacesThePreviousBulletin) {
    // The bulletin object is new in each round, as it would be in a separate run. Listing the
    // folder also shows that no temporary name is left after the install.
    for (const std::string text : {"first run\r\n", "second run\r\n", "third\r\n"}) {
        BulletinFile bulletin;
        int error = 0;
        ASSERT_TRUE(bulletin.Create(dir / "BULL.TXT", error)) << error;
        ASSERT_TRUE(WriteWhole(bulletin, text, error)) << error;
        EXPECT_EQ(ReadFile(dir / "BULL.TXT"), text);
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"BULL.TXT"});
    }
}

TEST_F(WindowsBulletin, ThePreviousBulletinCanBePutBack) {
    WriteFile(dir / "bull.ans", "previous");
    BulletinFile replaced, fresh;
    int error = 0;
    ASSERT_TRUE(replaced.Create(dir / "bull.ans", error));
    ASSERT_TRUE(fresh.Create(dir / "new.ans", error));
    // One bulletin has a predecessor and the other has none. KeepPrevious comes before Install,
    // because afterwards the old contents no longer stand under the name.
    for (BulletinFile* bulletin : {&replaced, &fresh})
        ASSERT_TRUE(bulletin->Write("new", error) && bulletin->KeepPrevious(error) && bulletin->Install(error))
            << error;
    EXPECT_EQ(ReadFile(dir / "bull.ans"), "new");
    EXPECT_TRUE(replaced.PutPreviousBack(error));
    // With no predecessor, putting back means removing the new file, which is why the folder ends
    // with bull.ans alone.
    EXPECT_TRUE(fresh.PutPreviousBack(error));
    EXPECT_EQ(ReadFile(dir / "bull.ans"), "previous");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.ans"});
}

// The read-only attribute keeps a bulletin, whoever runs the program; one
// that a reader holds open without letting it be replaced stays too.
TEST_F(WindowsBulletin, AReadOnlyOrHeldBulletinIsKept) {
    WriteFile(dir / "kept.ans", "kept");
    ASSERT_TRUE(SetFileAttributesW(WidePath(dir / "kept.ans").c_str(), FILE_ATTRIBUTE_READONLY));
    BulletinFile readOnly;
    int error = 0;
    EXPECT_FALSE(readOnly.Create(dir / "kept.ans", error));
    EXPECT_EQ(error, EACCES);
    // Windows refuses to delete a read-only file, so the attribute is cleared to let the scratch
    // folder be emptied.
    SetFileAttributesW(WidePath(dir / "kept.ans").c_str(), FILE_ATTRIBUTE_NORMAL);

    WriteFile(dir / "held.txt", "held");
    // Sharing for reading alone makes Windows refuse to let others write, rename or delete the
    // file while this handle is open.
    const HANDLE reader = CreateFileW(WidePath(dir / "held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    BulletinFile held;
    // The test leaves open which of the three steps is refused; what counts is that the chain
    // fails with EACCES and the old text survives.
    const bool placed = held.Create(dir / "held.txt", error) && WriteWhole(held, "new", error);
    // Discard gives up whatever was begun, so that the listing below finds no unfinished file.
    held.Discard();
    CloseHandle(reader);
    EXPECT_FALSE(placed);
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(ReadFile(dir / "kept.ans"), "kept");
    EXPECT_EQ(ReadFile(dir / "held.txt"), "held");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"held.txt", "kept.ans"}));
}

TEST_F(WindowsBulletin, TargetsKeepTheDriveLetterAndFindTheFoldersOwnName) {
    fs::create_directory(dir / "Bbs");
    BulletinTarget target;
    int error = 0;
    // The folder is given as BBS and bbs but stored as Bbs, and the result takes the stored
    // spelling with the ".." resolved. NEW.TXT does not exist, so its name stays as given and the
    // call still succeeds.
    ASSERT_TRUE(ResolveBulletinTarget(dir / "BBS\\..\\bbs\\NEW.TXT", target, error)) << error;
    EXPECT_EQ(target.hostPath, dir / "Bbs\\NEW.TXT");
    EXPECT_EQ(target.hostPath.substr(1, 2), ":\\");
    EXPECT_FALSE(target.exists);
    struct Case {
        std::string path;
        int error;
    } failures[] = {{dir / "missing\\BULL.TXT", ENOENT}, {dir / "Bbs", EISDIR}, {"", ENOENT}};
    // A missing folder is an error although a missing file is not, and a folder cannot itself be
    // the target.
    for (const Case& c : failures) {
        EXPECT_FALSE(ResolveBulletinTarget(c.path, target, error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    ASSERT_TRUE(ResolveBulletinTarget("NUL", target, error));
    EXPECT_TRUE(target.exists && !target.regular) << "a device, written in place";

    BulletinFile upper, lower;
    ASSERT_TRUE(upper.Create(dir / "BULL.TXT", error));
    ASSERT_TRUE(lower.Create(dir / "bull.txt", error));
    // Neither bulletin is installed yet, so the match has to come from the targets, not from
    // finished files.
    EXPECT_TRUE(upper.SharesTargetWith(lower)) << "one file in any case";
}

TEST_F(WindowsBulletin, AFolderLockedByAnotherRunIsWaitedForWithinALimit) {
    fs::create_directory(dir / "out");
    FakeClock clock;
    std::atomic<bool> held{false}, letGo{false};
    // The other run is a thread with its own FolderLocks, which holds the folder until letGo is
    // set and releases it when the object goes out of scope.
    std::thread otherRun([&] {
        FolderLocks locks;
        std::string blocked;
        // A limit of zero means that the folder is taken at once or not at all.
        held = locks.Lock({HeldFolder(dir / "out")}, std::chrono::milliseconds(0), blocked);
        while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    FolderLocks locks;
    std::string blocked;
    // The last two entries are the same folder in different spellings; only the other run's hold
    // on it should block the call, and it is the folder reported.
    const std::vector<HostFolderRef> folders = {HeldFolder(dir.path()), HeldFolder(dir / "out"),
                                                HeldFolder(dir / "OUT\\..\\out")};
    EXPECT_FALSE(locks.Lock(folders, std::chrono::milliseconds(100), blocked));
    EXPECT_TRUE(SameHostPath(blocked, dir / "out")) << blocked;
    // A limit of 100 ms is spent as ten pauses of 10 ms, recorded by the fake clock.
    EXPECT_EQ(clock.pauses, std::vector<std::chrono::milliseconds>(10, std::chrono::milliseconds(10)));
    letGo = true;
    // Joining guarantees that the other run's locks are gone before the second attempt, which must
    // then succeed without a single pause.
    otherRun.join();
    clock.pauses.clear();
    EXPECT_TRUE(locks.Lock({HeldFolder(dir.path()), HeldFolder(dir / "out")}, std::chrono::milliseconds(100), blocked));
    EXPECT_TRUE(clock.pauses.empty());
}

// A run ended by TerminateProcess (as the Task Manager does) before its
// bulletins are in place leaves no file behind: the new bulletin's deletion
// was pending from the start.
constexpr wchar_t kChildFolder[] = L"DVTEST_KILLED_RUN_FOLDER";
// The parent passes the folder and the event's name to the child through the environment, since
// the child is a fresh start of the same executable.
constexpr wchar_t kChildReady[] = L"DVTEST_KILLED_RUN_READY";

// The DISABLED_ prefix keeps this test out of ordinary runs, where it would wait for ever; the
// test below starts it by name in a child process.
TEST(KilledRun, DISABLED_WritesABulletinAndWaitsToBeKilled) {
    wchar_t folder[MAX_PATH] = {}, ready[64] = {};
    ASSERT_TRUE(GetEnvironmentVariableW(kChildFolder, folder, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(kChildReady, ready, 64));
    static BulletinFile ascii, ansi;
    int error = 0;
    const std::string path = NarrowPath(folder);
    ASSERT_TRUE(ascii.Create(JoinHostPath(path, "bull.txt"), error) && ansi.Create(JoinHostPath(path, "bull.ans"), error));
    // One bulletin has its text and the other is merely created, so the kill meets both stages
    // before an install.
    ASSERT_TRUE(ascii.Write("a whole bulletin", error));
    // Signalled after the write, so the parent cannot kill the child before there is anything to
    // leave behind.
    SetEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, ready));
    Sleep(INFINITE);
}

TEST_F(WindowsBulletin, ARunKilledOnTheWayLeavesNothing) {
    WriteFile(dir / "bull.txt", "previous");
    // The process id keeps test runs going on at the same time from sharing one event.
    const std::wstring readyName = L"dvtest-ready-" + std::to_wstring(GetCurrentProcessId());
    // Created before the child starts, because the child opens the event by name and does not
    // create it.
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    SetEnvironmentVariableW(kChildFolder, WidePath(dir.path()).c_str());
    SetEnvironmentVariableW(kChildReady, readyName.c_str());
    // CreateProcessW may modify the command line, so it is kept in a writable string; the quotes
    // hold a path with blanks together.
    std::wstring command = L"\"" + ExecutablePath() +
                           L"\" --gtest_also_run_disabled_tests --gtest_filter=KilledRun.DISABLED_*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    // The result is kept and asserted only after the child has been ended and the handles closed,
    // so a timeout does not leave a sleeping process behind.
    const DWORD waited = WaitForSingleObject(ready, 20000);
    TerminateProcess(child.hProcess, 9);
    // TerminateProcess returns before the process has ended. The folder can be judged only once it
    // is gone and its file handles are closed.
    WaitForSingleObject(child.hProcess, 20000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    CloseHandle(ready);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the child never had its bulletin written";
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.txt"});
    EXPECT_EQ(ReadFile(dir / "bull.txt"), "previous");
}

}  // namespace
