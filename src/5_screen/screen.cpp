/*
 * Keeps the program's one screen state: the cells, the stack of open windows, the presenter that
 * shows them and the cursor position from before the first window. StartScreen replaces the cells
 * and presenter together, and PresentScreen hands the current cells to that presenter.
 */
#include "5_screen/screen.h"

#include "5_screen/no_terminal.h"

namespace {

struct ScreenState {
    ScreenBuffer cells;
    std::vector<OpenWindow> windows;
    CursorPos cursorBeforeWindows;
    int nextHandle = 1;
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
    // The size has to be read before the presenter is moved into the state below.
    state.cells = ScreenBuffer(presenter->rows(), presenter->columns());
    state.windows.clear();
    state.cursorBeforeWindows = {};
    state.presenter = std::move(presenter);
}

ScreenBuffer& Screen() { return State().cells; }
Presenter& ScreenPresenter() { return *State().presenter; }

void PresentScreen() { State().presenter->Present(State().cells); }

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
        // A window's cursor counts from 0 inside the border, hence the 1: top 4 and cursor row 0
        // give screen row 5.
        state.cells.cursor = {w->top + 1 + w->cursor.row, w->left + 1 + w->cursor.col};
    } else {
        state.cells.cursor = state.cursorBeforeWindows;
    }
}
