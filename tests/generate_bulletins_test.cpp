/*
 * Checks bulletin generation from two sides: what the progress window shows on the text screen,
 * and what ends up on disk. Helpers read screen cells relative to the window's inside and reduce a
 * screen to the set of steps shown as current. The full-run tests build a small game in a scratch
 * folder, fix the clock and copy the screen at each progress change, then compare those copies and
 * the bulletins. Screen, configuration, clock, observer and game handles are global, so the
 * fixtures set them up and put back those that would disturb a later test.
 */
#include "bulletin/generate_bulletins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "bulletin/bulletin_clock.h"
#include "bulletin/progress_window.h"
#include "config/bulletin_config.h"
#include "gamedata/game_files.h"
#include "host/host_call.h"
#include "screen/screen_buffer.h"
#include "screen/window.h"
#include "support/bulletin_game_fixture.h"
#include "support/scratch_dir.h"

namespace {

// The progress window's inside starts at screen row 9, column 10.
constexpr int kInsideTop = 9;
// Rows and columns given to the helpers below are relative to this corner: inside column 5 is
// screen column 15.
constexpr int kInsideLeft = 10;

std::string TextAt(const ScreenBuffer& screen, int row, int col, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>(screen.at(kInsideTop + row, kInsideLeft + col + static_cast<int>(i)).ch);
    }
    return text;
}

// The colour of every cell of a run, or -1 when they differ.
int AttrOf(const ScreenBuffer& screen, int row, int col, std::size_t length) {
    // The first cell is read before the loop, so a run must have at least one cell.
    int attr = screen.at(kInsideTop + row, kInsideLeft + col).attr;
    for (std::size_t i = 1; i < length; ++i) {
        if (screen.at(kInsideTop + row, kInsideLeft + col + static_cast<int>(i)).attr != attr) return -1;
    }
    return attr;
}

// The position is that of the bullet or marker; the text starts two columns further right.
struct Label {
    int row, col;
    std::string text;
};
// Order matters: index plus one is the step number, so "Looking in the Bank" at index 4 is step 5.
const Label kLabels[] = {
    {3, 5, "Initializing"},     {4, 5, "Scanning Players"},      {5, 5, "Scanning Planets"},
    {3, 35, "Scanning Sectors"}, {4, 35, "Looking in the Bank"}, {5, 35, "Finishing up"},
};

bool IsWaiting(const ScreenBuffer& s, const Label& l) {
    // A done step looks exactly like a waiting one, so this check cannot tell them apart.
    return TextAt(s, l.row, l.col, l.text.size() + 2) == "\xF9 " + l.text &&
           AttrOf(s, l.row, l.col, l.text.size() + 2) == 0x08;
}

bool IsCurrent(const ScreenBuffer& s, const Label& l) {
    // Marker and text are checked as separate runs because the blank between them keeps the
    // bullet's colour, 0x08.
    return TextAt(s, l.row, l.col, 1) == "\xFE" && AttrOf(s, l.row, l.col, 1) == 0x8E &&
           TextAt(s, l.row, l.col + 2, l.text.size()) == l.text &&
           AttrOf(s, l.row, l.col + 2, l.text.size()) == 0x0B;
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

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ResetScreen(); }
    void TearDown() override { ResetScreen(); }
};

