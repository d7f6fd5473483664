#include "host/own_executable.h"

namespace dvbullet {

// POSIX names no way to the running executable: the program is then found
// by the name it was started by alone.
std::string OwnExecutablePath() { return {}; }

std::vector<std::string> OwnExecutableNames() { return {}; }

}  // namespace dvbullet
