#pragma once
// How the program ends, and what it writes meanwhile: text for standard
// output and error is held while a terminal shows the screen, and every end
// gives the terminal back first, then lets that text out.
#include <functional>
#include <string>
#include <string_view>

namespace dvbullet {

// Writes a line for standard error: at once without a terminal, held until
// the terminal has been given back otherwise. Its control bytes are written
// escaped ("\x1B"): a line names paths and fields from files, which must
// never drive the terminal it is read on.
void ScreenLogError(const std::string& line);
// The same for a line on standard output.
void ScreenLogOutput(const std::string& line);
// Writes the program's own `text` to standard error or output the same way,
// control bytes and all: held while the terminal is up, so it is still there
// once the terminal has been given back.
void ScreenWriteError(const std::string& text);
void ScreenWriteOutput(const std::string& text);

// From now on every end of the program (exit, a signal) gives the terminal
// back and writes what was held. Safe to call more than once.
void InstallEndHandling();

// Ends the program with `code` after giving the terminal back and flushing
// what was written (also what atexit handlers flush).
[[noreturn]] void ProgramExit(int code);

// Ends the program as ProgramExit does, with `text` on standard error after
// what was held; takes no memory of its own.
[[noreturn]] void ProgramExitSaying(std::string_view text, int code);

// The screen layer's end when memory runs out, wherever in the run: the
// terminal given back, "Insufficient memory for program -- exiting!" and 254.
[[noreturn]] void ScreenOutOfMemory();

// Runs `run` and ends the program with its exit code through ProgramExit.
// Memory running out anywhere on the way, also where an exception cannot
// pass (a function that may not throw), ends it through ScreenOutOfMemory.
[[noreturn]] void RunToProgramEnd(const std::function<int()>& run);

}  // namespace dvbullet
