/*
 * Owns the program's cell buffer and sends it to the terminal when one is up.
 */
#include "5_screen/screen_buffer.h"

#include "5_screen/terminal.h"
#include "5_screen/window_stack.h"

ScreenBuffer::ScreenBuffer(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

namespace {
ScreenBuffer theScreen;
}  // namespace

ScreenBuffer& Screen() { return theScreen; }

void ResetScreen(int rows, int columns) {
    // Open windows hold positions and saved cells of the old buffer, so they go first.
    ForgetAllWindows();
    theScreen = ScreenBuffer(rows, columns);
}

void PresentScreen() {
    if (TerminalIsUp()) PresentOnTerminal(theScreen);
}
