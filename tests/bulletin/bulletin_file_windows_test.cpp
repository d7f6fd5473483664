// Bulletins on Windows: put in place over the previous ones, both or
// neither, nothing left by a run killed on the way, read-only ones kept,
// folders locked between runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "bulletin/bulletin_file.h"
#include "bulletin/bulletin_locks.h"
#include "bulletin/unfinished_names.h"
#include "host/dos_path.h"
#include "host/host_windows.h"
#include "host/replacement_names.h"
#include "support/fake_clock.h"
#include "support/held_folder.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

namespace fs = std::filesystem;

// Stops at the first step that fails: after a failed Write nothing is installed, and the caller
// gets that write's error. Create must have succeeded on the file beforehand.
HostStatus WriteWhole(BulletinFile& file, const std::string& bytes) {
    const HostStatus written = file.Write(bytes);
    return written ? file.Install() : written;
}

// gtest builds the fixture anew for each test, so no two tests share a folder. Many tests compare
// the whole listing of that folder, so a stray temporary file fails them even when the bulletin's
// text is right.
class WindowsBulletin : public testing::Test {
protected:
    ScratchDir dir;
};

// "File exists" no more: the second run's bulletin replaces the first's.
TEST_F(WindowsBulletin, EachRunReplacesThePreviousBulletin) {
    // The first pass finds no previous file, the other two do. The third text is shorter than the
    // second (7 bytes after 12), so writing over the old bytes without replacing the file would
    // leave a tail and fail the comparison.
    for (const std::string text : {"first run\r\n", "second run\r\n", "third\r\n"}) {
        BulletinFile bulletin;
        ASSERT_EQ(bulletin.Create(dir / "BULL.TXT").error(), 0);
        ASSERT_EQ(WriteWhole(bulletin, text).error(), 0);
        EXPECT_EQ(ReadFile(dir / "BULL.TXT"), text);
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"BULL.TXT"});
    }
}

TEST_F(WindowsBulletin, ThePreviousBulletinCanBePutBack) {
    // Only bull.ans has a predecessor. Putting back must therefore mean two things: restoring the
    // old text for `replaced`, and removing new.ans altogether for `fresh`, which is why the final
    // listing has one name.
    WriteFile(dir / "bull.ans", "previous");
    BulletinFile replaced, fresh;
    ASSERT_TRUE(replaced.Create(dir / "bull.ans"));
    ASSERT_TRUE(fresh.Create(dir / "new.ans"));
    // KeepPrevious has to come before Install, which puts the new text in the old one's place. The
    // && chain stops at the first failure.
    for (BulletinFile* bulletin : {&replaced, &fresh})
        ASSERT_TRUE(bulletin->Write("new") && bulletin->KeepPrevious() && bulletin->Install());
    EXPECT_EQ(ReadFile(dir / "bull.ans"), "new");
    EXPECT_TRUE(replaced.PutPreviousBack());
    EXPECT_TRUE(fresh.PutPreviousBack());
    EXPECT_EQ(ReadFile(dir / "bull.ans"), "previous");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.ans"});
}

// The read-only attribute keeps a bulletin, whoever runs the program, and
// says so at once.
TEST_F(WindowsBulletin, AReadOnlyBulletinIsKept) {
    WriteFile(dir / "kept.ans", "kept");
    ASSERT_TRUE(SetFileAttributesW(WidePath(dir / "kept.ans").c_str(), FILE_ATTRIBUTE_READONLY));
    // The clock is handed to nobody: while it exists, it records the pauses the bulletin code asks
    // for. It is declared before Create so that a retry there would be counted.
    FakeClock clock;
    BulletinFile readOnly;
    const HostStatus created = readOnly.Create(dir / "kept.ans");
    EXPECT_FALSE(created);
    // The refusal comes from Create, before anything is written, and with a different error from
    // the ETXTBSY of a file in use. The empty list of pauses shows that it is not retried.
    EXPECT_EQ(created.error(), EACCES);
    EXPECT_TRUE(clock.pauses.empty());
    // DeleteFileW refuses a file with the read-only attribute, so it is cleared before the scratch
    // folder goes.
    SetFileAttributesW(WidePath(dir / "kept.ans").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFile(dir / "kept.ans"), "kept");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"kept.ans"}));
}

