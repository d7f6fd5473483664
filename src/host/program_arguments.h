#pragma once
// The command line as the host gives it, and text written back for a
// reader of standard output, in the encodings each host's programs use.
#include <string>
#include <vector>

namespace dvbullet {

// The arguments after the program's name, in UTF-8: on a POSIX host argv as
// it is; on Windows taken in full from the wide command line, not from the
// C run-time's copy in the ANSI code page, which loses what that code page
// lacks.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// An argument as a DOS path names the file: on a POSIX host as it is (a
// UTF-8 name is the host's own); on Windows in code page 437, as its host
// paths are. False when code page 437 lacks one of its characters.
bool ArgumentAsDosPath(const std::string& argument, std::string& dosPath);

// Writes `utf8` to standard output as its reader takes it: as it is on a
// POSIX host; on Windows a console is given the characters themselves, and
// a file or a pipe gets them in the console's output code page, or where
// there is none in the OEM code page that cmd and its redirections read
// (437 on a US system), a character that code page lacks as '?'.
void WriteOutputText(const std::string& utf8);

}  // namespace dvbullet
