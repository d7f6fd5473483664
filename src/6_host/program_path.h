#pragma once
#include <string>

// The program's own path as DOS reports it: the full path by which it was
// started. A path with a slash is made absolute against the current
// directory without resolving symbolic links; a bare name (found through
// PATH) becomes the executable's own path.
std::string ProgramPathFromArgv0(const char* argv0);
