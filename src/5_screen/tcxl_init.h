#pragma once
// Start-up and end of the screen layer.
#include <string>

// The exit code of a screen that cannot run.
constexpr int kExitScreenFailure = 255;

// Start-up option bits; TcxlInit reads them.
constexpr unsigned kOptionMouse = 0x01;
constexpr unsigned kOptionEnhancedKeyboard = 0x02;
constexpr unsigned kOptionExpandedMemory = 0x08;
constexpr unsigned kOptionNationalLanguage = 0x40;
constexpr unsigned kOptionRestoreCursor = 0x80;
extern unsigned tcxlOptions;  // all bits set until the entry clears some

// The tallest window the run may open, and what opens it ("the help"), so
// that TcxlInit refuses a terminal too short for it. Called before TcxlInit;
// without it the critical-error prompt's 5 rows are needed.
void SetRowsNeeded(int rows, const std::string& neededBy);

// Sets the screen up: on a terminal when standard input and output are both
// terminals and its type can place the cursor, otherwise in memory only (80
// by 25, no keyboard, no pauses). Ends the program with 255 or 254 when the
// screen cannot run: a terminal narrower than 80 columns or shorter than the
// rows needed gets the video mode's message and a line telling what it has
// and what is needed. Installs the end-of-program handling that gives the
// terminal back and the critical-error prompt.
void TcxlInit();

// True when a terminal shows the screen and a keyboard feeds the keys.
bool TerminalActive();

// Empty, unless standard input and output are a terminal whose type cannot
// show windows; then why, naming TERM. The screen then runs in memory.
std::string TerminalTypeProblem();

// Writes a line for standard error: at once without a terminal, held until
// the terminal has been given back otherwise.
void ScreenLogError(const std::string& line);
// Writes `text` to standard output the same way: held while the terminal is
// up, so it is still there once the terminal has been given back.
void ScreenWriteOutput(const std::string& text);

// Ends the program with `code` after giving the terminal back and flushing
// what was written (also what atexit handlers flush).
[[noreturn]] void ProgramExit(int code);
