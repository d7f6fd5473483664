#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <new>
#include <set>
#include <thread>

#include "bulletin/bulletin_locks.h"
#include "host/end_handlers.h"
#include "host/host_call.h"
#include "modes/make_mode.h"
#include "modes/progress_window.h"
#include "screen/keyboard.h"
#include "screen/window.h"
#include "support/bulletin_game_fixture.h"
#include "support/fake_screen.h"
#include "support/held_folder.h"
#include "support/scratch_dir.h"
#include "support/screen_cells.h"

using namespace dvbullet;

namespace {

// The progress window's inside starts at screen row 9, column 10.
constexpr int kInsideTop = 9;
constexpr int kInsideLeft = 10;

std::string InsideText(const ScreenBuffer& screen, int row, int col, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>(screen.at(kInsideTop + row, kInsideLeft + col + static_cast<int>(i)).ch);
    }
    return text;
}

// The colour of every cell of a run, or -1 when they differ.
int InsideAttr(const ScreenBuffer& screen, int row, int col, std::size_t length) {
    int attr = screen.at(kInsideTop + row, kInsideLeft + col).attr;
    for (std::size_t i = 1; i < length; ++i) {
        if (screen.at(kInsideTop + row, kInsideLeft + col + static_cast<int>(i)).attr != attr) return -1;
    }
    return attr;
}

struct Label {
    int row, col;
    std::string text;
};
const Label kLabels[] = {
    {3, 5, "Initializing"},      {4, 5, "Scanning Players"},     {5, 5, "Scanning Planets"},
    {3, 35, "Scanning Sectors"}, {4, 35, "Looking in the Bank"}, {5, 35, "Finishing up"},
};

bool IsWaiting(const ScreenBuffer& s, const Label& l) {
    return InsideText(s, l.row, l.col, l.text.size() + 2) == "\xF9 " + l.text &&
           InsideAttr(s, l.row, l.col, l.text.size() + 2) == 0x08;
}

bool IsCurrent(const ScreenBuffer& s, const Label& l) {
    return InsideText(s, l.row, l.col, 1) == "\xFE" && InsideAttr(s, l.row, l.col, 1) == 0x8E &&
           InsideText(s, l.row, l.col + 2, l.text.size()) == l.text &&
           InsideAttr(s, l.row, l.col + 2, l.text.size()) == 0x0B;
}

// Steps (1 to 6) shown as current; every other step must show as waiting or done.
std::set<int> CurrentSteps(const ScreenBuffer& screen) {
    std::set<int> current;
    for (int i = 0; i < 6; ++i) {
        if (IsCurrent(screen, kLabels[i])) current.insert(i + 1);
        else EXPECT_TRUE(IsWaiting(screen, kLabels[i])) << "step " << i + 1;
    }
    return current;
}

// The states the steps went through, as the screen showed them: screens on
// which every step is whole (waiting or current), each change once.
std::vector<std::set<int>> StepChanges(const std::vector<ScreenBuffer>& presented) {
    std::vector<std::set<int>> changes;
    for (const ScreenBuffer& screen : presented) {
        std::set<int> current;
        bool whole = true;
        for (int i = 0; i < 6 && whole; ++i) {
            if (IsCurrent(screen, kLabels[i])) current.insert(i + 1);
            else whole = IsWaiting(screen, kLabels[i]);
        }
        if (whole && (changes.empty() || changes.back() != current)) changes.push_back(current);
    }
    return changes;
}

class ProgressWindowTest : public ::testing::Test {
protected:
    FakeScreen screen;
};

TEST_F(ProgressWindowTest, OpensCentredWithTitleVersionAuthorAndEveryStepWaiting) {
    OpenProgressWindow();
    const ScreenBuffer& s = Screen();
    EXPECT_EQ(s.at(8, 9).ch, 0xDA);
    EXPECT_EQ(s.at(16, 69).ch, 0xD9);
    EXPECT_EQ(s.at(8, 9).attr, 0x0F);
    EXPECT_EQ(s.at(12, 40).attr, 0x0F);
    ExpectProgramHeading(s, kInsideTop, kInsideLeft + 5, "Make Bulletin", kInsideLeft + 24);
    EXPECT_EQ(CurrentSteps(s), std::set<int>{});
}

