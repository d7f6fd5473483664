/*
 * Runs the make mode inside the test process, and the progress window on its own, and checks what
 * they draw, write and return. Each make test builds a small game and a configuration in a scratch
 * directory and then calls the mode. An observer copies the screen at each progress change and a
 * key source records each wait, and the tests read those copies back cell by cell. The screen,
 * clock, observer, key source and fault injector are process-wide, so the fixture sets them before
 * a run and takes them out afterwards.
 */
#include "2_modes/make_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "3_bulletin/bulletin_clock.h"
#include "2_modes/progress_window.h"
#include "5_screen/keyboard.h"
#include "6_host/host_call.h"
#include "5_screen/screen_buffer.h"
#include "5_screen/window.h"
#include "support/bulletin_game_fixture.h"
#include "support/terminal_program.h"
#include "support/scratch_dir.h"

namespace {

// The progress window's inside starts at screen row 9, column 10.
constexpr int kInsideTop = 9;
constexpr int kInsideLeft = 10;

// Row and column count from the window's inside: row 3, column 5 is screen row 12, column 15.
// Cells come back as raw bytes, so they compare with escapes such as "\xF9".
std::string TextAt(const ScreenBuffer& screen, int row, int col, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>(screen.at(kInsideTop + row, kInsideLeft + col + static_cast<int>(i)).ch);
    }
    return text;
}

// The colour of every cell of a run, or -1 when they differ.
int AttrOf(const ScreenBuffer& screen, int row, int col, std::size_t length) {
    // The first cell sets the colour the others must match, so a length of 0 still returns that
    // cell's colour.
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
// The index is the step number less one, which CurrentSteps relies on: index 4, the bank, is step
// 5. The column is that of the marker; the text begins two cells to its right.
const Label kLabels[] = {
    {3, 5, "Initializing"},     {4, 5, "Scanning Players"},      {5, 5, "Scanning Planets"},
    {3, 35, "Scanning Sectors"}, {4, 35, "Looking in the Bank"}, {5, 35, "Finishing up"},
};

// The two extra cells are the bullet and the blank behind it, so "Initializing" is checked over 14
// cells. A step that is done looks the same as one still waiting.
bool IsWaiting(const ScreenBuffer& s, const Label& l) {
    return TextAt(s, l.row, l.col, l.text.size() + 2) == "\xF9 " + l.text &&
           AttrOf(s, l.row, l.col, l.text.size() + 2) == 0x08;
}

// Marker and text have different colours and are checked apart. The blank between them keeps the
// waiting colour 0x08, so it is left out here.
bool IsCurrent(const ScreenBuffer& s, const Label& l) {
    return TextAt(s, l.row, l.col, 1) == "\xFE" && AttrOf(s, l.row, l.col, 1) == 0x8E &&
           TextAt(s, l.row, l.col + 2, l.text.size()) == l.text &&
           AttrOf(s, l.row, l.col + 2, l.text.size()) == 0x0B;
}

// Steps (1 to 6) shown as current; every other step must show as waiting or done.
std::set<int> CurrentSteps(const ScreenBuffer& screen) {
    std::set<int> current;
    for (int i = 0; i < 6; ++i) {
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. A
        // step in neither state fails the calling test, but the set is still returned.
        if (IsCurrent(screen, kLabels[i])) current.insert(i + 1);
        else EXPECT_TRUE(IsWaiting(screen, kLabels[i])) << "step " << i + 1;
    }
    return current;
}

// Each wait for a key: how long, how many windows were open, what the
// screen showed. No key ever comes.
struct KeyWait {
    long milliseconds;
    int windows;
    // Held by value, so it keeps what was shown at the wait after the windows have closed.
    ScreenBuffer screen;
};

// The key source is handed over to the keyboard code, so the log is written to a vector the
// fixture owns and can read. That vector must outlive this object.
class WaitLog : public KeySource {
public:
    explicit WaitLog(std::vector<KeyWait>& waits) : waits_(waits) {}
    void Flush() override {}
    int Wait(long milliseconds) override {
        // Nothing sleeps here: the length is only recorded, and a wait of 4000 ticks costs no
        // time.
        waits_.push_back({milliseconds, WinOpenCount(), Screen()});
        return KeyNone;
    }

private:
    std::vector<KeyWait>& waits_;
};

class ProgressWindowTest : public ::testing::Test {
protected:
    // The tests in this group leave their window open, so the shared screen is reset on both sides
    // of each one.
    void SetUp() override { ResetScreen(); }
    void TearDown() override { ResetScreen(); }
};

TEST_F(ProgressWindowTest, OpensCentredWithTitleVersionAuthorAndEveryStepWaiting) {
    OpenProgressWindow();
    const ScreenBuffer& s = Screen();
    // The frame lies one cell outside the inside's origin at 9, 10. Its far corner at 16, 69
    // leaves 7 rows and 59 columns within.
    EXPECT_EQ(s.at(8, 9).ch, 0xDA);
    EXPECT_EQ(s.at(16, 69).ch, 0xD9);
    EXPECT_EQ(s.at(8, 9).attr, 0x0F);
    EXPECT_EQ(s.at(12, 40).attr, 0x0F);
    EXPECT_EQ(TextAt(s, 0, 5, 48), "Drevik Bulletin Generator v 1.20 (Make Bulletin)");
    // The title has three runs of colour: 26 cells from column 5, 6 from column 31 and 16 from
    // column 37, together its 48 characters.
    EXPECT_EQ(AttrOf(s, 0, 5, 26), 0x0E);
    EXPECT_EQ(TextAt(s, 0, 31, 6), "v 1.20");
    EXPECT_EQ(AttrOf(s, 0, 31, 6), 0x8C);
    EXPECT_EQ(AttrOf(s, 0, 37, 16), 0x0E);
    EXPECT_EQ(TextAt(s, 1, 24, 11), "By Pemberly");
    EXPECT_EQ(AttrOf(s, 1, 24, 11), 0x0A);
    EXPECT_EQ(CurrentSteps(s), std::set<int>{});
}

TEST_F(ProgressWindowTest, ACurrentStepShowsTheMarkerAndADoneStepItsBulletAgain) {
    OpenProgressWindow();
    ShowStepCurrent(ProgressStep::LookingInBank);
    EXPECT_EQ(CurrentSteps(Screen()), std::set<int>{5});
    EXPECT_EQ(AttrOf(Screen(), 4, 36, 1), 0x08);  // the blank between marker and text
    ShowStepDone(ProgressStep::LookingInBank);
    EXPECT_EQ(CurrentSteps(Screen()), std::set<int>{});
}

// The make mode in this process: a configuration beside a program path in
// a scratch directory, a small game, keys that never come.
class MakeModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScreen();
        std::filesystem::create_directory(dir / "game");
        FixtureGame game;
        game.traders = {{.record = 2, .name = "Ann", .rank = 1, .credits = 10}};
        game.planets = {{.number = 2, .levelCode = 1}};
        WriteFixtureGame(dir / "game", game);
        // The configuration says GAME while the folder on disk is game, so these runs also depend
        // on names being found in any case.
        WriteFile(dir / "DVBULLET.CFG", FixtureConfig(dir.path() + "\\GAME\\", dir / "BULL.TXT", dir / "BULL.ANS"));
        // A fixed time makes the bulletin's heading predictable: hour 14 appears there as 02 PM.
        SetBulletinClock([] { return BulletinClockReading{1995, 3, 7, 14, 5, 9}; });
        SetProgressObserver([this] { snapshots.push_back(Screen()); });
        SetKeySource(std::make_unique<WaitLog>(waits));
    }
    void TearDown() override {
        // The observer captures this fixture and the key source refers to its vector, so both must
        // go before the members are destroyed.
        SetProgressObserver(nullptr);
        SetBulletinClock(nullptr);
        SetKeySource(nullptr);
        SetDosFaultInjector(nullptr);
        ResetScreen();
    }
    int Make() { return RunMakeMode(dir / "dvbullet"); }

    ScratchDir dir;
    std::vector<ScreenBuffer> snapshots;
    std::vector<KeyWait> waits;
};

