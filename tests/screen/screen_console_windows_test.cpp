// The console presenter on Windows: its keys by their key events, and, where
// the test runs on a console (under wine: on a terminal, as scripts/windows
// runs the suite), its cells, cursor and keys on the console itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "screen/console_keys.h"
#include "screen/keyboard.h"
#include "screen/terminal.h"

using namespace dvbullet;

namespace {

// The first test feeds key events straight to KeysOfConsoleEvent and needs no console. The others
// run on a real one through the OnTheConsole fixture: SetUp puts the console in a known state and
// then opens the presenter, the body presents a ScreenBuffer or types key records, and TearDown
// stops the presenter before it gives the handles back. What reached the console is read back with
// the Win32 calls, not asked of the presenter. These tests share the one console, so each depends
// on the state that SetUp leaves.
constexpr unsigned long kCtrl = LEFT_CTRL_PRESSED;
constexpr unsigned long kShift = SHIFT_PRESSED;
constexpr unsigned long kAlt = LEFT_ALT_PRESSED;

// One event and the keys it must give, in order. An empty list means the event gives no key, and a
// repeat count of 3 gives the same key three times.
struct KeyCase {
    ConsoleKeyEvent event;
    std::vector<int> keys;
};

TEST(ConsoleKeys, KeyEventsGiveTheFormsKeys) {
    // The event's values are key down, virtual key, control state, character and repeat count. The
    // same virtual key comes with different states on purpose: Home alone is KeyHome, with Ctrl it
    // is KeyCtrlHome, while Up with Ctrl has no key of its own and gives KeyOther.
    const KeyCase cases[] = {
        {{true, VK_RETURN, 0, U'\r', 1}, {KeyEnter}},
        {{true, VK_RETURN, kCtrl, U'\n', 1}, {KeyCtrlEnter}},
        {{true, VK_TAB, 0, U'\t', 1}, {KeyTab}},
        {{true, VK_TAB, kShift, U'\t', 1}, {KeyShiftTab}},
        {{true, VK_BACK, 0, 0x08, 1}, {KeyBackspace}},
        {{true, VK_BACK, RIGHT_CTRL_PRESSED, 0x7F, 1}, {KeyCtrlBackspace}},
        {{true, VK_ESCAPE, 0, 0, 1}, {KeyEsc}},
        {{true, VK_HOME, 0, 0, 1}, {KeyHome}},
        {{true, VK_HOME, kCtrl, 0, 1}, {KeyCtrlHome}},
        {{true, VK_END, kCtrl, 0, 1}, {KeyCtrlEnd}},
        {{true, VK_LEFT, kCtrl, 0, 1}, {KeyCtrlLeft}},
        {{true, VK_RIGHT, 0, 0, 1}, {KeyRight}},
        {{true, VK_UP, kCtrl, 0, 1}, {KeyOther}},
        {{true, VK_INSERT, 0, 0, 1}, {KeyIns}},
        {{true, VK_DELETE, 0, 0, 1}, {KeyDel}},
        {{true, VK_F1, 0, 0, 1}, {KeyOther}},
        {{true, 'C', 0, U'c', 1}, {'c'}},
        {{true, 'C', kShift, U'C', 3}, {'C', 'C', 'C'}},
        {{true, 'R', kCtrl, 0x12, 1}, {KeyCtrlR}},
        {{true, 'H', kCtrl, 0x08, 1}, {KeyCtrlBackspace}},  // as a terminal sends it
        {{true, 'J', kCtrl, 0x0A, 1}, {KeyCtrlEnter}},
        {{true, 'X', kAlt, U'x', 1}, {KeyOther}},                         // no Alt keys in a form
        {{true, VK_OEM_4, kCtrl | RIGHT_ALT_PRESSED, U'\\', 1}, {'\\'}},  // AltGr types
        {{true, 'E', 0, U'\u00E9', 1}, {0x82}},                           // code page 437's e acute
        {{true, 'E', 0, U'\u20AC', 1}, {KeyOther}},                       // not in code page 437
        {{false, 'C', 0, U'c', 1}, {}},                                   // let go
        {{true, VK_SHIFT, kShift, 0, 1}, {}},
        {{true, VK_CONTROL, kCtrl, 0, 1}, {}},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(KeysOfConsoleEvent(c.event), c.keys)
            << "vk " << c.event.virtualKey << " state " << c.event.controlState << " char "
            << static_cast<unsigned>(c.event.character);
}

// The console of the test as the program's standard input and output, in a
// known state to be given back: text on the top row, the cursor, its size,
// the modes and the output code page.
class OnTheConsole : public testing::Test {
protected:
    // CONIN$ and CONOUT$ name the console itself, so the tests reach it even when standard input
    // or output is redirected to a file or pipe.
    void SetUp() override {
        input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
        output_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
        // A skip here returns from SetUp and the test body doesn't run, but TearDown still does,
        // with no presenter opened.
        if (input_ == INVALID_HANDLE_VALUE || output_ == INVALID_HANDLE_VALUE)
            GTEST_SKIP() << "no console here (under wine, run on a terminal: scripts/windows does)";
        // Kept before the next two calls replace them, as TearDown has to put them back.
        stdInput_ = GetStdHandle(STD_INPUT_HANDLE);
        stdOutput_ = GetStdHandle(STD_OUTPUT_HANDLE);
        SetStdHandle(STD_INPUT_HANDLE, input_);
        SetStdHandle(STD_OUTPUT_HANDLE, output_);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ASSERT_TRUE(GetConsoleScreenBufferInfo(output_, &info));
        // Positions count from the window's corner, not the buffer's, because a console with
        // scrollback may show a part far down its buffer.
        corner_ = COORD{info.srWindow.Left, info.srWindow.Top};
        DWORD written = 0;
        WriteConsoleOutputCharacterW(output_, L"shell before", 12, corner_, &written);
        SetConsoleCursorPosition(output_, At(2, 3));
        // A quarter-height cursor, unlike the full block of the insert mode, so a test can tell
        // whether Stop gave the old size back.
        const CONSOLE_CURSOR_INFO cursor{25, TRUE};
        SetConsoleCursorInfo(output_, &cursor);
        SetConsoleMode(input_, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
        // Differs from the 437 that the presenter sets, so both the change and the return to 850
        // can be seen.
        SetConsoleOutputCP(850);
        // Keys left over from before the test would otherwise be the first that ReadKey returns.
        FlushConsoleInputBuffer(input_);
        // Comes last: what the presenter must restore at its end is the state found at this
        // moment, so all the settings above have to be made already.
        opening_ = OpenTerminal(9);
        ASSERT_EQ(opening_.start, TerminalStart::Started) << opening_.problem;
    }

    // Stop runs here even after a test that called it itself, so it has to bear a second call. The
    // standard handles go back before the console handles are closed, or the process would be left
    // with closed ones.
    void TearDown() override {
        if (opening_.presenter) opening_.presenter->Stop();
        if (input_ == INVALID_HANDLE_VALUE || output_ == INVALID_HANDLE_VALUE) return;
        SetStdHandle(STD_INPUT_HANDLE, stdInput_);
        SetStdHandle(STD_OUTPUT_HANDLE, stdOutput_);
        CloseHandle(input_);
        CloseHandle(output_);
    }

    // Takes row then column, while COORD holds X first. With the window's corner at X 0, Y 100,
    // At(2, 3) gives X 3, Y 102.
    COORD At(int row, int col) const {
        return COORD{static_cast<SHORT>(corner_.X + col), static_cast<SHORT>(corner_.Y + row)};
    }

    // SMALL_RECT includes its right and bottom edges, so the same position given twice is an area
    // of one cell.
    CHAR_INFO CellAt(int row, int col) const {
        CHAR_INFO cell{};
        SMALL_RECT area{At(row, col).X, At(row, col).Y, At(row, col).X, At(row, col).Y};
        ReadConsoleOutputW(output_, &cell, COORD{1, 1}, COORD{0, 0}, &area);
        return cell;
    }

    // Reads characters without their colours. A length that passes the end of the row would run on
    // into the next one.
    std::wstring TextAt(int row, int col, int length) const {
        std::wstring text(static_cast<std::size_t>(length), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(output_, text.data(), static_cast<DWORD>(length), At(row, col), &read);
        return text;
    }

    // Adds the records to the end of the console's input buffer in one call, so ReadKey meets them
    // in the order given.
    void Type(const std::vector<KEY_EVENT_RECORD>& keys) {
        std::vector<INPUT_RECORD> records;
        for (const KEY_EVENT_RECORD& key : keys) {
            INPUT_RECORD record{};
            record.EventType = KEY_EVENT;
            record.Event.KeyEvent = key;
            records.push_back(record);
        }
        DWORD written = 0;
        WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written);
    }

    // Valid just after a SetUp that got through: the skip and the assertions there keep a test
    // body from running without a presenter.
    Presenter& presenter() const { return *opening_.presenter; }

    // The value CreateFileW returns on failure, and the one TearDown checks before it touches the
    // handles.
    HANDLE input_ = INVALID_HANDLE_VALUE, output_ = INVALID_HANDLE_VALUE;
    HANDLE stdInput_ = nullptr, stdOutput_ = nullptr;
    COORD corner_{};
    TerminalOpening opening_;
};

// A key press with a repeat count of 1. For a release, the caller clears bKeyDown in the result.
KEY_EVENT_RECORD Down(WORD virtualKey, DWORD state, wchar_t character) {
    KEY_EVENT_RECORD key{};
    key.bKeyDown = TRUE;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = virtualKey;
    key.dwControlKeyState = state;
    key.uChar.UnicodeChar = character;
    return key;
}

TEST_F(OnTheConsole, CellsGoInAsGlyphsAndPcAttributesAndEveryEndGivesTheConsoleBack) {
    // Sized from the presenter, since the console's size depends on where the test runs.
    ScreenBuffer screen(presenter().rows(), presenter().columns());
    const unsigned char bytes[] = {0xDA, 0xC4, 0xBF, 0x01, 0xB1, 0xDB, 0x82, 'A', 0x00};
    const wchar_t glyphs[] = {L'\u250C', L'\u2500', L'\u2510', L'\u263A', L'\u2592',
                              L'\u2588', L'\u00E9', L'A',      L' '};
    const unsigned char attributes[] = {0x4F, 0x4E, 0x1E, 0x07, 0x8C, 0x70, 0x0A, 0x9F, 0x00};
    // Puts the nine cells on row 4, columns 10 to 18. The last is byte 0x00, which has to come out
    // as a space.
    for (int i = 0; i < 9; ++i) screen.at(4, 10 + i) = Cell{bytes[i], attributes[i]};
    screen.cursor = {6, 20};
    screen.cursorShape = CursorShape::Block;
    presenter().Present(screen);

    for (int i = 0; i < 9; ++i) {
        const CHAR_INFO cell = CellAt(4, 10 + i);
        // The high byte of the console's attribute word holds other flags than colours, so just
        // the low byte is compared.
        EXPECT_EQ(cell.Char.UnicodeChar, glyphs[i]) << i;
        // Bit 7 (blink on the PC) is the console's bright background.
        EXPECT_EQ(cell.Attributes & 0xFF, attributes[i]) << i;
    }
    EXPECT_EQ(TextAt(0, 0, 12), std::wstring(12, L' ')) << "the screen covers the shell's text";
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output_, &info);
    EXPECT_EQ(info.dwCursorPosition.X, At(6, 20).X);
    EXPECT_EQ(info.dwCursorPosition.Y, At(6, 20).Y);
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleCursorInfo(output_, &cursor);
    EXPECT_EQ(cursor.dwSize, 100u) << "the insert mode's block";
    EXPECT_EQ(GetConsoleOutputCP(), 437u);

    // From here on the checks are against what SetUp left: text, cursor place and size, code page
    // and input modes.
    presenter().Stop();
    EXPECT_EQ(TextAt(0, 0, 12), L"shell before");
    EXPECT_EQ(TextAt(4, 10, 9), std::wstring(9, L' '));
    GetConsoleScreenBufferInfo(output_, &info);
    EXPECT_EQ(info.dwCursorPosition.X, At(2, 3).X);
    EXPECT_EQ(info.dwCursorPosition.Y, At(2, 3).Y);
    GetConsoleCursorInfo(output_, &cursor);
    EXPECT_EQ(cursor.dwSize, 25u);
    EXPECT_EQ(GetConsoleOutputCP(), 850u);
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    // Masks out the three modes that SetUp turned on, as the console may report further mode bits
    // of its own.
    EXPECT_EQ(mode & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT),
              static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
}

TEST_F(OnTheConsole, OnlyTheRowsThatChangedAreWrittenAgain) {
    ScreenBuffer screen(presenter().rows(), presenter().columns());
    // The first Present gives the presenter the picture it compares the next one with.
    presenter().Present(screen);
    // Rows 3 and 5 changed behind the presenter's back: only row 5 changes
    // on the screen, so only row 5 is written again.
    DWORD written = 0;
    WriteConsoleOutputCharacterW(output_, L"ZZZZ", 4, At(3, 0), &written);
    WriteConsoleOutputCharacterW(output_, L"ZZZZ", 4, At(5, 0), &written);
    screen.at(5, 40) = Cell{'x', 0x07};
    presenter().Present(screen);
    // The letters survive because row 3 is the same in both buffers: the comparison is with the
    // last screen presented, not with the console's real contents.
    EXPECT_EQ(TextAt(3, 0, 4), L"ZZZZ");
    // The change was at column 40, yet the letters at column 0 are gone, so a changed row is
    // written whole.
    EXPECT_EQ(TextAt(5, 0, 4), L"    ");
    EXPECT_EQ(TextAt(5, 40, 1), L"x");
}

TEST_F(OnTheConsole, KeysTypedComeAsTheFormsKeysAndAFlushDropsThem) {
    KEY_EVENT_RECORD released = Down('C', 0, L'c');
    released.bKeyDown = FALSE;
    // Seven records but five keys: the press of Ctrl by itself and the release of C give none, and
    // ReadKey has to pass over them.
    Type({Down(VK_CONTROL, LEFT_CTRL_PRESSED, 0), Down(VK_RETURN, LEFT_CTRL_PRESSED, L'\n'),
          Down(VK_BACK, LEFT_CTRL_PRESSED, 0x7F), Down(VK_TAB, SHIFT_PRESSED, L'\t'),
          Down(VK_HOME, LEFT_CTRL_PRESSED, 0), Down('C', 0, L'c'), released});
    const int expected[] = {KeyCtrlEnter, KeyCtrlBackspace, KeyShiftTab, KeyCtrlHome, 'c'};
    for (int key : expected) EXPECT_EQ(presenter().ReadKey(2000), key);
    EXPECT_EQ(presenter().ReadKey(30), KeyNone) << "a time-out gives no key";

    // Without the flush the next ReadKey would return this x instead of timing out.
    Type({Down('X', 0, L'x')});
    presenter().FlushKeys();
    EXPECT_EQ(presenter().ReadKey(30), KeyNone);
}

}  // namespace
