#pragma once
// The first things the program does, before it opens anything.

namespace dvbullet {

// Opens the null device on each of standard input, output and error that is
// closed, so that no file the program opens can take their numbers and
// receive what is written to them.
void SecureStandardDescriptors();

// A write into a pipe whose reader has gone, or past the file size limit,
// fails with EPIPE or EFBIG instead of ending the program, so it is
// reported and cleaned up like any other failed write. On Windows, where no
// signal ends a write, the host's own message boxes about drives that are
// not ready are switched off, so that the program's critical-error prompt
// answers them.
void IgnoreWriteSignals();

// Windows: the process no longer follows a junction or a link that an
// account without administrator rights made (the system's redirection
// guard), so an administrator's run cannot be led through one planted in a
// folder the BBS account writes. Where the system lacks the guard (before
// Windows 10 22H2, wine) or refuses it, the run goes on as before, without a
// word. Nothing on a POSIX host, where the walk's own checks do that.
void GuardAgainstPlantedRedirections();

}  // namespace dvbullet