// This test program once more, running only the disabled test `name`, with
// `environment` set for it.
PROCESS_INFORMATION StartChildTest(const std::wstring& name,
                                   const std::vector<std::pair<const wchar_t*, std::wstring>>& environment) {
    // The variables are set in this process and reach the child by inheritance, since
    // CreateProcessW gets no environment block of its own. They stay set afterwards, until a later
    // call gives the same names new values.
    for (const auto& [variable, value] : environment) SetEnvironmentVariableW(variable, value.c_str());
    // The program's path is quoted because it may contain spaces. The filter is not, so `name`
    // must have none.
    std::wstring command =
        L"\"" + ExecutablePath() + L"\" --gtest_also_run_disabled_tests --gtest_filter=" + name;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    // CreateProcessW may write into the command line, hence the modifiable buffer. No handles are
    // inherited; parent and child find their events by name. On failure both handles are null,
    // which is what EndChild and the callers check.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &child))
        child.hProcess = child.hThread = nullptr;
    return child;
}

// Ends the child without running its destructors, which is what the killed-run tests need. The
// handles are nulled at the end, so a second call does nothing.
void EndChild(PROCESS_INFORMATION& child) {
    if (!child.hProcess) return;
    TerminateProcess(child.hProcess, 9);
    // TerminateProcess returns before the process is gone. Its files are closed only as it ends,
    // so a caller listing the folder without this wait could still see them.
    WaitForSingleObject(child.hProcess, 20000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    child.hProcess = child.hThread = nullptr;
}

// A BBS node showing a bulletin: another program that has it open, sharing
// its reading and writing but not its replacement, until told to let go.
constexpr wchar_t kHeldFile[] = L"DVTEST_HELD_FILE";
// Holds a prefix, not a whole event name: the holder adds "-holding" and "-let-go" to it.
constexpr wchar_t kHolderEvents[] = L"DVTEST_HOLDER_EVENTS";

// An ordinary run skips this because of the DISABLED_ prefix; it is meant for the child process
// StartChildTest launches. Without the two variables it fails at once and does not wait.
TEST(Holder, DISABLED_HoldsAFileOpenUntilToldToLetGo) {
    wchar_t file[MAX_PATH] = {}, events[64] = {};
    ASSERT_TRUE(GetEnvironmentVariableW(kHeldFile, file, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(kHolderEvents, events, 64));
    // FILE_SHARE_DELETE is left out on purpose: without it Windows refuses to delete or rename
    // over the file while this handle is open. Adding it would take away the conflict the tests
    // depend on.
    const HANDLE held = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::wstring name = events;
    // Signalled after the open has succeeded, so a parent that sees the event knows the file is
    // already held.
    SetEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, (name + L"-holding").c_str()));
    WaitForSingleObject(OpenEventW(SYNCHRONIZE, FALSE, (name + L"-let-go").c_str()), INFINITE);
    CloseHandle(held);
}

class HolderProgram {
public:
    explicit HolderProgram(const std::string& path) {
        // The process id keeps test programs running side by side apart. Within one process the
        // names are the same each time, so two holders must not exist at once: they would share
        // their events.
        const std::wstring events = L"dvtest-holder-" + std::to_wstring(GetCurrentProcessId());
        // Both events must exist before the child starts, as it opens them by name and does not
        // create them. They are manual-reset, so a signal given before the other side waits is not
        // lost.
        holding_ = CreateEventW(nullptr, TRUE, FALSE, (events + L"-holding").c_str());
        letGo_ = CreateEventW(nullptr, TRUE, FALSE, (events + L"-let-go").c_str());
        child_ = StartChildTest(L"Holder.DISABLED_*", {{kHeldFile, WidePath(path)}, {kHolderEvents, events}});
        // False if the child did not start, or did not report the file open within 20 seconds.
        // Tests assert holds() first, since without a holder they would prove nothing.
        holds_ = child_.hProcess && WaitForSingleObject(holding_, 20000) == WAIT_OBJECT_0;
    }
    ~HolderProgram() {
        // Must come before the handles are closed, because it signals one of them. After an
        // explicit LetGo it does nothing.
        LetGo();
        CloseHandle(holding_);
        CloseHandle(letGo_);
    }
    HolderProgram(const HolderProgram&) = delete;
    HolderProgram& operator=(const HolderProgram&) = delete;

