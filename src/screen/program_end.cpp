#include "screen/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "host/end_handlers.h"
#include "host/exit_codes.h"
#include "host/shown_text.h"
#include "screen/screen.h"

namespace dvbullet {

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

constexpr std::string_view kNoMemoryMessage = "\nInsufficient memory for program -- exiting!\a\n";

// Without an exception, the C++ runtime could not make one: a bad_alloc
// when memory is so short that even its reserve for exceptions is missing
// (the shared runtime takes that reserve at load time, and goes without
// when memory is short). Nothing else here ends in terminate without one:
// the program never calls it, rethrows only in handlers and runs no threads.
// Should the end itself run out of memory, the message goes out as it is
// and the program ends at once. The end allocates only to make the screen's
// state, so that happens only before the screen was made: no terminal to
// give back, no bulletin begun.
[[noreturn]] void OnTerminate() {
    static bool ending = false;
    const std::exception_ptr thrown = std::current_exception();
    if (ending) {
        std::fwrite(kNoMemoryMessage.data(), 1, kNoMemoryMessage.size(), stderr);
        std::_Exit(kExitNoMemory);
    }
    ending = true;
    if (!thrown) ScreenOutOfMemory();
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        ScreenOutOfMemory();
    } catch (...) {
    }
    std::abort();
}

}  // namespace

void ScreenLogError(const std::string& line) { WriteOrHold(stderr, EscapeControlBytes(line) + "\n"); }

void ScreenLogOutput(const std::string& line) { WriteOrHold(stdout, EscapeControlBytes(line) + "\n"); }

void ScreenWriteError(const std::string& text) { WriteOrHold(stderr, text); }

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

void ProgramExitSaying(std::string_view text, int code) {
    GiveTerminalBack();
    std::fwrite(text.data(), 1, text.size(), stderr);
    ProgramExit(code);
}

void ScreenOutOfMemory() { ProgramExitSaying(kNoMemoryMessage, kExitNoMemory); }

void RunToProgramEnd(const std::function<int()>& run) {
    std::set_terminate(OnTerminate);
    try {
        ProgramExit(run());
    } catch (const std::bad_alloc&) {
        // Unwound first: the run's unfinished bulletins are removed on the way.
        ScreenOutOfMemory();
    }
}

}  // namespace dvbullet
