/*
 * Starts the screen layer in one pass: end handling first, then the terminal, then the screen on
 * whichever presenter resulted. A terminal that is too small ends the program, while one that
 * cannot be driven only leaves its reason behind and the run continues in memory.
 */
#include "screen/screen_start.h"

#include <new>
#include <string>

#include "host/host_call.h"
#include "screen/critical_error.h"
#include "screen/no_terminal.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/terminal.h"

namespace dvbullet {

namespace {

bool initialised = false;
std::string terminalTypeProblem;
RowsNeeded rowsNeeded;

// The bell needs ScreenWriteError, since ScreenLogError would write it escaped.
void LogStartupMessage(const std::string& message) { ScreenWriteError("\n" + message + "\a\n"); }

[[noreturn]] void StartupFailure(const std::string& message, int code) {
    LogStartupMessage(message);
    ProgramExit(code);
}

// The message of the video mode, then what the terminal lacks in plain words.
[[noreturn]] void TerminalTooSmall(const std::string& message, int rows, int columns) {
    LogStartupMessage(message);
    ScreenLogError("dvbullet: this terminal has " + std::to_string(columns) + " columns and " +
                   std::to_string(rows) + " rows; " + rowsNeeded.neededBy + " needs at least " +
                   std::to_string(kTerminalColumns) + " columns and " + std::to_string(rowsNeeded.rows) +
                   " rows");
    ProgramExit(kExitScreenFailure);
}

}  // namespace

void TcxlInit(const RowsNeeded& needed) {
    if (initialised) StartupFailure("TcxlInit MUST only be called ONCE -- exiting!", kExitScreenFailure);
    initialised = true;
    rowsNeeded = needed;
    // Comes before the terminal is taken, so that an exit or signal from here on gives it back.
    InstallEndHandling();
    TerminalOpening terminal = OpenTerminal(rowsNeeded.rows);
    const int rows = terminal.rows, columns = terminal.columns;
    switch (terminal.start) {
        // Neither size case falls through, as TerminalTooSmall does not return. Width is tested
        // first: 70 columns by 3 rows counts as too narrow.
        case TerminalStart::TooNarrow:
            TerminalTooSmall("Unsupported 40-column video mode -- exiting!", rows, columns);
        case TerminalStart::TooShort:
            TerminalTooSmall("Unsupported " + std::to_string(rows) + "-row video mode -- exiting!", rows,
                             columns);
        case TerminalStart::Undrivable: terminalTypeProblem = terminal.problem; break;
        case TerminalStart::Started:
        case TerminalStart::NotATerminal: break;
    }
    try {
        // Only Started brings a presenter; the other cases that get here leave it null.
        StartScreen(terminal.presenter ? std::move(terminal.presenter) : MakeNoTerminal());
    } catch (const std::bad_alloc&) {
        ScreenOutOfMemory();
    }
    SetCriticalErrorHandler(AnswerCriticalError);
    PresentScreen();
}

// Turns false again once the terminal has been given back.
bool TerminalActive() { return ScreenPresenter().Shows(); }

std::string TerminalTypeProblem() { return terminalTypeProblem; }

}  // namespace dvbullet