TEST_F(ProgressWindowTest, ACurrentStepShowsTheMarkerAndADoneStepItsBulletAgain) {
    OpenProgressWindow();
    ShowStepCurrent(ProgressStep::LookingInBank);
    EXPECT_EQ(CurrentSteps(Screen()), std::set<int>{5});
    EXPECT_EQ(InsideAttr(Screen(), 4, 36, 1), 0x08);  // the blank between marker and text
    ShowStepDone(ProgressStep::LookingInBank);
    EXPECT_EQ(CurrentSteps(Screen()), std::set<int>{});
}

// The make mode in this process: a configuration beside a program path in
// a scratch directory, a small game, keys that never come, a fixed clock.
class MakeModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "game");
        FixtureGame game;
        game.traders = {{.record = 2, .name = "Ann", .rank = 1, .credits = 10}};
        game.planets = {{.number = 2, .levelCode = 1}};
        WriteFixtureGame(dir / "game", game);
        WriteFile(dir / "DVBULLET.CFG",
                  FixtureConfig(dir.path() + "\\GAME\\", dir / "BULL.TXT", dir / "BULL.ANS"));
        screen.log.keepPresented = true;
    }
    void TearDown() override { SetDosFaultInjector(nullptr); }
    int Make() { return RunMakeMode(dir / "dvbullet"); }

    ScratchDir dir;
    FakeScreen screen;
    FakeClock clock;
    std::vector<RecordedWait>& waits = screen.log.waits;
};

TEST_F(MakeModeTest, MarksEachStepInTurnShowsTheVersionAndClosesItsWindow) {
    const ScreenBuffer before = Screen();
    EXPECT_EQ(Make(), 0);

    const std::vector<std::set<int>> expected = {
        {}, {1}, {}, {2}, {2, 5}, {5}, {}, {3}, {}, {4}, {}, {6},
    };
    EXPECT_EQ(StepChanges(screen.log.presented), expected);
    // The probe prints the version on row 6 once it has read it: not yet
    // while step 1 begins, then until the end.
    const auto firstCurrent = std::find_if(screen.log.presented.begin(), screen.log.presented.end(),
                                           [](const ScreenBuffer& s) { return IsCurrent(s, kLabels[0]); });
    ASSERT_NE(firstCurrent, screen.log.presented.end());
    EXPECT_EQ(InsideText(*firstCurrent, 6, 0, 59), std::string(59, ' '));
    const auto lastStep = std::find_if(screen.log.presented.rbegin(), screen.log.presented.rend(),
                                       [](const ScreenBuffer& s) { return IsCurrent(s, kLabels[5]); });
    ASSERT_NE(lastStep, screen.log.presented.rend());
    EXPECT_EQ(InsideText(*lastStep, 6, 18, 22), "DREVIK is version 1.03");
    EXPECT_EQ(InsideAttr(*lastStep, 6, 18, 22), 0x02);

    EXPECT_EQ(WinOpenCount(), 0);
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col)
            ASSERT_EQ(Screen().at(row, col), before.at(row, col)) << row << "," << col;
    }
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(clock.pauses.empty()) << "nothing grows without a terminal";
    // The title holds the clock's date and time.
    EXPECT_EQ(ReadFile(dir / "BULL.TXT").substr(0, 63),
              std::string(14, ' ') + "Drevik Trader Statistics : 03/07/07 02:05:09 PM\r\n");
    EXPECT_EQ(ReadFile(dir / "BULL.ANS").substr(0, 25), std::string(14, ' ') + "\x1b[0;32;40mD");
}

