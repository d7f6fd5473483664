#pragma once
// The terminal presenter: shows the in-memory screen on a real terminal
// through curses and gives the terminal back at the end.
#include <memory>

#include "screen/keyboard.h"
#include "screen/screen_buffer.h"

// Result of trying to take the terminal.
enum class TerminalStart { NotATerminal, Started, TooNarrow };

// Takes the terminal when standard input and output both are one. On
// Started, `rows` and `columns` hold its size; on TooNarrow the terminal has
// already been given back.
TerminalStart StartTerminal(int& rows, int& columns);

// True between a successful StartTerminal and StopTerminal.
bool TerminalIsUp();

// Sends the cells that differ from what the terminal shows, and the cursor.
void PresentOnTerminal(const ScreenBuffer& screen);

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
