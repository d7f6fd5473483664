#include "5_screen/tcxl_init.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "5_screen/critical_error.h"
#include "5_screen/no_terminal.h"
#include "5_screen/screen.h"
#include "5_screen/terminal.h"
#include "6_host/host_call.h"
#include "6_host/termination.h"

unsigned tcxlOptions = 0xFFFF;

namespace {

bool initialised = false;
bool exitHandlingInstalled = false;
std::string terminalTypeProblem;
int rowsNeeded = kCriticalPromptRows;
std::string rowsNeededBy = "the critical-error prompt";

void WriteText(std::FILE* stream, const std::string& text) {
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

// While the terminal shows the screen, text for standard output or error is
// held: written then, it would land on the screen and go down with it.
void WriteOrHold(std::FILE* stream, const std::string& text) {
    if (ScreenPresenter().Shows() && HoldOutput(fileno(stream), text)) return;
    WriteText(stream, text);
}

// Ends the terminal session and lets out what was held back meanwhile.
void GiveTerminalBack() {
    ScreenPresenter().Stop();
    std::fflush(nullptr);
    WriteHeldOutput();
}

void OnExit() { GiveTerminalBack(); }

// A signal ends the program through the host layer's one handler, which
// gives the terminal back with what the terminal prepared for it.
void InstallExitHandling() {
    if (exitHandlingInstalled) return;
    exitHandlingInstalled = true;
    std::atexit(OnExit);
    InstallTerminationHandler();
}

void LogStartupMessage(const std::string& message) { ScreenLogError("\n" + message + "\a"); }

[[noreturn]] void StartupFailure(const std::string& message, int code) {
    LogStartupMessage(message);
    ProgramExit(code);
}

// The message of the video mode, then what the terminal lacks in plain words.
[[noreturn]] void TerminalTooSmall(const std::string& message, int rows, int columns) {
    LogStartupMessage(message);
    ScreenLogError("dvbullet: this terminal has " + std::to_string(columns) + " columns and " +
                   std::to_string(rows) + " rows; " + rowsNeededBy + " needs at least " +
                   std::to_string(kTerminalColumns) + " columns and " + std::to_string(rowsNeeded) + " rows");
    ProgramExit(kExitScreenFailure);
}

}  // namespace

void TcxlInit() {
    if (initialised) StartupFailure("TcxlInit MUST only be called ONCE -- exiting!", kExitScreenFailure);
    initialised = true;
    InstallExitHandling();
    TerminalOpening terminal = OpenTerminal(rowsNeeded);
    const int rows = terminal.rows, columns = terminal.columns;
    switch (terminal.start) {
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
        StartScreen(terminal.presenter ? std::move(terminal.presenter) : MakeNoTerminal());
    } catch (const std::bad_alloc&) {
        StartupFailure("Insufficient memory for program -- exiting!", 254);
    }
    SetCriticalErrorHandler(AnswerCriticalError);
    PresentScreen();
}

void SetRowsNeeded(int rows, const std::string& neededBy) {
    rowsNeeded = rows;
    rowsNeededBy = neededBy;
}

bool TerminalActive() { return ScreenPresenter().Shows(); }

std::string TerminalTypeProblem() { return terminalTypeProblem; }

void ScreenLogError(const std::string& line) { WriteOrHold(stderr, line + "\n"); }

void ScreenWriteOutput(const std::string& text) { WriteOrHold(stdout, text); }

void ProgramExit(int code) {
    GiveTerminalBack();
    std::fflush(nullptr);
    std::exit(code);
}
