// The terminal presenter of a build without curses (DVBULLET_TERMINAL off),
// for hosts that have no curses library to link: there is never a terminal,
// so every mode runs as it does from a scheduled job, with no windows drawn
// and no keys waited for.
#include "5_screen/terminal.h"

// The screen keeps the size it was given.
TerminalStart StartTerminal(int&, int&, int) { return TerminalStart::NotATerminal; }

const std::string& UndrivableTerminalReason() {
    static const std::string kNone;
    return kNone;
}

bool TerminalIsUp() { return false; }

void PresentOnTerminal(const ScreenBuffer&) {}

std::string CursorShapeRestoreSequence() { return {}; }

void StopTerminal() {}

// No source: SetKeySource takes that for no keyboard.
std::unique_ptr<KeySource> MakeTerminalKeySource() { return nullptr; }

void TerminalBeep() {}
