// First step: the in-memory screen only; the curses presenter follows.
#include "screen/terminal.h"

TerminalStart StartTerminal(int&, int&) { return TerminalStart::NotATerminal; }
bool TerminalIsUp() { return false; }
void PresentOnTerminal(const ScreenBuffer&) {}
void StopTerminal() {}
std::unique_ptr<KeySource> MakeTerminalKeySource() { return nullptr; }
void TerminalBeep() {}