// On a terminal a good run names what it wrote, once the terminal is given
// back; a control byte of a configured path comes out as \xHH.
TEST_F(MakeModeTest, OnATerminalTheLineNamingTheBulletinsEscapesTheirControlBytes) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names hold no control bytes";
#endif
    WriteFile(dir / "DVBULLET.CFG",
              FixtureConfig(dir.path() + "\\GAME\\", dir / "B\x1b]0;x\x07.TXT", dir / "BULL.ANS"));
    FakeScreen terminal(true);
    EXPECT_EQ(Make(), 0);
    testing::internal::CaptureStdout();
    WriteHeldOutput();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "dvbullet: wrote the plain bulletin " + dir / "B\\x1B]0;x\\x07.TXT" +
                  " and the ANSI bulletin " + dir / "BULL.ANS" + "\n");
    EXPECT_TRUE(FileExists(dir / "B\x1b]0;x\x07.TXT"));
}

// Another run holds the bulletins' folder for a while: step 1 says the run
// waits for it in place of its text, then shows its text again and the run
// goes on.
TEST_F(MakeModeTest, AWaitForAnotherRunShowsInPlaceOfTheFirstStep) {
    // The other run holds the folder on a thread of its own, as a run that
    // holds a lock never waits for itself.
    std::atomic<bool> held{false}, letGo{false};
    std::thread otherRun([&] {
        FolderLocks locks;
        std::string blocked;
        held = locks.Lock({HeldFolder(dir.path())}, std::chrono::milliseconds(0), blocked);
        while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // It lets go after a second of the wait.
    struct OtherRunEnds : FakeClock {
        OtherRunEnds(std::atomic<bool>& letGo, std::thread& run) : letGo_(letGo), run_(run) {}
        void Pause(std::chrono::milliseconds length) override {
            FakeClock::Pause(length);
            if (pauses.size() != 100) return;
            letGo_ = true;
            run_.join();
        }
        std::atomic<bool>& letGo_;
        std::thread& run_;
    } clockOfTheWait(letGo, otherRun);

    EXPECT_EQ(Make(), 0);
    auto showsHeldUp = [](const ScreenBuffer& s) {
        return InsideText(s, 3, 5, 25) == "\xFE Waiting for another run" && InsideAttr(s, 3, 7, 23) == 0x0B;
    };
    const auto heldUp = std::find_if(screen.log.presented.begin(), screen.log.presented.end(), showsHeldUp);
    ASSERT_NE(heldUp, screen.log.presented.end());
    EXPECT_EQ(std::count_if(screen.log.presented.begin(), screen.log.presented.end(), showsHeldUp), 1)
        << "said once, not at every retry";
    const auto goingOn = std::find_if(heldUp, screen.log.presented.end(),
                                      [&](const ScreenBuffer& s) { return IsCurrent(s, kLabels[0]); });
    ASSERT_NE(goingOn, screen.log.presented.end());
    EXPECT_EQ(InsideText(*goingOn, 3, 19, 16), std::string(16, ' '));
    EXPECT_EQ(InsideAttr(*goingOn, 3, 19, 16), 0x0F);
    EXPECT_GE(clockOfTheWait.pauses.size(), 100u);
    EXPECT_NE(ReadFile(dir / "BULL.TXT").find("Ann"), std::string::npos);
}

// An unknown version: the message in light red on row 6 of the progress
// window, a wait of 400 ticks, every window closed, 100.
TEST_F(MakeModeTest, AnUnknownVersionIsShownWaitedOnAndEndsWith100) {
    for (int versionByte : {0, 110, 112, 161, 163, 255}) {
        PatchByte(dir / "game/DREVIK.OVR", 4, static_cast<unsigned char>(versionByte));
        waits.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Make(), 100) << versionByte;
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(waits.size(), 1u);
        EXPECT_EQ(waits[0].milliseconds, TicksToMilliseconds(400));
        EXPECT_EQ(waits[0].windows, 1);
        // 47 characters centred: 59 / 2 - 47 / 2 = 6 inside the window.
        EXPECT_EQ(
            InsideText(waits[0].screen, 6, 0, 59),
            std::string(6, ' ') + "DREVIK version UNKNOWN! -- Press a key to exit." + std::string(6, ' '));
        EXPECT_EQ(InsideAttr(waits[0].screen, 6, 6, 47), 0x0C);
        EXPECT_EQ(WinOpenCount(), 0);
        EXPECT_NE(err.find("dvbullet: DREVIK version UNKNOWN! (byte " + std::to_string(versionByte) + " "),
                  std::string::npos)
            << err;
        EXPECT_FALSE(FileExists(dir / "BULL.TXT"));
    }
}

#ifndef _WIN32
// A pipe at the ANSI bulletin's name, held open and full by a reader that
// takes nothing: the run waits for it as long as for another run's lock,
// then ends with 95 and says why, the plain bulletin as it was and the
// folder's lock let go.
TEST_F(MakeModeTest, APipeThatIsNeverReadEndsTheRunAfterTheLockWait) {
    WriteFile(dir / "BULL.TXT", "yesterday's\r\n");
    ASSERT_EQ(mkfifo((dir / "BULL.ANS").c_str(), 0644), 0);
    const int reader = open((dir / "BULL.ANS").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string block(4096, 'x');
    while (write(reader, block.data(), block.size()) > 0) {
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(Make(), 95);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("BULL.ANS"), std::string::npos) << err;
    EXPECT_NE(err.find("did not take the bulletin within 60 seconds"), std::string::npos) << err;
    std::chrono::milliseconds waited{0};
    for (const std::chrono::milliseconds pause : clock.pauses) waited += pause;
    EXPECT_EQ(waited, std::chrono::seconds(60));
    EXPECT_EQ(ReadFile(dir / "BULL.TXT"), "yesterday's\r\n");
    EXPECT_TRUE(LockedFolder(dir.path()).taken());
    close(reader);
}
#endif

// The version shows before the executable is looked at: the file error
// report for a missing executable opens over it.
TEST_F(MakeModeTest, AMissingExecutableIsReportedUnderTheVersionAndEndsWith97) {
    std::filesystem::remove(dir / "game/DREVIK.EXE");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Make(), 97);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("DREVIK.EXE: File not found"), std::string::npos);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].milliseconds, TicksToMilliseconds(4000));
    EXPECT_EQ(waits[0].windows, 2);
    // The report has closed; the progress window stays, the version on it.
    EXPECT_EQ(WinOpenCount(), 1);
    EXPECT_EQ(InsideText(Screen(), 6, 18, 22), "DREVIK is version 1.03");
}

