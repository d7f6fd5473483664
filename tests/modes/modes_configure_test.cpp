// The configure form on the in-memory screen: its windows and fields, keys
// from a scripted keyboard, and what reaches the configuration record.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "config/bulletin_config.h"
#include "host/exit_codes.h"
#include "host/host_call.h"
#include "modes/configure_form.h"
#include "screen/keyboard.h"
#include "screen/window.h"
#include "support/fake_screen.h"
#include "support/scratch_dir.h"
#include "support/screen_cells.h"

using namespace dvbullet;

namespace {

// Screen cells of the main window's inside on an 80 by 25 screen: the
// window spans rows 8 to 16, so inside row 0 is screen row 9, column 0 is 1.
constexpr int kInsideTop = 9;
constexpr int kInsideLeft = 1;
// The three fields lie on screen rows 12 to 14, each from column 23 to column 77.
constexpr int kFieldRow = kInsideTop + 3;
constexpr int kFieldCol = kInsideLeft + 22;

std::vector<int> Typed(const std::string& text) {
    std::vector<int> keys;
    // Going through unsigned char keeps codes above 127 from becoming negative keys.
    for (unsigned char ch : text) keys.push_back(ch);
    return keys;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Compares colours only, not characters. In an attribute the high digit is the background and the
// low one the text: 0x1F is white on blue.
bool AllAttr(const ScreenBuffer& screen, int row, int col, int length, int attr) {
    for (int c = col; c < col + length; ++c)
        if (screen.at(row, c).attr != attr) return false;
    return true;
}

// The text may be at most 55 characters long: the subtraction is unsigned and would wrap to a huge
// count for a longer one.
std::string Blanks55(const std::string& text) { return text + std::string(55 - text.size(), ' '); }

class ConfigureForm : public testing::Test {
protected:
    // Runs the form with these keys; gives the screens seen at each wait.
    std::vector<ScreenBuffer> Run(const std::vector<int>& keys) {
        // The form takes its keys from this list, and a screen is recorded at each wait for one.
        // So seen[0] is the form before any key and seen[n] the form after n keys. Nothing here
        // empties the recorded waits, so a test calls this once.
        screen.log.answers.assign(keys.begin(), keys.end());
        RunConfigureForm(config);
        std::vector<ScreenBuffer> seen;
        for (const RecordedWait& wait : screen.log.waits) seen.push_back(wait.screen);
        return seen;
    }

    FakeScreen screen;

    // None of these texts is padded. An edited field is stored with blanks up to 55 characters, so
    // the tests can tell a field that was stored from one that was left alone.
    BulletinConfig config{"C:\\DOORS\\DREVIK\\", "C:\\BBS\\DREVIK.ASC", "C:\\BBS\\DREVIK.ANS"};
};

TEST_F(ConfigureForm, WindowsTitleAndLabels) {
    Run({});
    const ScreenBuffer& s = Screen();
    // Caption window: rows 0 to 4, columns 0 to 30, white on red.
    EXPECT_EQ(TextAt(s, 0, 0, 31), "\xDA" + std::string(29, '\xC4') + "\xBF");
    EXPECT_EQ(TextAt(s, 4, 0, 31), "\xC0" + std::string(29, '\xC4') + "\xD9");
    for (int row = 0; row <= 4; ++row) EXPECT_TRUE(AllAttr(s, row, 0, 31, 0x4F)) << row;
    // "Configure" on inside row 1: column 29 / 2 - 9 / 2 = 10 inside.
    EXPECT_EQ(TextAt(s, 2, 1, 29), std::string(10, ' ') + "Configure" + std::string(10, ' '));

    // Main window: rows 8 to 16, the full width, white on black.
    EXPECT_EQ(TextAt(s, 8, 0, 80), "\xDA" + std::string(78, '\xC4') + "\xBF");
    EXPECT_EQ(TextAt(s, 16, 0, 80), "\xC0" + std::string(78, '\xC4') + "\xD9");
    EXPECT_TRUE(AllAttr(s, 8, 0, 80, 0x0F));
    EXPECT_EQ(s.at(12, 0).ch, 0xB3);
    EXPECT_EQ(s.at(12, 79).ch, 0xB3);

    // Title from inside column 17; "By Pemberly" from inside column
    // 78 / 2 - 11 / 2 = 34.
    ExpectProgramHeading(s, kInsideTop, kInsideLeft + 17, "Configure", kInsideLeft + 34);

    const char* labels[] = {"Drevik Directory:", "ASCII Bulletin File:", "ANSI Bulletin File:"};
    for (int i = 0; i < 3; ++i) {
        std::string label = labels[i];
        int length = static_cast<int>(label.size());
        EXPECT_EQ(TextAt(s, kFieldRow + i, kInsideLeft + 1, length), label);
        EXPECT_TRUE(AllAttr(s, kFieldRow + i, kInsideLeft + 1, length, 0x09)) << label;
    }
}

// A field the form did not write may hold control bytes: its cells show
// each as "?", and a form left untouched keeps the record's own bytes.
TEST_F(ConfigureForm, ControlBytesOfAFieldShowAsQuestionMarks) {
    config.asciiBulletinPath = "C:\\BBS\\\x1b]0;X\x07.ASC";
    std::vector<ScreenBuffer> seen = Run({KeyEsc});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(TextAt(seen[0], kFieldRow + 1, kFieldCol, 55), Blanks55("C:\\BBS\\?]0;X?.ASC"));
    EXPECT_EQ(config.asciiBulletinPath, "C:\\BBS\\\x1b]0;X\x07.ASC");
}

TEST_F(ConfigureForm, FieldsShowRecordOverFullWidthCurrentOneHighlighted) {
    // Two keys give two screens: the first before Down is taken, the second after it and before
    // Esc.
    std::vector<ScreenBuffer> seen = Run({KeyDown, KeyEsc});
    ASSERT_EQ(seen.size(), 2u);
    const ScreenBuffer& first = seen[0];
    EXPECT_EQ(TextAt(first, kFieldRow, kFieldCol, 55), Blanks55("C:\\DOORS\\DREVIK\\"));
    EXPECT_EQ(TextAt(first, kFieldRow + 1, kFieldCol, 55), Blanks55("C:\\BBS\\DREVIK.ASC"));
    EXPECT_EQ(TextAt(first, kFieldRow + 2, kFieldCol, 55), Blanks55("C:\\BBS\\DREVIK.ANS"));
    EXPECT_TRUE(AllAttr(first, kFieldRow, kFieldCol, 55, 0x1F));
    EXPECT_TRUE(AllAttr(first, kFieldRow + 1, kFieldCol, 55, 0x07));
    EXPECT_TRUE(AllAttr(first, kFieldRow + 2, kFieldCol, 55, 0x07));
    // Nothing painted beyond the fields' 55 positions.
    EXPECT_TRUE(AllAttr(first, kFieldRow, kFieldCol + 55, 1, 0x0F));
    EXPECT_TRUE(AllAttr(first, kFieldRow, kFieldCol - 1, 1, 0x0F));
    EXPECT_EQ(first.cursor.row, kFieldRow);
    EXPECT_EQ(first.cursor.col, kFieldCol);

    const ScreenBuffer& second = seen[1];
    EXPECT_TRUE(AllAttr(second, kFieldRow, kFieldCol, 55, 0x07));
    EXPECT_TRUE(AllAttr(second, kFieldRow + 1, kFieldCol, 55, 0x1F));
    EXPECT_EQ(second.cursor.row, kFieldRow + 1);
    EXPECT_EQ(second.cursor.col, kFieldCol);
}

TEST_F(ConfigureForm, TypedDirectoryShownInCapitalsAndStoredAs55Characters) {
    config = {};
    std::vector<ScreenBuffer> seen =
        Run(Typed("c:\\game\\") + std::vector<int>{KeyEnter, KeyEnter, KeyEnter});
    ASSERT_EQ(seen.size(), 11u);
    const ScreenBuffer& typed = seen[8];
    EXPECT_EQ(TextAt(typed, kFieldRow, kFieldCol, 55), Blanks55("C:\\GAME\\"));
    EXPECT_EQ(typed.cursor.col, kFieldCol + 8);
    EXPECT_EQ(config.gameDirectory, Blanks55("C:\\GAME\\"));
    // Fields not edited keep what they held, here nothing.
    EXPECT_EQ(config.asciiBulletinPath, "");
    EXPECT_EQ(config.ansiBulletinPath, "");
    // Once ended no field is highlighted.
    EXPECT_TRUE(AllAttr(Screen(), kFieldRow, kFieldCol, 55, 0x07));
}

TEST_F(ConfigureForm, RefusedCharactersShowNothing) {
    config = {};
    std::vector<ScreenBuffer> seen = Run(Typed(" ?*|") + std::vector<int>{KeyCtrlEnter});
    // Four refused characters and the key that ends the form make 5 waits. A blank that was
    // accepted would look just like one refused, so it is the cursor, still in the first column,
    // that shows the difference. The directory stays empty instead of becoming 55 blanks, as
    // nothing was edited.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(TextAt(seen[4], kFieldRow, kFieldCol, 55), std::string(55, ' '));
    EXPECT_EQ(seen[4].cursor.col, kFieldCol);
    EXPECT_EQ(config.gameDirectory, "");
}

TEST_F(ConfigureForm, EscFirstChangesNothing) {
    BulletinConfig loaded = config;
    // One character longer than the field. Had the text gone through the field and back, the
    // closing backslash would be lost.
    loaded.gameDirectory = std::string(55, 'D') + "\\";
    config = loaded;
    // The first field is changed and the second cleared before Esc, so both edits have to be
    // undone, not just that of the current field.
    std::vector<ScreenBuffer> seen = Run({'X', KeyDown, KeyCtrlU, KeyEsc});
    EXPECT_EQ(config.gameDirectory, loaded.gameDirectory);
    EXPECT_EQ(config.asciiBulletinPath, loaded.asciiBulletinPath);
    EXPECT_EQ(config.ansiBulletinPath, loaded.ansiBulletinPath);
    // The fields show their texts from before the form again.
    EXPECT_EQ(TextAt(Screen(), kFieldRow, kFieldCol, 55), std::string(55, 'D'));
    EXPECT_EQ(TextAt(Screen(), kFieldRow + 1, kFieldCol, 55), Blanks55("C:\\BBS\\DREVIK.ASC"));
}

TEST_F(ConfigureForm, NoKeyboardEndsAtOnceAsEsc) {
    BulletinConfig loaded = config;
    std::vector<ScreenBuffer> seen = Run({});
    // The form asks for a key once, gets none and ends.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(config.gameDirectory, loaded.gameDirectory);
    EXPECT_EQ(config.asciiBulletinPath, loaded.asciiBulletinPath);
    EXPECT_EQ(config.ansiBulletinPath, loaded.ansiBulletinPath);
}

TEST_F(ConfigureForm, ShiftTabOnDirectoryCompletesAtOnce) {
    // Typing replaces what is there: the two characters take the place of C: and the rest of the
    // directory stays. The Y is never asked for.
    std::vector<ScreenBuffer> seen = Run(Typed("\\X") + std::vector<int>{KeyShiftTab, 'Y'});
    EXPECT_EQ(seen.size(), 3u);  // no key asked for after Shift+Tab
    EXPECT_EQ(config.gameDirectory, Blanks55("\\X\\DOORS\\DREVIK\\"));
    EXPECT_EQ(config.asciiBulletinPath, "C:\\BBS\\DREVIK.ASC");
}

TEST_F(ConfigureForm, EditingOnlyAsciiPathStoresItAlone) {
    config.gameDirectory = std::string(55, 'D') + "\\";  // longer than the field
    std::vector<int> keys =
        std::vector<int>{KeyEnter, KeyCtrlU} + Typed("d:\\bull.txt") + std::vector<int>{KeyEnter, KeyEnter};
    Run(keys);
    EXPECT_EQ(config.gameDirectory, std::string(55, 'D') + "\\");
    EXPECT_EQ(config.asciiBulletinPath, Blanks55("D:\\BULL.TXT"));
    EXPECT_EQ(config.ansiBulletinPath, "C:\\BBS\\DREVIK.ANS");
}

TEST_F(ConfigureForm, FilledFieldPassesOnAndFilledLastFieldCompletes) {
    config = {};
    std::string full(55, 'P');
    // The 55th character moves on to the second field without an Enter, which is why screen 55
    // already has the cursor there. Ctrl+End leaves that field unedited for the last one, and the
    // 55th character typed there ends the form: 55 + 1 + 55 = 111 waits, with none after it.
    std::vector<ScreenBuffer> seen = Run(Typed(full) + std::vector<int>{KeyCtrlEnd} + Typed(full));
    ASSERT_EQ(seen.size(), 111u);
    EXPECT_EQ(seen[55].cursor.row, kFieldRow + 1);
    EXPECT_EQ(seen[55].cursor.col, kFieldCol);
    EXPECT_TRUE(AllAttr(seen[55], kFieldRow + 1, kFieldCol, 55, 0x1F));
    EXPECT_EQ(config.gameDirectory, full);
    EXPECT_EQ(config.asciiBulletinPath, "");
    EXPECT_EQ(config.ansiBulletinPath, full);
}

TEST_F(ConfigureForm, InsertModeShowsABlockCursorUntilTheFieldIsLeft) {
    // Each screen shows the cursor as the keys before it left it: Ins turns the block on, X keeps
    // it, the second Ins turns it off and the third on again, and Enter drops insert mode with the
    // field.
    std::vector<ScreenBuffer> seen = Run({KeyIns, 'X', KeyIns, KeyIns, KeyEnter, KeyEsc});
    ASSERT_EQ(seen.size(), 6u);
    const CursorShape expected[] = {CursorShape::Usual, CursorShape::Block, CursorShape::Block,
                                    CursorShape::Usual, CursorShape::Block, CursorShape::Usual};
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].cursorShape, expected[i]) << "wait " << i;
    EXPECT_EQ(Screen().cursorShape, CursorShape::Usual) << "the form ended in insert mode";
}

