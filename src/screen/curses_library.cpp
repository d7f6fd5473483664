/*
 * Fills one table of pointers to the curses functions and variables, so that callers work alike
 * whether the library is loaded while the program runs or linked in. DVBULLET_CURSES_LOADED
 * chooses between the two forms of Fill. LoadCursesLibrary runs the chosen one once and hands out
 * the table only when it is complete.
 */
#include "screen/curses_library.h"

#ifdef DVBULLET_CURSES_LOADED
#include <dlfcn.h>
#endif

namespace dvbullet {

namespace {

#ifdef DVBULLET_CURSES_LOADED

// The shared library of the curses package (libncursesw6); it brings its
// terminal-information library along, whose functions it finds too.
constexpr char kCursesLibrary[] = "libncursesw.so.6";

// For a variable such as LINES or stdscr, dlsym gives its address, not its value, so the table
// sees later changes. The linked form takes addresses for the same reason.
template <typename Pointer>
bool Find(void* library, const char* name, Pointer& pointer) {
    pointer = reinterpret_cast<Pointer>(dlsym(library, name));
    return pointer != nullptr;
}

bool Fill(CursesLibrary& c, std::string& problem) {
    // RTLD_NOW resolves the library's own references here, so a broken one fails now and not in
    // the middle of a screen. The handle is never closed, since the pointers in the table need the
    // library to stay loaded.
    void* library = dlopen(kCursesLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may give null, from which no std::string can be made; the library's name then
        // stands in.
        const char* reason = dlerror();
        problem = reason ? reason : kCursesLibrary;
        return false;
    }
    // One line for each: a name left out is found missing here, at once.
    // clang-format off
    const bool found =
        Find(library, "newterm", c.newterm) && Find(library, "set_term", c.set_term) &&
        Find(library, "delscreen", c.delscreen) && Find(library, "endwin", c.endwin) &&
        Find(library, "termname", c.termname) && Find(library, "tigetstr", c.tigetstr) &&
        Find(library, "tiparm", c.tiparm) && Find(library, "raw", c.raw) &&
        Find(library, "noecho", c.noecho) && Find(library, "nonl", c.nonl) &&
        Find(library, "keypad", c.keypad) && Find(library, "intrflush", c.intrflush) &&
        Find(library, "set_escdelay", c.set_escdelay) && Find(library, "curs_set", c.curs_set) &&
        Find(library, "resizeterm", c.resizeterm) && Find(library, "clearok", c.clearok) &&
        Find(library, "wmove", c.wmove) && Find(library, "wrefresh", c.wrefresh) &&
        Find(library, "waddch", c.waddch) && Find(library, "wadd_wch", c.wadd_wch) &&
        Find(library, "setcchar", c.setcchar) && Find(library, "wattrset", c.wattrset) &&
        Find(library, "beep", c.beep) &&
        Find(library, "has_colors", c.has_colors) && Find(library, "start_color", c.start_color) &&
        Find(library, "init_pair", c.init_pair) && Find(library, "assume_default_colors", c.assume_default_colors) &&
        Find(library, "stdscr", c.stdscr) && Find(library, "curscr", c.curscr) &&
        Find(library, "LINES", c.lines) && Find(library, "COLS", c.cols) &&
        Find(library, "COLORS", c.colors) && Find(library, "COLOR_PAIRS", c.colorPairs) &&
        Find(library, "acs_map", c.acsMap);
    // clang-format on
    if (!found) problem = std::string(kCursesLibrary) + " lacks a function the terminal needs";
    return found;
}

#else

bool Fill(CursesLibrary& c, std::string&) {
    // Values go in by position, so this list must follow the member order of CursesLibrary.
    // Swapping two of the same type, such as raw and noecho, would still compile.
    c = {::newterm,      ::set_term,  ::delscreen,
         ::endwin,       ::termname,  ::tigetstr,
         ::tiparm,       ::raw,       ::noecho,
         ::nonl,         ::keypad,    ::intrflush,
         ::set_escdelay, ::curs_set,  ::resizeterm,
         ::clearok,      ::wmove,     ::wrefresh,
         ::waddch,       ::wadd_wch,  ::setcchar,
         ::wattrset,     ::beep,      ::has_colors,
         ::start_color,  ::init_pair, ::assume_default_colors,
         &::stdscr,      &::curscr,   &::LINES,
         &::COLS,        &::COLORS,   &::COLOR_PAIRS,
         ::acs_map};
    return true;
}

#endif

}  // namespace

const CursesLibrary* LoadCursesLibrary(std::string& problem) {
    static CursesLibrary library{};
    static std::string loadProblem;
    // Runs on the first call only, after the two statics it writes to are made. A failure is kept
    // too: later calls give null and the same problem without trying again.
    static const bool loaded = Fill(library, loadProblem);
    problem = loadProblem;
    return loaded ? &library : nullptr;
}

}  // namespace dvbullet