TEST_F(MakeModeTest, MarksEachStepInTurnShowsTheVersionAndClosesItsWindow) {
    const ScreenBuffer before = Screen();
    EXPECT_EQ(Make(), 0);

    // Steps 2 and 5 overlap: the bank step starts while the players are still being scanned and
    // ends after them. Step 6 is still current at the last change.
    const std::vector<std::set<int>> expected = {
        {1}, {}, {2}, {2, 5}, {5}, {}, {3}, {}, {4}, {}, {6},
    };
    // This has to be fatal, since the loop indexes both vectors and back() needs at least one
    // snapshot.
    ASSERT_EQ(snapshots.size(), expected.size());
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        EXPECT_EQ(CurrentSteps(snapshots[i]), expected[i]) << "change " << i;
    }
    // The probe prints the version on row 6 once it has read it.
    EXPECT_EQ(TextAt(snapshots[0], 6, 0, 59), std::string(59, ' '));
    EXPECT_EQ(TextAt(snapshots[1], 6, 18, 22), "DREVIK is version 1.03");
    EXPECT_EQ(AttrOf(snapshots[1], 6, 18, 22), 0x02);
    EXPECT_EQ(TextAt(snapshots.back(), 6, 18, 22), "DREVIK is version 1.03");

    EXPECT_EQ(WinOpenCount(), 0);
    // The window must give back every cell it covered. The fatal check stops at the first
    // difference instead of reporting up to 2000.
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) ASSERT_EQ(Screen().at(row, col), before.at(row, col)) << row << "," << col;
    }
    EXPECT_TRUE(waits.empty());
    // 63 is 14 blanks, 47 characters of heading and the line end of two bytes.
    EXPECT_EQ(ReadFile(dir / "BULL.TXT").substr(0, 63),
              std::string(14, ' ') + "Drevik Trader Statistics : 03/07/07 02:05:09 PM\r\n");
    // 25 is 14 blanks, a colour sequence of 10 bytes and the first letter.
    EXPECT_EQ(ReadFile(dir / "BULL.ANS").substr(0, 25), std::string(14, ' ') + "\x1b[0;32;40mD");
}

