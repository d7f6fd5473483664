#include "5_screen/tcxl_init.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "5_screen/critical_error.h"
#include "5_screen/keyboard.h"
#include "5_screen/screen_buffer.h"
#include "5_screen/terminal.h"
#include "6_host/host_call.h"
#include "6_host/termination.h"

unsigned tcxlOptions = 0xFFFF;

namespace {

bool initialised = false;
bool exitHandlingInstalled = false;
int rowsNeeded = kCriticalPromptRows;
std::string rowsNeededBy = "the critical-error prompt";

void WriteText(std::FILE* stream, const std::string& text) {
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

// While the terminal shows the screen, text for standard output or error is
// held: written then, it would land on the screen and go down with it.
void WriteOrHold(std::FILE* stream, const std::string& text) {
    if (TerminalIsUp() && HoldOutput(fileno(stream), text)) return;
    WriteText(stream, text);
}

// Ends the terminal session and lets out what was held back meanwhile.
void GiveTerminalBack() {
    StopTerminal();
    std::fflush(nullptr);
    WriteHeldOutput();
}

void OnExit() { GiveTerminalBack(); }

// A signal ends the program through the host layer's one handler, which
// gives the terminal back with what StartTerminal prepared for it.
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
    int rows = 25, columns = 80;
    switch (StartTerminal(rows, columns, rowsNeeded)) {
        case TerminalStart::TooNarrow:
            TerminalTooSmall("Unsupported 40-column video mode -- exiting!", rows, columns);
        case TerminalStart::TooShort:
            TerminalTooSmall("Unsupported " + std::to_string(rows) + "-row video mode -- exiting!", rows,
                             columns);
        case TerminalStart::Started: SetKeySource(MakeTerminalKeySource()); break;
        case TerminalStart::Undrivable:
        case TerminalStart::NotATerminal: break;
    }
    try {
        ResetScreen(rows, columns);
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

bool TerminalActive() { return TerminalIsUp(); }

std::string TerminalTypeProblem() { return UndrivableTerminalReason(); }

void ScreenLogError(const std::string& line) { WriteOrHold(stderr, line + "\n"); }

void ScreenWriteOutput(const std::string& text) { WriteOrHold(stdout, text); }

void ProgramExit(int code) {
    GiveTerminalBack();
    std::fflush(nullptr);
    std::exit(code);
}

void ResetTcxlForTests() { initialised = false; }
