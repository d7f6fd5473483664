// The terminal presenter: curses sets the terminal up, knows its size and
// colours and gives it back; the cells are drawn from the in-memory screen,
// only those that changed since the last time.
#include "screen/terminal.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/clock.h"
#include "host/end_handlers.h"
#include "host/terminal_descriptions.h"
#include "screen/curses_library.h"
#include "screen/key_decoder.h"
#include "screen/terminal_draw.h"
#include "screen/terminal_keys.h"

namespace dvbullet {

namespace {

// xterm's modifyOtherKeys: lets Ctrl+Enter and Ctrl+Backspace through.
constexpr std::string_view kModifyOtherKeysOn = "\x1b[>4;1m";
constexpr std::string_view kModifyOtherKeysOff = "\x1b[>4;0m";

// Cursor styles of the terminal's own cursor-style capability (Ss).
constexpr int kStyleUsual = 0;  // the terminal's configured cursor
constexpr int kStyleBlinkingBlock = 1;
// curs_set's visibilities, for terminals without a cursor style.
constexpr int kCursorNormal = 1, kCursorVeryVisible = 2;

const CursesLibrary* curses = nullptr;  // loaded when a terminal is taken
SCREEN* terminalScreen = nullptr;
bool terminalUp = false;
bool unicodeOutput = false;
// What the terminal shows now: sized by the first presentation, so that
// nothing is allocated before main.
ScreenBuffer shown{0, 0};
bool redrawAll = true;  // the terminal shows nothing we know of
CursorShape shownShape = CursorShape::Usual;
std::string undrivableReason;
std::string endBytes;  // EndSequence(), prepared while the terminal is taken

// Set by SIGWINCH, acted on by the next presentation.
volatile std::sig_atomic_t sizeChanged = 0;
struct sigaction previousSizeAction {};

void WriteToTerminal(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The terminal's erase character says what its Backspace sends.
void LearnBackspace() {
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) != 0) return;
    const unsigned char erase = settings.c_cc[VERASE];
    if (erase == 0x08 || erase == 0x7F) SetBackspaceByte(erase);
}

// A string capability of the terminal, or null when it has none.
const char* StringCapability(const char* name) {
    char* value = curses->tigetstr(name);
    // curses gives (char*)-1 for a capability that is not a string.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// A capability as bytes to write: curses' padding ("$<5>") left out, since
// nothing here waits for a slow terminal.
std::string WithoutPadding(const char* capability) {
    std::string bytes;
    for (const char* p = capability; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end) {
                p = end;
                continue;
            }
        }
        bytes += *p;
    }
    return bytes;
}

// The bytes that give the cursor back the shape it had at the start: the
// terminal's usual cursor style, where it has cursor styles, and its normal
// cursor.
std::string CursorShapeRestoreSequence() {
    std::string restore;
    if (const char* style = StringCapability("Ss")) restore += curses->tiparm(style, kStyleUsual);
    if (const char* normal = StringCapability("cnorm")) restore += normal;
    return restore;
}

bool HasCapability(const char* name) {
    const char* capability = StringCapability(name);
    return capability && *capability;
}

// What every end writes once curses has let go of the terminal, or has had
// no time to: on a terminal without a second screen to leave (linux, vt220)
// the screen cleared, as no window may stay under the shell's next lines;
// the cursor as it was at the start; keys as they were.
std::string EndSequence() {
    std::string bytes;
    if (!HasCapability("rmcup") && HasCapability("clear")) bytes += WithoutPadding(StringCapability("clear"));
    bytes += WithoutPadding(CursorShapeRestoreSequence().c_str());
    bytes += kModifyOtherKeysOff;
    return bytes;
}

// What gives the terminal back when a signal leaves no time for curses:
// attributes reset and the shell's screen back, then the end's own bytes.
std::string SignalRestoreSequence(const std::string& end) {
    std::string bytes;
    for (const char* name : {"sgr0", "rmcup"})
        if (const char* capability = StringCapability(name)) bytes += WithoutPadding(capability);
    return bytes + end;
}

void OnSizeChange(int) { sizeChanged = 1; }

void WatchSize() {
    sizeChanged = 0;
    struct sigaction action {};
    action.sa_handler = OnSizeChange;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &previousSizeAction);
}

void StopWatchingSize() { sigaction(SIGWINCH, &previousSizeAction, nullptr); }

// The terminal has a new size: curses learns it, and the whole picture is
// sent again at once. False while the size stays.
bool TakeSizeChange(int& rows, int& columns) {
    if (!terminalUp || !sizeChanged) return false;
    sizeChanged = 0;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        curses->resizeterm(size.ws_row, size.ws_col);
    curses->clearok(*curses->curscr, TRUE);
    redrawAll = true;
    rows = *curses->lines;
    columns = *curses->cols;
    return true;
}

