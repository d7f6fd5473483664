// The console presenter, the terminal presenter's place on Windows: cells go
// straight into the console's screen buffer (the PC attribute byte is the
// console's own), only the rows that changed; keys come from its input
// events. What the console showed, its modes, its output code page and its
// cursor are kept at the start and given back at every end, also by the
// console handler when Ctrl+C, Ctrl+Break or closing the window ends the
// program.
//
// Bit 7 of an attribute, blink on the PC, is the background's intensity in
// the console's attributes: blinking text shows on a bright background, as
// DOS programs have always shown in a console window.
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/cp437.h"
#include "host/end_handlers.h"
#include "host/host_windows.h"
#include "screen/console_keys.h"
#include "screen/keyboard.h"
#include "screen/terminal.h"

namespace dvbullet {

namespace {

// The cursor of the form's insert mode fills the whole cell.
constexpr DWORD kBlockCursor = 100;
constexpr UINT kCodePage = 437;

// What is given back, as found at the start.
struct SavedConsole {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE;
    DWORD inputMode = 0;
    UINT outputCodePage = 0;
    CONSOLE_CURSOR_INFO cursor{};
    COORD cursorAt{};
    WORD attributes = 0;
    SMALL_RECT area{};             // the window as found: where the screen is drawn
    std::vector<CHAR_INFO> cells;  // what it showed
};

// Held while the screen is drawn and while the console is given back, which
// the console handler may do on its own thread.
CRITICAL_SECTION consoleLock;
bool consoleUp = false;
SavedConsole saved;
ScreenBuffer shown;
bool redrawAll = true;
CursorShape shownShape = CursorShape::Usual;
int visibleRows = 0, visibleColumns = 0;  // of the window now, from the area's corner
bool sizeChanged = false;                 // since the screen last took the size

class ConsoleLock {
public:
    ConsoleLock() { EnterCriticalSection(&consoleLock); }
    ~ConsoleLock() { LeaveCriticalSection(&consoleLock); }
    ConsoleLock(const ConsoleLock&) = delete;
    ConsoleLock& operator=(const ConsoleLock&) = delete;
};

COORD SizeOf(const SMALL_RECT& area) {
    return COORD{static_cast<SHORT>(area.Right - area.Left + 1),
                 static_cast<SHORT>(area.Bottom - area.Top + 1)};
}

// True when someone may see the console: it has a window, on a window
// station that shows one (not that of a task run while nobody is logged on).
bool SomeoneMaySee() {
    if (!GetConsoleWindow()) return false;
    USEROBJECTFLAGS flags{};
    DWORD needed = 0;
    if (!GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, &needed))
        return true;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

// Row `row` of the saved area, as ReadConsoleOutputW and WriteConsoleOutputW
// take it: a row at a time, since a large window at once is more than
// they take.
SMALL_RECT AreaRow(int row) {
    const auto top = static_cast<SHORT>(saved.area.Top + row);
    return SMALL_RECT{saved.area.Left, top, saved.area.Right, top};
}

bool SaveConsole(const CONSOLE_SCREEN_BUFFER_INFO& info) {
    saved.area = info.srWindow;
    saved.cursorAt = info.dwCursorPosition;
    saved.attributes = info.wAttributes;
    saved.outputCodePage = GetConsoleOutputCP();
    GetConsoleCursorInfo(saved.output, &saved.cursor);
    const COORD size = SizeOf(saved.area);
    saved.cells.assign(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y), CHAR_INFO{});
    for (int row = 0; row < size.Y; ++row) {
        SMALL_RECT area = AreaRow(row);
        CHAR_INFO* cells =
            saved.cells.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(size.X);
        if (!ReadConsoleOutputW(saved.output, cells, COORD{size.X, 1}, COORD{0, 0}, &area)) return false;
    }
    return true;
}

// Needs no memory and takes the lock: the console handler calls it too.
void GiveConsoleBack() {
    ConsoleLock lock;
    if (!consoleUp) return;
    consoleUp = false;
    ClearTerminalRestore();
    const COORD size = SizeOf(saved.area);
    for (int row = 0; row < size.Y; ++row) {
        SMALL_RECT area = AreaRow(row);
        const CHAR_INFO* cells =
            saved.cells.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(size.X);
        WriteConsoleOutputW(saved.output, cells, COORD{size.X, 1}, COORD{0, 0}, &area);
    }
    SetConsoleTextAttribute(saved.output, saved.attributes);
    SetConsoleCursorInfo(saved.output, &saved.cursor);
    SetConsoleCursorPosition(saved.output, saved.cursorAt);
    SetConsoleMode(saved.input, saved.inputMode);
    SetConsoleOutputCP(saved.outputCodePage);
}

// The window's size now, from the corner where the screen is drawn.
void MeasureWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(saved.output, &info)) return;
    visibleRows = info.srWindow.Bottom - saved.area.Top + 1;
    visibleColumns = info.srWindow.Right - saved.area.Left + 1;
}