TEST_F(ProgressWindowTest, OpensCentredWithTitleVersionAuthorAndEveryStepWaiting) {
    OpenProgressWindow();
    const ScreenBuffer& s = Screen();
    // The corners span 9 rows by 61 columns, leaving 8 rows above and below and 9 or 10 columns
    // beside it on a 25 by 80 screen.
    EXPECT_EQ(s.at(8, 9).ch, 0xDA);
    EXPECT_EQ(s.at(16, 69).ch, 0xD9);
    EXPECT_EQ(s.at(8, 9).attr, 0x0F);
    EXPECT_EQ(s.at(12, 40).attr, 0x0F);
    EXPECT_EQ(TextAt(s, 0, 5, 48), "Drevik Bulletin Generator v 1.20 (Make Bulletin)");
    // The 48-character title has three colour runs: 26 cells from column 5, the 6 of the version
    // from 31, and 16 from 37.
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

class GenerateBulletinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScreen();
        std::filesystem::create_directory(dir / "game");
        FixtureGame game;
        game.traders = {{.record = 2, .name = "Ann", .rank = 1, .credits = 10}};
        game.planets = {{.number = 2, .levelCode = 1}};
        WriteFixtureGame(dir / "game", game);
        // Backslashes and upper case are deliberate: the run must find the lower-case "game"
        // folder from a DOS-style path.
        bulletinConfig.gameDirectory = dir.path() + "\\GAME\\";
        bulletinConfig.asciiBulletinPath = dir / "BULL.TXT";
        bulletinConfig.ansiBulletinPath = dir / "BULL.ANS";
        SetBulletinClock([] { return BulletinClockReading{1995, 3, 7, 14, 5, 9}; });
        // Each call stores a whole copy of the screen, since the live one goes on changing. The
        // lambda holds this fixture, so TearDown must unset it.
        SetProgressObserver([this] { snapshots.push_back(Screen()); });
    }
    void TearDown() override {
        SetProgressObserver(nullptr);
        SetBulletinClock(nullptr);
        // The handles outlive the test; resetting them keeps a later TearDown from closing a stale
        // one.
        for (DosHandle* h : {&gameFiles.dataFile, &gameFiles.shipFile, &gameFiles.bankFile}) {
            if (*h != kNoHandle) DosClose(*h);
            *h = kNoHandle;
        }
        ResetScreen();
    }

    ScratchDir dir;
    std::vector<ScreenBuffer> snapshots;
};

TEST_F(GenerateBulletinsTest, MarksEachStepInTurnShowsTheVersionAndClosesItsWindow) {
    const ScreenBuffer before = Screen();
    GenerateBulletins();

    // One entry per change. Step 5 starts while step 2 is still current, giving {2, 5}, and step 2
    // ends first. Step 6 has no closing entry: six starts and five ends make 11.
    const std::vector<std::set<int>> expected = {
        {1}, {}, {2}, {2, 5}, {5}, {}, {3}, {}, {4}, {}, {6},
    };
    // Must stop here on a mismatch, because the lines below index both lists.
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
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) ASSERT_EQ(Screen().at(row, col), before.at(row, col)) << row << "," << col;
    }
    // 14 blanks, 27 characters of heading, 20 of date and time and the line end make 63; hour 14
    // prints as 02 PM.
    EXPECT_EQ(ReadFile(dir / "BULL.TXT").substr(0, 63),
              std::string(14, ' ') + "Drevik Trader Statistics : 03/07/07 02:05:09 PM\r\n");
    EXPECT_EQ(ReadFile(dir / "BULL.ANS").substr(0, 25), std::string(14, ' ') + "\x1b[0;32;40mD");
}

// The plain bulletin cannot take its place once the ANSI one has: the ANSI
// bulletin goes back to what it was, so callers never see one new bulletin
// beside one old one.
int FailPlainRename(DosOperation operation, const std::string& hostPath) {
    // Other operations get 0 and proceed, so the ANSI bulletin's rename still succeeds.
    return operation == DosOperation::Rename && hostPath.ends_with("/BULL.TXT") ? EXDEV : 0;
}

// Sorted because directory order is unspecified; dot files are listed too, so a leftover temporary
// file would show.
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(GenerateBulletinsTest, BothBulletinsOrNeitherWhenTheSecondCannotTakeItsPlace) {
    for (bool previous : {true, false}) {
        std::filesystem::remove(dir / "BULL.TXT");
        std::filesystem::remove(dir / "BULL.ANS");
        if (previous) {
            WriteFile(dir / "BULL.TXT", "yesterday's plain bulletin");
            WriteFile(dir / "BULL.ANS", "yesterday's ANSI bulletin");
        }
        // The block runs in a child process, so the injector never reaches this one, while its
        // file changes do. Returning normally would exit with 0 and fail the check for 95.
        EXPECT_EXIT(
            {
                SetDosFaultInjector(FailPlainRename);
                GenerateBulletins();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(95), "BULL.TXT");
        if (previous) {
            EXPECT_EQ(ReadFile(dir / "BULL.TXT"), "yesterday's plain bulletin");
            EXPECT_EQ(ReadFile(dir / "BULL.ANS"), "yesterday's ANSI bulletin");
            EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"BULL.ANS", "BULL.TXT", "game"}));
        } else {
            // With nothing to restore, the ANSI bulletin already in place has to be removed again.
            EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"game"}) << "no first bulletin alone";
        }
    }
}

}  // namespace
