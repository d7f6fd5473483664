// The terminal presenter: curses sets the terminal up, knows its size and
// colours and gives it back; the cells are drawn from the in-memory screen,
// only those that changed since the last time.
#include "screen/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string_view>

#include "screen/cp437.h"
#include "screen/key_decoder.h"
#include "screen/terminal_colours.h"

namespace {

// xterm's modifyOtherKeys: lets Ctrl+Enter and Ctrl+Backspace through.
constexpr std::string_view kModifyOtherKeysOn = "\x1b[>4;1m";
constexpr std::string_view kModifyOtherKeysOff = "\x1b[>4;0m";

// How the terminal shows colours: 16 foregrounds as colour numbers, or 8
// with bold for the bright ones, or none at all.
enum class ColourMode { None, Eight, Sixteen };
ColourMode colourMode = ColourMode::None;

SCREEN* terminalScreen = nullptr;
bool terminalUp = false;
bool unicodeOutput = false;
ScreenBuffer shown;     // what the terminal shows now
bool redrawAll = true;  // the terminal shows nothing we know of
int shownRows = 0, shownColumns = 0;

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

// The terminal's own line-drawing set for what it has of code page 437.
chtype AlternateCharacter(unsigned char byte) {
    // One row per line-drawing family reads as a table.
    // clang-format off
    switch (byte) {
        case 0xDA: case 0xD5: case 0xD6: case 0xC9: return ACS_ULCORNER;
        case 0xBF: case 0xB8: case 0xB7: case 0xBB: return ACS_URCORNER;
        case 0xC0: case 0xD4: case 0xD3: case 0xC8: return ACS_LLCORNER;
        case 0xD9: case 0xBE: case 0xBD: case 0xBC: return ACS_LRCORNER;
        case 0xC4: case 0xCD: return ACS_HLINE;
        case 0xB3: case 0xBA: return ACS_VLINE;
        case 0xC3: case 0xC6: case 0xC7: case 0xCC: return ACS_LTEE;
        case 0xB4: case 0xB5: case 0xB6: case 0xB9: return ACS_RTEE;
        case 0xC2: case 0xD1: case 0xD2: case 0xCB: return ACS_TTEE;
        case 0xC1: case 0xCF: case 0xD0: case 0xCA: return ACS_BTEE;
        case 0xC5: case 0xD8: case 0xD7: case 0xCE: return ACS_PLUS;
        case 0xB0: case 0xB1: case 0xB2: return ACS_CKBOARD;
        case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: case 0xFE: return ACS_BLOCK;
        case 0xF9: case 0xFA: case 0x07: return ACS_BULLET;
        case 0xF8: return ACS_DEGREE;
        case 0xF1: return ACS_PLMINUS;
        case 0xF2: return ACS_GEQUAL;
        case 0xF3: return ACS_LEQUAL;
        case 0xE3: return ACS_PI;
        case 0x9C: return ACS_STERLING;
        case 0x18: case 0x1E: return ACS_UARROW;
        case 0x19: case 0x1F: return ACS_DARROW;
        case 0x1A: case 0x10: return ACS_RARROW;
        case 0x1B: case 0x11: return ACS_LARROW;
        default: return static_cast<chtype>(static_cast<unsigned char>(Cp437AsciiLookAlike(byte)));
    }
    // clang-format on
}

// The terminal's erase character says what its Backspace sends.
void LearnBackspace() {
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) != 0) return;
    const unsigned char erase = settings.c_cc[VERASE];
    if (erase == 0x08 || erase == 0x7F) SetBackspaceByte(erase);
}

void SetUpColours() {
    colourMode = ColourMode::None;
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 129) {
        colourMode = ColourMode::Sixteen;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair(static_cast<short>(1 + bg * 16 + fg),
                          static_cast<short>(AnsiColourOf(fg & 7) + (fg & 8)),
                          static_cast<short>(AnsiColourOf(bg)));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        // Pair 0 cannot be set like the others: it is the terminal's own
        // colours, which we take as white on black so that all 64 serve.
        colourMode = ColourMode::Eight;
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (int pair = EightColourPair(fg, bg); pair != 0)
                    init_pair(static_cast<short>(pair), static_cast<short>(AnsiColourOf(fg)),
                              static_cast<short>(AnsiColourOf(bg)));
    }
}