// An unknown version: the message in light red on row 6 of the progress
// window, a wait of 400 ticks, every window closed, 100.
TEST_F(MakeModeTest, AnUnknownVersionIsShownWaitedOnAndEndsWith100) {
    // The values lie on both sides of the known bytes 111 and 162, with the two ends of the byte
    // range.
    for (int versionByte : {0, 110, 112, 161, 163, 255}) {
        PatchByte(dir / "game/DREVIK.OVR", 4, static_cast<unsigned char>(versionByte));
        // Emptied each round so that the count below covers this run alone.
        waits.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Make(), 100) << versionByte;
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(waits.size(), 1u);
        EXPECT_EQ(waits[0].milliseconds, TicksToMilliseconds(400));
        EXPECT_EQ(waits[0].windows, 1);
        // 47 characters centred: 59 / 2 - 47 / 2 = 6 inside the window.
        EXPECT_EQ(TextAt(waits[0].screen, 6, 0, 59),
                  std::string(6, ' ') + "DREVIK version UNKNOWN! -- Press a key to exit." + std::string(6, ' '));
        EXPECT_EQ(AttrOf(waits[0].screen, 6, 6, 47), 0x0C);
        EXPECT_EQ(WinOpenCount(), 0);
        EXPECT_NE(err.find("dvbullet: DREVIK version UNKNOWN! (byte " + std::to_string(versionByte) + " "),
                  std::string::npos)
            << err;
        EXPECT_FALSE(FileExists(dir / "BULL.TXT"));
    }
}

// The version shows before the executable is looked at: the file error
// report for a missing executable opens over it.
TEST_F(MakeModeTest, AMissingExecutableIsReportedUnderTheVersionAndEndsWith97) {
    std::filesystem::remove(dir / "game/DREVIK.EXE");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Make(), 97);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("DREVIK.EXE: File not found"), std::string::npos);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].milliseconds, TicksToMilliseconds(4000));
    // The progress window and the error report on top of it.
    EXPECT_EQ(waits[0].windows, 2);
    // The report has closed; the progress window stays, the version on it.
    EXPECT_EQ(WinOpenCount(), 1);
    EXPECT_EQ(TextAt(Screen(), 6, 18, 22), "DREVIK is version 1.03");
}

TEST_F(MakeModeTest, EachMissingFileEndsWithItsOwnCode) {
    struct Case {
        const char* file;
        int code;
    } cases[] = {{"DREVIK.OVR", 96}, {"DVDATA.DAT", 99}, {"SHIPFILE.DAT", 98}};
    for (const Case& c : cases) {
        // Writing the whole game again brings back the file removed in the round before, so just
        // one is missing each time.
        WriteFixtureGame(dir / "game", FixtureGame{});
        std::filesystem::remove(dir / (std::string("game/") + c.file));
        testing::internal::CaptureStderr();
        EXPECT_EQ(Make(), c.code) << c.file;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(std::string(c.file) + ": File not found"),
                  std::string::npos);
        EXPECT_FALSE(FileExists(dir / "BULL.TXT"));
    }
    // The code 99 is also that of DVDATA.DAT, so the output tells the two apart. SHIPFILE.DAT is
    // still missing from the last round, yet 99 and not 98 comes back: the configuration is needed
    // first.
    std::filesystem::remove(dir / "DVBULLET.CFG");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Make(), 99);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening Configuration file.\n");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("DVBULLET.CFG: No such file"), std::string::npos);
}

int FailDataReads(DosOperation operation, const std::string& hostPath) {
    // A value other than 0 is the error the operation reports; 0 lets it go ahead. Opening the
    // file still works, so the failure comes while reading.
    return operation == DosOperation::Read && hostPath.ends_with("/DVDATA.DAT") ? EIO : 0;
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
    // The ANSI bulletin's rename does not match and succeeds, which leaves the run with one new
    // bulletin to take back.
    return operation == DosOperation::Rename && hostPath.ends_with("/BULL.TXT") ? EXDEV : 0;
}

TEST_F(MakeModeTest, BothBulletinsOrNeitherWhenTheSecondCannotTakeItsPlace) {
    // With earlier bulletins both must come back; without them the new ANSI one must disappear
    // again.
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
            // The full listing also shows that no temporary file stays behind.
            EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"BULL.ANS", "BULL.TXT", "DVBULLET.CFG", "game"}));
        } else {
            EXPECT_EQ(Entries(dir.path()), others) << "no first bulletin alone";
        }
    }
}

}  // namespace
