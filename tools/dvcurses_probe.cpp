// dvcurses_probe: the curses functions and variables that dvbullet loads
// when it takes a terminal, linked against the shared curses libraries as
// an ordinary program would be. dvbullet itself names no curses library
// (it loads one only when needed), so debian/rules asks dpkg-shlibdeps
// about this program for the package and version those functions need, and
// checks that the soname it links is the one dvbullet loads. Built for
// packaging only; it is not installed.
#include "screen/curses_library.h"

int main() {
    std::string problem;
    return dvbullet::LoadCursesLibrary(problem) ? 0 : 1;
}
