#pragma once
// The make mode: the configuration loaded, the progress window, the game
// files, both bulletins.
#include <string>

namespace dvbullet {

// Loads the configuration beside `programPath`, probes the installation,
// opens the game files, writes both bulletins and puts them in place,
// closes every window. Gives the exit code: 0, 99 without the configuration
// or DVDATA.DAT, 98 without SHIPFILE.DAT, 96 without DREVIK.OVR, 97 without
// DREVIK.EXE, 100 for an unknown game version, 93 when a game file cannot
// be read, 95 when a bulletin cannot be created or written (the previous
// bulletins stay as they were).
int RunMakeMode(const std::string& programPath);

}  // namespace dvbullet
