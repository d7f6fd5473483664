// Cells of the in-memory screen on a curses screen: PC attributes in the
// terminal's colours, code page 437 as Unicode glyphs or the terminal's own
// line-drawing set.
#include "screen/terminal_draw.h"

#include "host/cp437.h"
#include "screen/terminal_colours.h"

namespace dvbullet {

namespace {

// How the terminal shows colours: 16 foregrounds as colour numbers, or 8
// with bold for the bright ones, or none at all.
enum class ColourMode { None, Eight, Sixteen };
ColourMode colourMode = ColourMode::None;

// The terminal's own line-drawing set for what it has of code page 437. The
// ACS_ names stand for entries of the loaded library's table.
chtype AlternateCharacter(const CursesLibrary& curses, unsigned char byte) {
    const chtype* acs_map = curses.acsMap;  // what the ACS_ names read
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

}  // namespace

void SetUpColours(const CursesLibrary& curses) {
    colourMode = ColourMode::None;
    if (!curses.has_colors() || curses.start_color() == ERR) return;
    const int colours = *curses.colors, pairs = *curses.colorPairs;
    if (colours >= 16 && pairs >= 129) {
        colourMode = ColourMode::Sixteen;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                curses.init_pair(static_cast<short>(1 + bg * 16 + fg),
                                 static_cast<short>(AnsiColourOf(fg & 7) + (fg & 8)),
                                 static_cast<short>(AnsiColourOf(bg)));
    } else if (colours >= 8 && pairs >= 64) {
        // Pair 0 cannot be set like the others: it is the terminal's own
        // colours, which we take as white on black so that all 64 serve.
        colourMode = ColourMode::Eight;
        curses.assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (int pair = EightColourPair(fg, bg); pair != 0)
                    curses.init_pair(static_cast<short>(pair), static_cast<short>(AnsiColourOf(fg)),
                                     static_cast<short>(AnsiColourOf(bg)));
    }
}

namespace {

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

}  // namespace

void DrawCell(const CursesLibrary& curses, int row, int col, const Cell& cell, bool unicode) {
    Look look = LookOf(cell.attr);
    WINDOW* screen = *curses.stdscr;
    if (curses.wmove(screen, row, col) == ERR) return;
    if (unicode) {
        wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
        cchar_t wide;
        curses.setcchar(&wide, text, look.attributes, look.pair, nullptr);
        curses.wadd_wch(screen, &wide);
    } else {
        curses.waddch(screen, AlternateCharacter(curses, cell.ch) | look.attributes | COLOR_PAIR(look.pair));
    }
}

}  // namespace dvbullet