    bool holds() const { return holds_; }
    // Closes the file and ends.
    void LetGo() {
        if (!child_.hProcess) return;
        SetEvent(letGo_);
        // The child normally closes the file and exits by itself. EndChild then releases the
        // handles, and kills the child only if the 20 seconds ran out. On return the file is free.
        WaitForSingleObject(child_.hProcess, 20000);
        EndChild(child_);
    }

private:
    HANDLE holding_, letGo_;
    PROCESS_INFORMATION child_{};
    bool holds_ = false;
};

// Time moves by the pauses asked for; the holder lets go at the pause `at`.
class ClockOfTheHolder : public FakeClock {
public:
    ClockOfTheHolder(HolderProgram& holder, std::size_t at) : holder_(holder), at_(at) {}
    void Pause(std::chrono::milliseconds length) override {
        // The base class records the pause first, so the size is the number of the current pause,
        // counted from 1. Testing for equality makes the release happen once.
        FakeClock::Pause(length);
        if (pauses.size() == at_) holder_.LetGo();
    }

private:
    HolderProgram& holder_;
    std::size_t at_;
};

std::chrono::milliseconds Total(const std::vector<std::chrono::milliseconds>& pauses) {
    std::chrono::milliseconds total{0};
    for (const auto pause : pauses) total += pause;
    return total;
}

// A bulletin held open elsewhere is tried again quietly until the holder
// lets go, then put in place.
TEST_F(WindowsBulletin, ABulletinInUseElsewhereIsWaitedForThenReplaced) {
    WriteFile(dir / "held.txt", "held");
    HolderProgram holder(dir / "held.txt");
    ASSERT_TRUE(holder.holds());
    // The holder lets go during the 25th pause, so the next attempt must succeed and the count
    // must stop at exactly 25. One more would mean a needless wait, one fewer that the file was
    // not really held.
    ClockOfTheHolder clock(holder, 25);
    BulletinFile held;
    ASSERT_EQ(held.Create(dir / "held.txt").error(), 0);
    EXPECT_EQ(WriteWhole(held, "new").error(), 0);
    EXPECT_EQ(clock.pauses.size(), 25u);
    EXPECT_EQ(ReadFile(dir / "held.txt"), "new");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"held.txt"}));
}

// Held for a minute: the bulletin stays as it was, and the failure says
// that another program uses the file.
TEST_F(WindowsBulletin, ABulletinInUseForAMinuteIsKeptAndSaysSo) {
    WriteFile(dir / "held.txt", "held");
    HolderProgram holder(dir / "held.txt");
    ASSERT_TRUE(holder.holds());
    FakeClock clock;
    BulletinFile held;
    HostStatus placed = held.Create(dir / "held.txt");
    // Whichever step fails first supplies the status; the test cares about the final result, not
    // about where the wait takes place.
    if (placed) placed = WriteWhole(held, "new");
    // Drops the unfinished new bulletin, so that the listing below can require held.txt alone.
    held.Discard();
    EXPECT_FALSE(placed);
    EXPECT_EQ(placed.error(), ETXTBSY);
    // The pauses must add up to the full limit, but to less than a second beyond it. The fake
    // clock counts them, so the test need not last that long.
    EXPECT_GE(Total(clock.pauses), kInUseLimit);
    EXPECT_LT(Total(clock.pauses), kInUseLimit + std::chrono::seconds(1));
    holder.LetGo();
    EXPECT_EQ(ReadFile(dir / "held.txt"), "held");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"held.txt"}));
}

TEST_F(WindowsBulletin, TargetsKeepTheDriveLetterAndFindTheFoldersOwnName) {
    fs::create_directory(dir / "Bbs");
    // The path goes into the folder and out again, in the wrong case both times. The result takes
    // the folder's spelling from the disk, "Bbs", while NEW.TXT, which does not exist yet, keeps
    // the spelling it was given.
    const HostResult<BulletinTarget> target = ResolveBulletinTarget(dir / "BBS\\..\\bbs\\NEW.TXT");
    ASSERT_TRUE(target) << target.error();
    EXPECT_EQ(target->hostPath, dir / "Bbs\\NEW.TXT");
    // With the drive letter at position 0, the next two characters must be ":\", as in "C:\". A
    // path starting with two backslashes would fail here.
    EXPECT_EQ(target->hostPath.substr(1, 2), ":\\");
    EXPECT_FALSE(target->exists);
    struct Case {
        // A missing parent folder, a folder given as the bulletin itself, and an empty path.
        std::string path;
        int error;
    } failures[] = {{dir / "missing\\BULL.TXT", ENOENT}, {dir / "Bbs", EISDIR}, {"", ENOENT}};
    for (const Case& c : failures) {
        const HostResult<BulletinTarget> failed = ResolveBulletinTarget(c.path);
        EXPECT_FALSE(failed) << c.path;
        EXPECT_EQ(failed.error(), c.error) << c.path;
    }
    const HostResult<BulletinTarget> device = ResolveBulletinTarget("NUL");
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->exists && !device->regular) << "a device, written in place";

    BulletinFile upper, lower;
    ASSERT_TRUE(upper.Create(dir / "BULL.TXT"));
    ASSERT_TRUE(lower.Create(dir / "bull.txt"));
    // Neither name has been installed at this point, so the match cannot rest on finding the same
    // finished file on disk.
    EXPECT_TRUE(upper.SharesTargetWith(lower)) << "one file in any case";
}

