#pragma once
// Keys from the Windows console: each key event ReadConsoleInputW gives, by
// its virtual key code, its modifier state and its character, as the
// program's key codes (keyboard.h). Ctrl+Enter, Ctrl+Backspace, Shift+Tab
// and Ctrl+Home come as such; a character goes through the same decoding as
// a terminal's.
#include <vector>

namespace dvbullet {

struct ConsoleKeyEvent {
    bool down = true;
    unsigned virtualKey = 0;
    unsigned long controlState = 0;  // the console's flags: LEFT_CTRL_PRESSED, SHIFT_PRESSED, ...
    char32_t character = 0;          // 0 for a key without one
    int repeat = 1;
};

// The keys the event stands for: none for a key let go or a modifier key
// on its own, the key `repeat` times otherwise.
std::vector<int> KeysOfConsoleEvent(const ConsoleKeyEvent& event);

}  // namespace dvbullet