TEST_F(MakeModeTest, EachMissingFileEndsWithItsOwnCode) {
    struct Case {
        const char* file;
        int code;
    } cases[] = {{"DREVIK.OVR", 96}, {"DVDATA.DAT", 99}, {"SHIPFILE.DAT", 98}};
    for (const Case& c : cases) {
        WriteFixtureGame(dir / "game", FixtureGame{});
        std::filesystem::remove(dir / (std::string("game/") + c.file));
        testing::internal::CaptureStderr();
        EXPECT_EQ(Make(), c.code) << c.file;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(std::string(c.file) + ": File not found"),
                  std::string::npos);
        EXPECT_FALSE(FileExists(dir / "BULL.TXT"));
    }
    std::filesystem::remove(dir / "DVBULLET.CFG");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Make(), 99);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening Configuration file.\n");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("DVBULLET.CFG: No such file"), std::string::npos);
}

int FailDataReads(DosOperation operation, const std::string& hostPath) {
    return operation == DosOperation::Read && hostPath.ends_with("DVDATA.DAT") ? EIO : 0;
}

TEST_F(MakeModeTest, AFailedReadIsReportedAndEndsWith93) {
    WriteFile(dir / "BULL.TXT", "yesterday's plain bulletin");
    SetDosFaultInjector(FailDataReads);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Make(), 93);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("DVDATA.DAT: An unknown error occured."),
              std::string::npos);
    EXPECT_EQ(ReadFile(dir / "BULL.TXT"), "yesterday's plain bulletin");
    EXPECT_FALSE(FileExists(dir / "BULL.ANS"));
}

