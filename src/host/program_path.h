#pragma once
#include <string>

namespace dvbullet {

// The program's own path as DOS reports it: the full path by which it was
// started. A path with a slash is made absolute against the current
// directory without resolving symbolic links. A bare name is looked for on
// PATH as the shell looked for it, so a link on PATH keeps its own folder;
// only when nothing there matches is it the executable's own path.
std::string ProgramPathFromArgv0(const char* argv0);

// The same with the search path given: `searchPath` as PATH holds it, or
// null when PATH is not set (the system's default path is searched then).
std::string ProgramPathFromArgv0(const char* argv0, const char* searchPath);

// The first entry of `searchPath` (colon-separated; an empty entry is the
// current directory) holding an executable file `name`, made absolute with
// links kept; empty when none does.
std::string FindOnSearchPath(const std::string& name, const std::string& searchPath);

// For a run as root: why it must not go on, started as `argv0` with
// `searchPath` (as ProgramPathFromArgv0 takes them). An account other than
// root that can change the way to the program (a folder of the path as
// received, a link on it, the file itself, or a PATH entry searched before
// it was found) can put a program of its own there, which root then runs.
// Empty when only root can, and for a run that is not root.
std::string RootRunRefusal(const char* argv0, const char* searchPath);
std::string RootRunRefusal(const char* argv0);

}  // namespace dvbullet
