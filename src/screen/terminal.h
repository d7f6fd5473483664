#pragma once
// The terminal presenter: shows the in-memory screen on a real terminal
// through curses, reads its keys, and gives the terminal back at the end.
#include <memory>
#include <string>

#include "screen/presenter.h"

namespace dvbullet {

// Result of trying to take the terminal.
enum class TerminalStart {
    NotATerminal,  // standard input or output is no terminal
    Undrivable,    // a terminal whose type cannot show windows
    Started,
    TooNarrow,  // fewer than kTerminalColumns columns
    TooShort,   // fewer rows than asked for
};

// The narrowest terminal the windows fit on.
constexpr int kTerminalColumns = 80;

struct TerminalOpening {
    TerminalStart start = TerminalStart::NotATerminal;
    std::unique_ptr<Presenter> presenter;  // on Started
    int rows = 0, columns = 0;             // the terminal's size, when it has one
    std::string problem;                   // on Undrivable: why, naming TERM
};

// Takes the terminal when standard input and output both are one and its
// type can place the cursor. A terminal narrower than kTerminalColumns or of
// fewer than `rowsNeeded` rows is given back at once.
TerminalOpening OpenTerminal(int rowsNeeded);

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr int kEscapeDelayMilliseconds = 25;

}  // namespace dvbullet