// The plain bulletin cannot take its place once the ANSI one has: the ANSI
// bulletin goes back to what it was, so callers never see one new bulletin
// beside one old one.
int FailPlainRename(DosOperation operation, const std::string& hostPath) {
    return operation == DosOperation::Rename && hostPath.ends_with("BULL.TXT") ? EXDEV : 0;
}

TEST_F(MakeModeTest, BothBulletinsOrNeitherWhenTheSecondCannotTakeItsPlace) {
    for (bool previous : {true, false}) {
        std::filesystem::remove(dir / "BULL.TXT");
        std::filesystem::remove(dir / "BULL.ANS");
        if (previous) {
            WriteFile(dir / "BULL.TXT", "yesterday's plain bulletin");
            WriteFile(dir / "BULL.ANS", "yesterday's ANSI bulletin");
        }
        SetDosFaultInjector(FailPlainRename);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Make(), 95);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("BULL.TXT"), std::string::npos);
        SetDosFaultInjector(nullptr);
        const std::vector<std::string> others = {"DVBULLET.CFG", "game"};
        if (previous) {
            EXPECT_EQ(ReadFile(dir / "BULL.TXT"), "yesterday's plain bulletin");
            EXPECT_EQ(ReadFile(dir / "BULL.ANS"), "yesterday's ANSI bulletin");
            EXPECT_EQ(Entries(dir.path()),
                      (std::vector<std::string>{"BULL.ANS", "BULL.TXT", "DVBULLET.CFG", "game"}));
        } else {
            EXPECT_EQ(Entries(dir.path()), others) << "no first bulletin alone";
        }
    }
}

// The file system turned read-only between the two renames: the plain
// bulletin cannot follow the ANSI one, nor can the ANSI one go back; the run
// says both.
int ansiRenames = 0;
int ReadOnlyAfterTheFirstRename(DosOperation operation, const std::string& hostPath) {
    if (operation != DosOperation::Rename) return 0;
    if (hostPath.ends_with("BULL.TXT")) return EROFS;
    return hostPath.ends_with("BULL.ANS") && ++ansiRenames > 1 ? EROFS : 0;
}

TEST_F(MakeModeTest, AFileSystemTurnedReadOnlyBetweenTheRenamesIsReported) {
    WriteFile(dir / "BULL.TXT", "yesterday's plain bulletin");
    WriteFile(dir / "BULL.ANS", "yesterday's ANSI bulletin");
    ansiRenames = 0;
    SetDosFaultInjector(ReadOnlyAfterTheFirstRename);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Make(), 95);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        err.find(dir / "BULL.ANS: the new bulletin is in place and the previous one could not be put back "
                       "(Read-only file system)"),
        std::string::npos)
        << err;
    EXPECT_NE(err.find("BULL.TXT"), std::string::npos) << err;
    EXPECT_EQ(ReadFile(dir / "BULL.TXT"), "yesterday's plain bulletin");
}

// No memory for the plain bulletin's rename, once the ANSI one has taken
// its place: the run ends by the exception, and the second rename is
// finished on the way out, so both bulletins are new.
int NoMemoryAtThePlainRename(DosOperation operation, const std::string& hostPath) {
    if (operation == DosOperation::Rename && hostPath.ends_with("BULL.TXT")) throw std::bad_alloc();
    return 0;
}

TEST_F(MakeModeTest, AnExceptionBetweenTheRenamesLeavesBothNew) {
    WriteFile(dir / "BULL.TXT", "yesterday's plain bulletin");
    WriteFile(dir / "BULL.ANS", "yesterday's ANSI bulletin");
    SetDosFaultInjector(NoMemoryAtThePlainRename);
    EXPECT_THROW(Make(), std::bad_alloc);
    SetDosFaultInjector(nullptr);
    EXPECT_NE(ReadFile(dir / "BULL.TXT"), "yesterday's plain bulletin");
    EXPECT_NE(ReadFile(dir / "BULL.ANS"), "yesterday's ANSI bulletin");
    EXPECT_EQ(Entries(dir.path()),
              (std::vector<std::string>{"BULL.ANS", "BULL.TXT", "DVBULLET.CFG", "game"}));
}

}  // namespace