void ShowCursorShape(CursorShape shape) {
    shownShape = shape;
    CONSOLE_CURSOR_INFO cursor = saved.cursor;
    cursor.bVisible = TRUE;
    if (shape == CursorShape::Block) cursor.dwSize = kBlockCursor;
    SetConsoleCursorInfo(saved.output, &cursor);
}

void DrawRow(const ScreenBuffer& screen, int row, int columns) {
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(columns));
    for (int col = 0; col < columns; ++col) {
        const Cell& cell = screen.at(row, col);
        cells[static_cast<std::size_t>(col)].Char.UnicodeChar = static_cast<WCHAR>(Cp437ToUnicode(cell.ch));
        cells[static_cast<std::size_t>(col)].Attributes = cell.attr;
    }
    const auto top = static_cast<SHORT>(saved.area.Top + row);
    SMALL_RECT area{saved.area.Left, top, static_cast<SHORT>(saved.area.Left + columns - 1), top};
    WriteConsoleOutputW(saved.output, cells.data(), COORD{static_cast<SHORT>(columns), 1}, COORD{0, 0},
                        &area);
}

bool RowChanged(const ScreenBuffer& screen, int row) {
    for (int col = 0; col < screen.columns(); ++col)
        if (!(shown.at(row, col) == screen.at(row, col))) return true;
    return false;
}

void PresentOnConsole(const ScreenBuffer& screen) {
    ConsoleLock lock;
    if (!consoleUp) return;
    if (shown.rows() != screen.rows() || shown.columns() != screen.columns()) {
        shown = ScreenBuffer(screen.rows(), screen.columns());
        redrawAll = true;
    }
    // A window made smaller than the screen shows what fits.
    const int rows = std::min(screen.rows(), visibleRows),
              columns = std::min(screen.columns(), visibleColumns);
    if (rows <= 0 || columns <= 0) return;
    for (int row = 0; row < rows; ++row)
        if (redrawAll || RowChanged(screen, row)) DrawRow(screen, row, columns);
    shown = screen;
    redrawAll = false;
    const COORD cursor{static_cast<SHORT>(saved.area.Left + std::min(screen.cursor.col, columns - 1)),
                       static_cast<SHORT>(saved.area.Top + std::min(screen.cursor.row, rows - 1))};
    SetConsoleCursorPosition(saved.output, cursor);
    if (screen.cursorShape != shownShape) ShowCursorShape(screen.cursorShape);
}

TerminalStart StartConsole(int& rows, int& columns, int rowsNeeded, std::string& problem) {
    saved.input = GetStdHandle(STD_INPUT_HANDLE);
    saved.output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD outputMode = 0;
    if (!GetConsoleMode(saved.input, &saved.inputMode) || !GetConsoleMode(saved.output, &outputMode))
        return TerminalStart::NotATerminal;
    if (!SomeoneMaySee()) return TerminalStart::NotATerminal;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(saved.output, &info)) {
        problem = "the console's screen buffer cannot be read";
        return TerminalStart::Undrivable;
    }
    const COORD size = SizeOf(info.srWindow);
    rows = size.Y;
    columns = size.X;
    if (columns < kTerminalColumns) return TerminalStart::TooNarrow;
    if (rows < rowsNeeded) return TerminalStart::TooShort;
    if (!SaveConsole(info)) {
        problem = "the console's screen buffer cannot be read";
        return TerminalStart::Undrivable;
    }
    // Keys as they are pressed: no line editing, no echo, no selecting with
    // the mouse (which would stop the program's drawing); size changes told.
    SetConsoleMode(saved.input, ENABLE_EXTENDED_FLAGS | ENABLE_WINDOW_INPUT);
    // Wine's console on a terminal leaves that terminal echoing, its keys
    // unread, until the program first waits for input: a key typed before
    // then would show in a corner and outlive every flush. One wait that
    // does not wait takes the terminal over from the start.
    WaitForSingleObject(saved.input, 0);
    // Raster fonts show the glyphs of the output code page.
    SetConsoleOutputCP(kCodePage);
    static const bool lockMade = [] {
        InitializeCriticalSection(&consoleLock);
        return true;
    }();
    (void)lockMade;
    consoleUp = true;
    redrawAll = true;
    shownShape = CursorShape::Usual;
    visibleRows = rows;
    visibleColumns = columns;
    ShowCursorShape(CursorShape::Usual);
    SetConsoleRestore(GiveConsoleBack);
    return TerminalStart::Started;
}

