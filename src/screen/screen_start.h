#pragma once
// Start-up of the screen layer: the terminal taken, or none, and the
// screen sized to it.
#include <string>

#include "host/exit_codes.h"
#include "screen/critical_error.h"

namespace dvbullet {

// The tallest window the run may open, and what opens it ("the help"), so
// that TcxlInit refuses a terminal too short for it; by default the
// critical-error prompt's 5 rows. A constant text, so that the one made
// before main allocates nothing: with too little memory for that, the C++
// runtime would end the program with a signal before it can say so.
struct RowsNeeded {
    int rows = kCriticalPromptWindow.rows;
    const char* neededBy = "the critical-error prompt";
};

// Sets the screen up: on a terminal when standard input and output are both
// terminals and its type can place the cursor, otherwise in memory only (80
// by 25, no keyboard, no pauses). Ends the program with 255 or 254 when the
// screen cannot run: a terminal narrower than 80 columns or shorter than the
// rows needed gets the video mode's message and a line telling what it has
// and what is needed. Installs the end-of-program handling that gives the
// terminal back and the critical-error prompt.
void TcxlInit(const RowsNeeded& needed = {});

// True when a terminal shows the screen and a keyboard feeds the keys.
bool TerminalActive();

// Empty, unless standard input and output are a terminal whose type cannot
// show windows; then why, naming TERM. The screen then runs in memory.
std::string TerminalTypeProblem();

}  // namespace dvbullet
