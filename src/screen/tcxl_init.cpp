#include "screen/tcxl_init.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "host/host_call.h"
#include "host/termination.h"
#include "screen/critical_error.h"
#include "screen/keyboard.h"
#include "screen/screen_buffer.h"
#include "screen/terminal.h"

unsigned tcxlOptions = 0xFFFF;

namespace {

bool initialised = false;
bool exitHandlingInstalled = false;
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

[[noreturn]] void StartupFailure(const char* message, int code) {
    ScreenLogError(std::string("\n") + message + "\a");
    ProgramExit(code);
}

}  // namespace

void TcxlInit() {
    if (initialised) StartupFailure("TcxlInit MUST only be called ONCE -- exiting!", 255);
    initialised = true;
    InstallExitHandling();
    int rows = 25, columns = 80;
    switch (StartTerminal(rows, columns)) {
        case TerminalStart::TooNarrow: StartupFailure("Unsupported 40-column video mode -- exiting!", 255);
        case TerminalStart::Started: SetKeySource(MakeTerminalKeySource()); break;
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

bool TerminalActive() { return TerminalIsUp(); }

void ScreenLogError(const std::string& line) { WriteOrHold(stderr, line + "\n"); }

void ScreenWriteOutput(const std::string& text) { WriteOrHold(stdout, text); }

void ProgramExit(int code) {
    GiveTerminalBack();
    std::fflush(nullptr);
    std::exit(code);
}

void ResetTcxlForTests() { initialised = false; }