struct Look {
    attr_t attributes = A_NORMAL;
    short pair = 0;
};

Look LookOf(std::uint8_t attr) {
    AttributeParts parts = SplitAttribute(attr);
    int pcForeground = attr & 0x0F, pcBackground = (attr >> 4) & 0x07;
    Look look;
    if (parts.blink) look.attributes |= A_BLINK;
    switch (colourMode) {
        case ColourMode::Sixteen: look.pair = static_cast<short>(1 + pcBackground * 16 + pcForeground); break;
        case ColourMode::Eight:
            look.pair = static_cast<short>(EightColourPair(pcForeground & 7, pcBackground));
            if (parts.bright) look.attributes |= A_BOLD;
            break;
        case ColourMode::None:
            if (parts.bright) look.attributes |= A_BOLD;
            if (pcBackground != 0) look.attributes |= A_REVERSE;
            break;
    }
    return look;
}

void DrawCell(int row, int col, const Cell& cell) {
    Look look = LookOf(cell.attr);
    if (unicodeOutput) {
        wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
        cchar_t wide;
        setcchar(&wide, text, look.attributes, look.pair, nullptr);
        mvadd_wch(row, col, &wide);
    } else {
        mvaddch(row, col, AlternateCharacter(cell.ch) | look.attributes | COLOR_PAIR(look.pair));
    }
}

// After a resize curses may have cleared; draw everything again.
void NoticeSizeChange() {
    int rows = 0, columns = 0;
    getmaxyx(stdscr, rows, columns);
    if (rows != shownRows || columns != shownColumns) {
        shownRows = rows;
        shownColumns = columns;
        redrawAll = true;
    }
}

// A string capability of the terminal, or null when it has none.
const char* StringCapability(const char* name) {
    char* value = tigetstr(name);
    // curses gives (char*)-1 for a capability that is not a string.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

}  // namespace

TerminalStart StartTerminal(int& rows, int& columns) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return TerminalStart::NotATerminal;
    LearnBackspace();
    // Only the character encoding is taken from the locale: numbers in the
    // bulletins must not follow the sysop's national formats.
    std::setlocale(LC_CTYPE, "");
    unicodeOutput = LocaleIsUtf8();
    terminalScreen = newterm(nullptr, stdout, stdin);
    if (!terminalScreen) return TerminalStart::NotATerminal;
    set_term(terminalScreen);
    if (!StringCapability("cup")) {
        // A terminal that cannot place the cursor (a dumb one) cannot show
        // windows: run as without a terminal.
        endwin();
        delscreen(terminalScreen);
        terminalScreen = nullptr;
        return TerminalStart::NotATerminal;
    }
    getmaxyx(stdscr, rows, columns);
    if (columns < 80) {
        endwin();
        return TerminalStart::TooNarrow;
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    set_escdelay(kEscapeDelayMilliseconds);
    SetUpColours();
    curs_set(1);
    WriteToTerminal(kModifyOtherKeysOn);
    terminalUp = true;
    redrawAll = true;
    shownRows = rows;
    shownColumns = columns;
    return TerminalStart::Started;
}

bool TerminalIsUp() { return terminalUp; }

void PresentOnTerminal(const ScreenBuffer& screen) {
    if (!terminalUp) return;
    NoticeSizeChange();
    if (shown.rows() != screen.rows() || shown.columns() != screen.columns()) {
        shown = ScreenBuffer(screen.rows(), screen.columns());
        redrawAll = true;
    }
    for (int row = 0; row < screen.rows(); ++row) {
        for (int col = 0; col < screen.columns(); ++col) {
            const Cell& cell = screen.at(row, col);
            if (!redrawAll && shown.at(row, col) == cell) continue;
            DrawCell(row, col, cell);
            shown.at(row, col) = cell;
        }
    }
    redrawAll = false;
    move(screen.cursor.row, screen.cursor.col);
    refresh();
}

void StopTerminal() {
    if (!terminalUp) return;
    terminalUp = false;
    attrset(A_NORMAL);
    curs_set(1);
    endwin();
    // The cursor in its normal shape, even if curses thinks it already is.
    if (const char* normalCursor = StringCapability("cnorm")) WriteToTerminal(normalCursor);
    WriteToTerminal(kModifyOtherKeysOff);
}

void TerminalBeep() {
    if (terminalUp) beep();
}