// The line discipline turns the interrupt keys into signals while ISIG is
// on; the suspend key stays off, as a stopped run would hold its folders.
void LetInterruptKeysSignal(bool on) {
    termios settings{};
    if (!terminalUp || tcgetattr(STDIN_FILENO, &settings) != 0) return;
    if (on) {
        settings.c_lflag |= ISIG;
        settings.c_cc[VSUSP] = _POSIX_VDISABLE;
    } else {
        settings.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

void ShowCursorShape(CursorShape shape) {
    shownShape = shape;
    const bool block = shape == CursorShape::Block;
    if (const char* style = StringCapability("Ss")) {
        WriteToTerminal(curses->tiparm(style, block ? kStyleBlinkingBlock : kStyleUsual));
    } else {
        curses->curs_set(block ? kCursorVeryVisible : kCursorNormal);
    }
}

// Opens the curses screen on standard input and output; false, with the
// reason kept, when the terminal's type cannot show windows.
bool OpenCursesScreen() {
    std::string problem;
    curses = LoadCursesLibrary(problem);
    if (!curses) {
        undrivableReason = "the curses library cannot be loaded: " + problem;
        return false;
    }
    // The terminal library's own variable, named here when it fails.
    const char* type = std::getenv("TERM");
    KeepRootsOwnTerminalDescriptions(type ? type : "");
    terminalScreen = curses->newterm(type, stdout, stdin);
    if (!terminalScreen) {
        undrivableReason = type && *type ? "TERM=" + std::string(type) + " is not a known terminal type"
                                         : std::string("TERM is not set");
        return false;
    }
    curses->set_term(terminalScreen);
    if (StringCapability("cup")) return true;
    undrivableReason = "TERM=" + std::string(curses->termname()) + " cannot place the cursor";
    curses->endwin();
    curses->delscreen(terminalScreen);
    terminalScreen = nullptr;
    return false;
}

void SetUpModes() {
    WINDOW* screen = *curses->stdscr;
    curses->raw();
    curses->noecho();
    curses->nonl();
    curses->keypad(screen, FALSE);
    curses->intrflush(screen, FALSE);
    curses->set_escdelay(kEscapeDelayMilliseconds);
    SetUpColours(*curses);
    curses->curs_set(kCursorNormal);
    WriteToTerminal(kModifyOtherKeysOn);
}

TerminalStart StartTerminal(int& rows, int& columns, int rowsNeeded) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return TerminalStart::NotATerminal;
    termios shellSettings{};
    const bool settingsKnown = tcgetattr(STDIN_FILENO, &shellSettings) == 0;
    LearnBackspace();
    // Only the character encoding is taken from the locale: numbers in the
    // bulletins must not follow the sysop's national formats.
    std::setlocale(LC_CTYPE, "");
    unicodeOutput = LocaleIsUtf8();
    if (!OpenCursesScreen()) return TerminalStart::Undrivable;
    getmaxyx(*curses->stdscr, rows, columns);
    if (columns < kTerminalColumns || rows < rowsNeeded) {
        curses->endwin();
        return columns < kTerminalColumns ? TerminalStart::TooNarrow : TerminalStart::TooShort;
    }
    SetUpModes();
    WatchSize();
    endBytes = EndSequence();
    if (settingsKnown)
        SetTerminalRestore(STDOUT_FILENO, STDIN_FILENO, shellSettings, SignalRestoreSequence(endBytes));
    terminalUp = true;
    redrawAll = true;
    shownShape = CursorShape::Usual;
    return TerminalStart::Started;
}

void PresentOnTerminal(const ScreenBuffer& screen) {
    if (!terminalUp) return;
    if (shown.rows() != screen.rows() || shown.columns() != screen.columns()) {
        shown = ScreenBuffer(screen.rows(), screen.columns());
        redrawAll = true;
    }
    // A terminal made smaller than the screen shows what fits.
    const int rows = std::min(screen.rows(), *curses->lines),
              columns = std::min(screen.columns(), *curses->cols);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const Cell& cell = screen.at(row, col);
            if (!redrawAll && shown.at(row, col) == cell) continue;
            DrawCell(*curses, row, col, cell, unicodeOutput);
            shown.at(row, col) = cell;
        }
    }
    redrawAll = false;
    curses->wmove(*curses->stdscr, std::min(screen.cursor.row, rows - 1),
                  std::min(screen.cursor.col, columns - 1));
    curses->wrefresh(*curses->stdscr);
    if (screen.cursorShape != shownShape) ShowCursorShape(screen.cursorShape);
}

void StopTerminal() {
    if (!terminalUp) return;
    terminalUp = false;
    ClearTerminalRestore();
    StopWatchingSize();
    curses->wattrset(*curses->stdscr, A_NORMAL);
    curses->curs_set(kCursorNormal);
    curses->endwin();
    // The same bytes as a signal's end: the cursor as it was at the start,
    // even if curses thinks it already is.
    WriteToTerminal(endBytes);
}

// The screen shown on the terminal and the keys read from it.
class TerminalPresenter : public Presenter {
public:
    TerminalPresenter(int rows, int columns) : rows_(rows), columns_(columns), keys_(CurrentClock()) {}
    ~TerminalPresenter() override { StopTerminal(); }

    bool Shows() const override { return terminalUp; }
    int rows() const override { return rows_; }
    int columns() const override { return columns_; }
    void Present(const ScreenBuffer& screen) override { PresentOnTerminal(screen); }
    void FlushKeys() override { keys_.Flush(); }
    bool TakeNewSize(int& rows, int& columns) override { return TakeSizeChange(rows, columns); }
    // A resize interrupts the wait: the screen follows it at once.
    int ReadKey(long milliseconds) override {
        return keys_.Read(milliseconds, [this] { Repaint(); });
    }
    void Beep() override {
        if (terminalUp) curses->beep();
    }
    void Stop() override { StopTerminal(); }
    void LetInterruptKeysSignal(bool on) override { dvbullet::LetInterruptKeysSignal(on); }

private:
    int rows_;
    int columns_;
    TerminalKeys keys_;
};

}  // namespace

TerminalOpening OpenTerminal(int rowsNeeded) {
    TerminalOpening opening;
    opening.start = StartTerminal(opening.rows, opening.columns, rowsNeeded);
    if (opening.start == TerminalStart::Started)
        opening.presenter = std::make_unique<TerminalPresenter>(opening.rows, opening.columns);
    if (opening.start == TerminalStart::Undrivable) opening.problem = undrivableReason;
    return opening;
}

}  // namespace dvbullet
