#pragma once
// How the presenter puts cells on the curses screen.
#include "screen/curses_library.h"
#include "screen/screen_buffer.h"

namespace dvbullet {

// Chooses how colours are shown by what the terminal has (16 colours, 8
// with bold for the bright ones, or none: bold and reverse video) and sets
// its colour pairs up. Needs the curses screen set up.
void SetUpColours(const CursesLibrary& curses);

// Puts `cell` at (row, col) of the curses screen: its glyph as Unicode when
// `unicode`, else the terminal's line-drawing character or an ASCII look-alike.
void DrawCell(const CursesLibrary& curses, int row, int col, const Cell& cell, bool unicode);

}  // namespace dvbullet
