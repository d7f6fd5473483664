#pragma once
// The one screen of the run, as the text-window kit keeps it: the cells,
// the stack of open windows, and the presenter that shows them.
#include <memory>
#include <vector>

#include "screen/presenter.h"
#include "screen/screen_buffer.h"

namespace dvbullet {

struct OpenWindow {
    int handle = 0;
    int top = 0, left = 0, bottom = 0, right = 0;  // outer corners on the screen
    int windowAttr = 0x07;
    int centring = 0;         // as WinOpenCentred's flags: 2 between top and bottom, 1 between the sides
    CursorPos cursor;         // inside the border, from 0
    std::vector<Cell> saved;  // what the window covers, row by row
    int innerRows() const { return bottom - top - 1; }
    int innerColumns() const { return right - left - 1; }
};

// Starts over with a blank screen of the presenter's size, no windows, and
// `presenter` showing it. TcxlInit starts it once; tests start their own.
void StartScreen(std::unique_ptr<Presenter> presenter);

ScreenBuffer& Screen();
Presenter& ScreenPresenter();

// Shows what changed since the last time. Every window operation calls it.
void PresentScreen();

// The open windows, oldest first; the newest is the active one.
std::vector<OpenWindow>& OpenWindows();
// The newest open window, or null when none is open.
OpenWindow* ActiveWindow();
// A handle for the next window opened.
int NewWindowHandle();
// Keeps where the cursor is, for when the last window has closed; called
// as the first window opens.
void RememberCursorBeforeWindows();
// Puts the screen's text cursor where the active window keeps it, or where
// it was before the first window opened.
void SyncScreenCursor();

// The cells from (top, left) to (bottom, right), row by row, and back.
std::vector<Cell> CopyCells(int top, int left, int bottom, int right);
void PasteCells(int top, int left, int bottom, int right, const std::vector<Cell>& cells);
// Where a window `span` + 1 cells long starts when centred on `extent` cells.
int CentredStart(int extent, int span);

// The terminal now has `rows` by `columns`: each centred window moves to
// where it would have opened at that size, with what it shows and what it
// covers; the others stay. The screen keeps room for every window, so that
// only what the terminal cannot show is cut off.
void FollowScreenSize(int rows, int columns);

}  // namespace dvbullet
