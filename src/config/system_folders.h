#pragma once
// The folders a packaged program is installed in. A configuration there
// belongs to no game, and a file created there belongs to no package, so a
// purge would leave it behind: the program reads one that is there, but
// never makes one.
#include <string>

#include "host/system_program_folders.h"

namespace dvbullet {

// True for a folder of `system` (or beneath one, where the list says so),
// written as an absolute host path; "." and ".." components, doubled and
// trailing separators are allowed.
bool IsSystemProgramFolder(const std::string& folder, const SystemProgramFolderList& system);
// The same for the host's list: on a POSIX host the folders of Debian's
// default PATH, on Windows the Windows folder and Program Files.
bool IsSystemProgramFolder(const std::string& folder);

// True when the host file `hostPath` lies in a system program folder, by
// its own folder or by where that folder's links lead (/bin is /usr/bin on
// a merged system). A relative path is taken from the current directory.
bool InSystemProgramFolder(const std::string& hostPath);

// False when there is no file at `hostPath` (not even a link) and it lies
// in a system program folder: a configuration may be edited there, but not
// made.
bool MayMakeConfigAt(const std::string& hostPath);

}  // namespace dvbullet
