#pragma once
// The terminal presenter: shows the in-memory screen on a real terminal
// through curses and gives the terminal back at the end.
#include <memory>
#include <string>

#include "5_screen/keyboard.h"
#include "5_screen/screen_buffer.h"

// Result of trying to take the terminal.
enum class TerminalStart {
    NotATerminal,  // standard input or output is no terminal
    Undrivable,    // a terminal whose type cannot show windows
    Started,
    TooNarrow,  // fewer than kTerminalColumns columns
    TooShort,   // fewer rows than asked for
};

// The narrowest terminal the windows fit on.
constexpr int kTerminalColumns = 80;

// Takes the terminal when standard input and output both are one and its
// type can place the cursor. On Started, TooNarrow and TooShort, `rows` and
// `columns` hold its size; on the latter two the terminal has already been
// given back. A terminal of fewer than `rowsNeeded` rows is too short.
TerminalStart StartTerminal(int& rows, int& columns, int rowsNeeded);

// After Undrivable: why, naming TERM ("TERM=dumb cannot place the cursor").
const std::string& UndrivableTerminalReason();

// True between a successful StartTerminal and StopTerminal.
bool TerminalIsUp();

// Sends the cells that differ from what the terminal shows, and the cursor
// with its shape. After the terminal was resized (SIGWINCH) it sends the
// whole screen again, as much as fits; the screen keeps its size.
void PresentOnTerminal(const ScreenBuffer& screen);

// The bytes that give the cursor back the shape it had at the start: the
// terminal's usual cursor style, where it has cursor styles, and its normal
// cursor. Needs the terminal's description, which StartTerminal loads.
std::string CursorShapeRestoreSequence();

// Gives the terminal back as it was; harmless when it is not up. Safe to
// call more than once.
void StopTerminal();

// Keys read from the terminal's input.
std::unique_ptr<KeySource> MakeTerminalKeySource();

// Rings the terminal's bell.
void TerminalBeep();

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr int kEscapeDelayMilliseconds = 25;