TEST_F(ConfigureForm, CtrlYBlanksOnwardAndCtrlRGivesBackCurrentField) {
    // Ctrl+Y blanks the current field and those after it, while Ctrl+R brings back the current one
    // alone. The directory is then stored as it was, without padding, and the two paths as 55
    // blanks.
    Run({KeyCtrlY, KeyCtrlR, KeyEnter, KeyEnter, KeyEnter});
    EXPECT_EQ(config.gameDirectory, "C:\\DOORS\\DREVIK\\");
    EXPECT_EQ(config.asciiBulletinPath, std::string(55, ' '));
    EXPECT_EQ(config.ansiBulletinPath, std::string(55, ' '));
}

// Through the configuration file: a first run creates it, and Esc rewrites it as loaded.
TEST(ConfigureFormFile, SavesRecordHoweverTheFormEnded) {
    ScratchDir dir;
    {
        // The scripted screen lasts only for this block, so the second run below has no keys to
        // read.
        FakeScreen screen;
        screen.log.answers = {'e', ':', KeyCtrlEnter};
        EXPECT_EQ(RunConfigureMode(dir / "dvbullet"), 0);
        // The mode has to close its windows itself before it returns.
        EXPECT_EQ(WinOpenCount(), 0);
    }
    // The directory as typed, padded to 55 characters, and zeros after it up to 200 bytes.
    std::string expected = Blanks55("E:") + std::string(5, '\0') + std::string(140, '\0');
    EXPECT_EQ(ReadFile(dir / "DVBULLET.CFG"), expected);

    // No keyboard: the form ends at once as with Esc.
    EXPECT_EQ(RunConfigureMode(dir / "dvbullet"), 0);
    // The bytes differ from those of the first run although no key was typed: the padding is gone
    // and the directory has gained a closing backslash. With 3 characters and 197 zeros the length
    // is still 200.
    EXPECT_EQ(ReadFile(dir / "DVBULLET.CFG"), std::string("E:\\") + std::string(197, '\0'));
}

int heldOpens = 0;
int HeldByAnotherProgram(DosOperation operation, const std::string&) {
    if (operation != DosOperation::Open || heldOpens == 0) return 0;
    --heldOpens;
    return ETXTBSY;
}

// A configuration another program holds past the wait for it ends the run
// with the reason, and stays as it was: it is never made again.
TEST(ConfigureFormFile, AHeldConfigurationEndsTheRunAndIsKept) {
    ScratchDir dir;
    const std::string stored = std::string("C:\\GAME\\") + std::string(192, '\0') + "extra";
    WriteFile(dir / "DVBULLET.CFG", stored);
    FakeScreen screen;
    heldOpens = 1;
    SetDosFaultInjector(HeldByAnotherProgram);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunConfigureMode(dir / "dvbullet"), kExitConfigFile);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "dvbullet: " + dir / "DVBULLET.CFG" +
                  ": File in use by another program. (another program holds it open)\n");
    SetDosFaultInjector(nullptr);
    EXPECT_EQ(ReadFile(dir / "DVBULLET.CFG"), stored);
}

}  // namespace