TEST_F(WindowsBulletin, AFolderLockedByAnotherRunIsWaitedForWithinALimit) {
    fs::create_directory(dir / "out");
    FakeClock clock;
    // Atomic because both threads use them: `held` tells this thread that the lock is taken,
    // `letGo` tells the other to return, which destroys its FolderLocks and frees the folder.
    std::atomic<bool> held{false}, letGo{false};
    std::thread otherRun([&] {
        FolderLocks locks;
        std::string blocked;
        held = locks.Lock({HeldFolder(dir / "out")}, std::chrono::milliseconds(0), blocked);
        while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    FolderLocks locks;
    std::string blocked;
    // The scratch folder is free and "out" is locked. The last entry is "out" again by another
    // spelling, so the list also holds a duplicate.
    const std::vector<HostFolderRef> folders = {HeldFolder(dir.path()), HeldFolder(dir / "out"),
                                                HeldFolder(dir / "OUT\\..\\out")};
    EXPECT_FALSE(locks.Lock(folders, std::chrono::milliseconds(100), blocked));
    EXPECT_TRUE(SameHostPath(blocked, dir / "out")) << blocked;
    // A limit of 100 ms in steps of 10 ms makes ten pauses.
    EXPECT_EQ(clock.pauses, std::vector<std::chrono::milliseconds>(10, std::chrono::milliseconds(10)));
    letGo = true;
    otherRun.join();
    clock.pauses.clear();
    // The same object that failed before now gets both folders without a pause, so the failed
    // attempt left nothing in its own way. The pauses were cleared above to count this call alone.
    EXPECT_TRUE(locks.Lock({HeldFolder(dir.path()), HeldFolder(dir / "out")}, std::chrono::milliseconds(100),
                           blocked));
    EXPECT_TRUE(clock.pauses.empty());
}

// A run ended by TerminateProcess (as the Task Manager does) before its
// bulletins are in place leaves no file behind: the new bulletin's deletion
// was pending from the start.
constexpr wchar_t kChildFolder[] = L"DVTEST_KILLED_RUN_FOLDER";
constexpr wchar_t kChildReady[] = L"DVTEST_KILLED_RUN_READY";

TEST(KilledRun, DISABLED_WritesABulletinAndWaitsToBeKilled) {
    wchar_t folder[MAX_PATH] = {}, ready[64] = {};
    ASSERT_TRUE(GetEnvironmentVariableW(kChildFolder, folder, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(kChildReady, ready, 64));
    static BulletinFile ascii, ansi;
    const std::string path = NarrowPath(folder);
    // Both bulletins are created but only the first gets text, so the kill meets one written and
    // one still empty.
    ASSERT_TRUE(ascii.Create(JoinHostPath(path, "bull.txt")) && ansi.Create(JoinHostPath(path, "bull.ans")));
    ASSERT_TRUE(ascii.Write("a whole bulletin"));
    // Signalled after the write, so the parent kills a run that really has unfinished work on
    // disk.
    SetEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, ready));
    Sleep(INFINITE);
}

TEST_F(WindowsBulletin, ARunKilledOnTheWayLeavesNothing) {
    WriteFile(dir / "bull.txt", "previous");
    const std::wstring readyName = L"dvtest-ready-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    // The pattern matches both KilledRun tests. gtest runs them in the order they are defined and
    // the first sleeps for good, so the second is not reached. Swapping them would change what
    // this test checks.
    PROCESS_INFORMATION child = StartChildTest(
        L"KilledRun.DISABLED_*", {{kChildFolder, WidePath(dir.path())}, {kChildReady, readyName}});
    ASSERT_TRUE(child.hProcess);
    const DWORD waited = WaitForSingleObject(ready, 20000);
    // The child is ended before the result of the wait is asserted. A failed ASSERT returns at
    // once and would otherwise leave the child sleeping forever.
    EndChild(child);
    CloseHandle(ready);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the child never had its bulletin written";
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"bull.txt"});
    EXPECT_EQ(ReadFile(dir / "bull.txt"), "previous");
}