// The console's input events as keys; a size change runs `onResize`.
class ConsoleKeys {
public:
    ConsoleKeys(Clock& clock, std::function<void()> onResize)
        : clock_(clock), onResize_(std::move(onResize)) {}

    void Flush() {
        // What has just been typed is taken in first (see StartConsole).
        WaitForSingleObject(saved.input, 0);
        FlushConsoleInputBuffer(saved.input);
        keys_.clear();
    }

    int Read(long milliseconds) {
        const Clock::TimePoint deadline =
            clock_.Now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
        while (keys_.empty()) {
            const DWORD timeout =
                milliseconds < 0 ? INFINITE : static_cast<DWORD>(MillisecondsUntil(clock_, deadline));
            const DWORD ready = WaitForSingleObject(saved.input, timeout);
            // The console gone away: no keyboard from now on.
            if (ready == WAIT_OBJECT_0 && !TakeEvents()) return KeyNone;
            if (ready != WAIT_OBJECT_0 && ready != WAIT_TIMEOUT) return KeyNone;
            if (ready == WAIT_TIMEOUT && clock_.Now() >= deadline) return KeyNone;
        }
        const int key = keys_.front();
        keys_.pop_front();
        return key;
    }

private:
    bool TakeEvents() {
        INPUT_RECORD records[64];
        DWORD count = 0;
        if (!ReadConsoleInputW(saved.input, records, 64, &count)) return false;
        for (DWORD i = 0; i < count; ++i) {
            const INPUT_RECORD& record = records[i];
            if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) FollowSizeChange();
            if (record.EventType != KEY_EVENT) continue;
            const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
            const ConsoleKeyEvent event{key.bKeyDown != FALSE, key.wVirtualKeyCode, key.dwControlKeyState,
                                        static_cast<char32_t>(key.uChar.UnicodeChar), key.wRepeatCount};
            for (int code : KeysOfConsoleEvent(event)) keys_.push_back(code);
        }
        return true;
    }

    // The whole picture is sent again at once, laid out for the new size.
    void FollowSizeChange() {
        {
            ConsoleLock lock;
            MeasureWindow();
            redrawAll = true;
            sizeChanged = true;
        }
        onResize_();
    }

    Clock& clock_;
    std::function<void()> onResize_;
    std::deque<int> keys_;
};

// The size the screen takes after a change: what the window shows, but no
// more than the area kept at the start, the one that is given back.
bool TakeConsoleSize(int& rows, int& columns) {
    ConsoleLock lock;
    if (!consoleUp || !sizeChanged) return false;
    sizeChanged = false;
    const COORD area = SizeOf(saved.area);
    rows = std::min<int>(visibleRows, area.Y);
    columns = std::min<int>(visibleColumns, area.X);
    return rows > 0 && columns > 0;
}

class ConsolePresenter : public Presenter {
public:
    ConsolePresenter(int rows, int columns)
        : rows_(rows), columns_(columns), keys_(CurrentClock(), [this] { Repaint(); }) {}
    ~ConsolePresenter() override { GiveConsoleBack(); }

    bool Shows() const override { return consoleUp; }
    int rows() const override { return rows_; }
    int columns() const override { return columns_; }
    void Present(const ScreenBuffer& screen) override { PresentOnConsole(screen); }
    bool TakeNewSize(int& rows, int& columns) override { return TakeConsoleSize(rows, columns); }
    void FlushKeys() override {
        if (consoleUp) keys_.Flush();
    }
    int ReadKey(long milliseconds) override { return consoleUp ? keys_.Read(milliseconds) : KeyNone; }
    void Beep() override {
        DWORD written = 0;
        if (consoleUp) WriteConsoleW(saved.output, L"\a", 1, &written, nullptr);
    }
    void Stop() override { GiveConsoleBack(); }

private:
    int rows_;
    int columns_;
    ConsoleKeys keys_;
};

}  // namespace

TerminalOpening OpenTerminal(int rowsNeeded) {
    TerminalOpening opening;
    opening.start = StartConsole(opening.rows, opening.columns, rowsNeeded, opening.problem);
    if (opening.start == TerminalStart::Started)
        opening.presenter = std::make_unique<ConsolePresenter>(opening.rows, opening.columns);
    return opening;
}

}  // namespace dvbullet
