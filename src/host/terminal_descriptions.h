#pragma once
// Where curses finds the description of a terminal's type. The terminal
// library takes it from folders the environment names (TERMINFO,
// TERMINFO_DIRS, the .terminfo folder of HOME) before the system's own;
// for root, a description another account could write would be root's
// reading of that account's bytes, and the escape sequences root's
// terminal is sent.
#include <string>

namespace dvbullet {

// For a run as root: drops from the environment each of those folders where
// another account could change the way to the description of `type` (a
// folder, a link or the file itself that is not root's, or that others
// than root may change), so that only descriptions root's own files hold
// are read. Nothing for a run that is not root, whose environment is its own.
void KeepRootsOwnTerminalDescriptions(const std::string& type);

}  // namespace dvbullet
