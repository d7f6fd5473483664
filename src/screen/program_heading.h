#pragma once
#include <string>

namespace dvbullet {

// The heading of the windows that carry the program's name and version:
// "Drevik Bulletin Generator v 1.20 (<mode>)" centred on row 0 in yellow, its
// version text printed once more over itself in blinking light red, and the
// author centred on row 1, in the active window.
void PrintProgramHeading(const std::string& mode);

// The same two lines as text, each ending in a line break, indented as a
// window `innerWidth` wide inside centres them.
std::string ProgramHeadingText(const std::string& mode, int innerWidth);

}  // namespace dvbullet
