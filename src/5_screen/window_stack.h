#pragma once
// The stack of open windows, shared by the window operations.
#include <vector>

#include "5_screen/screen_buffer.h"

struct OpenWindow {
    int handle = 0;
    int top = 0, left = 0, bottom = 0, right = 0;  // outer corners on the screen
    int windowAttr = 0x07;
    CursorPos cursor;         // inside the border, from 0
    std::vector<Cell> saved;  // what the window covers, row by row
    int innerRows() const { return bottom - top - 1; }
    int innerColumns() const { return right - left - 1; }
};

// The newest open window, or null when none is open.
OpenWindow* ActiveWindow();

// Puts the screen's text cursor where the active window keeps it.
void SyncScreenCursor();

// Drops every open window without restoring anything (the screen was reset).
void ForgetAllWindows();
