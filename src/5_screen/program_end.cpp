#include "5_screen/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "5_screen/screen.h"
#include "6_host/termination.h"

namespace {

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

}  // namespace

void ScreenLogError(const std::string& line) { WriteOrHold(stderr, line + "\n"); }

void ScreenWriteOutput(const std::string& text) { WriteOrHold(stdout, text); }

// A signal ends the program through the host layer's one handler, which
// gives the terminal back with what the terminal prepared for it.
void InstallEndHandling() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(OnExit);
    InstallTerminationHandler();
}

void ProgramExit(int code) {
    GiveTerminalBack();
    std::fflush(nullptr);
    std::exit(code);
}
