// The terminal of a build without curses (DVBULLET_TERMINAL off), for hosts
// that have no curses library to link: there is never a terminal, so every
// mode runs as it does from a scheduled job, with no windows drawn and no
// keys waited for.
#include "screen/terminal.h"

namespace dvbullet {

TerminalOpening OpenTerminal(int) { return {}; }

}  // namespace dvbullet
