/*
 * Keeps the run's one screen: the cells, the stack of open windows and the presenter, all in a
 * single shared state. Window code changes the cells and calls PresentScreen, which first takes up
 * a changed terminal size and then hands the cells to the presenter. Each window holds the cells
 * it covers, so windows can be lifted off newest first and laid back oldest first;
 * FollowScreenSize relies on that order. StartScreen replaces everything but the handle counter.
 */
#include "screen/screen.h"

#include <algorithm>

#include "screen/no_terminal.h"

namespace dvbullet {

namespace {

struct ScreenState {
    ScreenBuffer cells;
    std::vector<OpenWindow> windows;
    CursorPos cursorBeforeWindows;
    int nextHandle = 1;
    // In memory until StartScreen puts another in its place, so ScreenPresenter() has something to
    // give even before start-up.
    std::unique_ptr<Presenter> presenter = MakeNoTerminal();
};

// Never destroyed: the exit handlers give the terminal back through it
// after static objects are gone.
ScreenState& State() {
    static ScreenState* const state = new ScreenState;
    return *state;
}

}  // namespace

void StartScreen(std::unique_ptr<Presenter> presenter) {
    ScreenState& state = State();
    if (!presenter) presenter = MakeNoTerminal();
    state.cells = ScreenBuffer(presenter->rows(), presenter->columns());
    state.windows.clear();
    state.cursorBeforeWindows = {};
    state.presenter = std::move(presenter);
    state.presenter->SetRepaint(PresentScreen);
}

ScreenBuffer& Screen() { return State().cells; }
Presenter& ScreenPresenter() { return *State().presenter; }

void PresentScreen() {
    ScreenState& state = State();
    int rows = 0, columns = 0;
    if (state.presenter->TakeNewSize(rows, columns)) FollowScreenSize(rows, columns);
    state.presenter->Present(state.cells);
}

std::vector<OpenWindow>& OpenWindows() { return State().windows; }

OpenWindow* ActiveWindow() {
    std::vector<OpenWindow>& windows = State().windows;
    return windows.empty() ? nullptr : &windows.back();
}

int NewWindowHandle() { return State().nextHandle++; }

void RememberCursorBeforeWindows() { State().cursorBeforeWindows = State().cells.cursor; }

void SyncScreenCursor() {
    ScreenState& state = State();
    if (const OpenWindow* w = ActiveWindow()) {
        // The + 1 steps over the border: a window with its top at 5 and its cursor on row 0 puts
        // the screen cursor on row 6.
        state.cells.cursor = {w->top + 1 + w->cursor.row, w->left + 1 + w->cursor.col};
    } else {
        state.cells.cursor = state.cursorBeforeWindows;
    }
}

std::vector<Cell> CopyCells(int top, int left, int bottom, int right) {
    std::vector<Cell> cells;
    const int count = (bottom - top + 1) * (right - left + 1);
    cells.reserve(static_cast<std::size_t>(count));
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) cells.push_back(Screen().at(row, col));
    return cells;
}

void PasteCells(int top, int left, int bottom, int right, const std::vector<Cell>& cells) {
    std::size_t i = 0;
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) Screen().at(row, col) = cells[i++];
}

// `span` is one less than the window's length: 5 rows have span 4, and on 25 rows they start at
// (25 - 4 - 1) / 2 = 10, leaving 10 rows above and 10 below.
int CentredStart(int extent, int span) { return (extent - span - 1) / 2; }

namespace {

// Each window's own picture, newest first, taken off the screen the way
// closing it would; the screen is left as it was before the first window.
std::vector<std::vector<Cell>> TakeWindowsOff(std::vector<OpenWindow>& windows) {
    std::vector<std::vector<Cell>> pictures(windows.size());
    // Newest first, since only the top window is sure to be uncovered; pasting its saved cells
    // then bares the one beneath for its own copy.
    for (std::size_t i = windows.size(); i-- > 0;) {
        const OpenWindow& w = windows[i];
        pictures[i] = CopyCells(w.top, w.left, w.bottom, w.right);
        PasteCells(w.top, w.left, w.bottom, w.right, w.saved);
    }
    return pictures;
}

// A window that does not fit starts at the top or left edge.
void PlaceAnew(OpenWindow& w, int rows, int columns) {
    const int height = w.bottom - w.top, width = w.right - w.left;
    if (w.centring & 2) w.top = std::max(0, CentredStart(rows, height));
    if (w.centring & 1) w.left = std::max(0, CentredStart(columns, width));
    w.bottom = w.top + height;
    w.right = w.left + width;
}

}  // namespace

void FollowScreenSize(int rows, int columns) {
    ScreenState& state = State();
    std::vector<OpenWindow>& windows = state.windows;
    std::vector<std::vector<Cell>> pictures = TakeWindowsOff(windows);
    // A window that stays put may reach past the new edge: one with bottom 22 on a terminal of 20
    // rows makes the screen keep 23.
    int keptRows = rows, keptColumns = columns;
    for (OpenWindow& w : windows) {
        PlaceAnew(w, rows, columns);
        keptRows = std::max(keptRows, w.bottom + 1);
        keptColumns = std::max(keptColumns, w.right + 1);
    }
    ScreenBuffer resized(keptRows, keptColumns);
    for (int row = 0; row < std::min(keptRows, state.cells.rows()); ++row)
        for (int col = 0; col < std::min(keptColumns, state.cells.columns()); ++col)
            resized.at(row, col) = state.cells.at(row, col);
    resized.cursorShape = state.cells.cursorShape;
    // Has to come before the loop below, as CopyCells and PasteCells work on Screen(), which is
    // state.cells.
    state.cells = std::move(resized);
    state.cursorBeforeWindows.row = std::min(state.cursorBeforeWindows.row, keptRows - 1);
    state.cursorBeforeWindows.col = std::min(state.cursorBeforeWindows.col, keptColumns - 1);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        OpenWindow& w = windows[i];
        // Oldest first, so that what a newer window saves already includes the older windows under
        // it at their new places.
        w.saved = CopyCells(w.top, w.left, w.bottom, w.right);
        PasteCells(w.top, w.left, w.bottom, w.right, pictures[i]);
    }
    SyncScreenCursor();
}

}  // namespace dvbullet
