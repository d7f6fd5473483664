#pragma once
// The curses library, as the terminal presenter uses it. A run without a
// terminal (a nightly job) never draws: loading and relocating the curses
// libraries cost such a run more than its own work, so where they are
// shared libraries they are loaded only when a terminal is taken. A static
// build has them linked in, and the table points at them.
#include <curses.h>

#include <string>

namespace dvbullet {

struct CursesLibrary {
    // The functions, by their own names.
    decltype(&::newterm) newterm;
    decltype(&::set_term) set_term;
    decltype(&::delscreen) delscreen;
    decltype(&::endwin) endwin;
    decltype(&::termname) termname;
    decltype(&::tigetstr) tigetstr;
    decltype(&::tiparm) tiparm;
    decltype(&::raw) raw;
    decltype(&::noecho) noecho;
    decltype(&::nonl) nonl;
    decltype(&::keypad) keypad;
    decltype(&::intrflush) intrflush;
    decltype(&::set_escdelay) set_escdelay;
    decltype(&::curs_set) curs_set;
    decltype(&::resizeterm) resizeterm;
    decltype(&::clearok) clearok;
    decltype(&::wmove) wmove;
    decltype(&::wrefresh) wrefresh;
    decltype(&::waddch) waddch;
    decltype(&::wadd_wch) wadd_wch;
    decltype(&::setcchar) setcchar;
    decltype(&::wattrset) wattrset;
    decltype(&::beep) beep;
    decltype(&::has_colors) has_colors;
    decltype(&::start_color) start_color;
    decltype(&::init_pair) init_pair;
    decltype(&::assume_default_colors) assume_default_colors;
    // The variables, by their addresses.
    WINDOW** stdscr;
    WINDOW** curscr;
    int* lines;
    int* cols;
    int* colors;
    int* colorPairs;
    chtype* acsMap;
};

// The library, loaded on the first call; null, with `problem` saying why,
// when it cannot be loaded.
const CursesLibrary* LoadCursesLibrary(std::string& problem);

}  // namespace dvbullet