// Ended by TerminateProcess while it waits for a reader of the first
// bulletin it replaces to let go, a make run has both new bulletins
// finished under hidden names of its own, and a second name of the first
// one's previous file: what it leaves is those three, and the next run
// (under the folders' lock) removes them.
TEST(KilledRun, DISABLED_FinishesBothBulletinsAndWaitsForAReader) {
    wchar_t folder[MAX_PATH] = {}, ready[64] = {};
    ASSERT_TRUE(GetEnvironmentVariableW(kChildFolder, folder, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(kChildReady, ready, 64));
    static BulletinFile ascii, ansi;
    const std::string path = NarrowPath(folder);
    ASSERT_TRUE(ascii.Create(JoinHostPath(path, "bull.txt")) && ansi.Create(JoinHostPath(path, "bull.ans")));
    ASSERT_TRUE(ascii.Write("new plain") && ansi.Write("new ansi"));
    // Done for the .ans bulletin alone, which makes the count three: two finished new files and
    // one second name for the previous one.
    ASSERT_TRUE(ansi.KeepPrevious());
    // This is the difference from the other killed run: once prepared, the new files outlive the
    // process.
    ASSERT_TRUE(ansi.Prepare() && ascii.Prepare());
    // Signalled before Install, because that call is where the child gets stuck and it could not
    // signal from inside. The parent therefore adds a short sleep of its own after seeing the
    // event.
    SetEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, ready));
    (void)ansi.Install();  // held: tried again until the end comes
    Sleep(INFINITE);
}

TEST_F(WindowsBulletin, WhatARunKilledWhileItWaitsLeavesTheNextRunRemoves) {
    WriteFile(dir / "bull.txt", "previous plain");
    WriteFile(dir / "bull.ans", "previous ansi");
    // Holds bull.ans, the one the child installs first, so bull.txt is not replaced either.
    HolderProgram holder(dir / "bull.ans");
    ASSERT_TRUE(holder.holds());
    const std::wstring readyName = L"dvtest-ready-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    PROCESS_INFORMATION child =
        StartChildTest(L"KilledRun.DISABLED_FinishesBoth*",
                       {{kChildFolder, WidePath(dir.path())}, {kChildReady, readyName}});
    ASSERT_TRUE(child.hProcess);
    const DWORD waited = WaitForSingleObject(ready, 20000);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // into the wait for the holder
    EndChild(child);
    CloseHandle(ready);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the child never finished its bulletins";
    holder.LetGo();
    std::vector<std::string> left;
    for (const std::string& name : Entries(dir.path()))
        if (IsUnfinishedNameOf(name, "bull.txt") || IsUnfinishedNameOf(name, "bull.ans"))
            left.push_back(name);
    EXPECT_EQ(left.size(), 3u);
    // Three leftovers and the two bulletins make five entries. A file with an unrecognised name
    // would raise the total without raising `left`, and fail here.
    EXPECT_EQ(Entries(dir.path()).size(), left.size() + 2) << "only those beside the bulletins";
    EXPECT_EQ(ReadFile(dir / "bull.txt"), "previous plain");
    EXPECT_EQ(ReadFile(dir / "bull.ans"), "previous ansi");
    const HostResult<BulletinTarget> plain = ResolveBulletinTarget(dir / "bull.txt");
    const HostResult<BulletinTarget> ansi = ResolveBulletinTarget(dir / "bull.ans");
    ASSERT_TRUE(plain && ansi);
    // The pointers refer into `plain` and `ansi`, which must stay alive during the call. No other
    // run is at work in this folder, so the test calls it without taking the lock.
    RemoveLeftoversOf({&*plain, &*ansi});
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"bull.ans", "bull.txt"}));
}

}  // namespace
