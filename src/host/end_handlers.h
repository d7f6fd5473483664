#pragma once
// What must still happen when a signal ends the program: the terminal given
// back and unfinished files removed. The one handler does only work that is
// safe inside a signal handler, from data prepared beforehand: it writes the
// terminal's restore bytes, puts back the terminal's settings, unlinks the
// files, then lets the signal take its default course.
//
// On Windows the handler is the console's: Ctrl+C, Ctrl+Break, the console
// window closed, a logoff or a shutdown (and the program's own faults). It
// runs on a thread of its own, gives the console back, writes what was held,
// removes the files and ends the program as Ctrl+C does (0xC000013A).
#include <string>

#ifndef _WIN32
#include <termios.h>
#endif

namespace dvbullet {

// Installs the handler for the termination signals (those ignored at start,
// as under nohup, stay ignored) and for the program's own faults. Safe to
// call more than once.
void InstallTerminationHandler();

#ifdef _WIN32
// While the console is taken: `restore` gives it back should the handler end
// the program. It is called on the handler's thread and may wait for the
// program's thread to finish drawing; the program ends right after it.
using ConsoleRestore = void (*)();
void SetConsoleRestore(ConsoleRestore restore);
#else
// While a terminal is taken: `bytes` go to `outputFd` and `settings` are put
// back on `inputFd` should a signal end the program. False when the bytes
// do not fit the room kept for them.
bool SetTerminalRestore(int outputFd, int inputFd, const termios& settings, const std::string& bytes);
#endif
void ClearTerminalRestore();

// Text for standard output or error held while the terminal shows the
// screen, so that it is still there once the terminal has been given back,
// also by the signal handler. False when it does not fit the room kept.
bool HoldOutput(int fd, const std::string& text);
// Writes what was held, in the order it was held, and forgets it.
void WriteHeldOutput();

// A new file `name` in `folder` that is removed however the program ends
// before it is forgotten again (an exit or a signal), through the folder's
// handle while the folder stays open. False when no room is left to
// remember it.
struct HostFolder;
bool RememberUnfinished(const HostFolder& folder, const std::string& name);
void ForgetUnfinished(const HostFolder& folder, const std::string& name);

}  // namespace dvbullet
