#pragma once
// The two things the program says about a configuration file it cannot use.
#include <string>

#include "host/exit_codes.h"

namespace dvbullet {

constexpr char kConfigCannotOpen[] = "Error opening Configuration file.\n";
constexpr char kConfigCannotCreate[] = "Unable to create Configuration File.\n";

// `message` on standard output, held until the terminal has been given
// back, and one plain line on standard error with the file's host path and
// the reason: `why`, the host layer's words where it refused the file, else
// the system's for `error`. Gives the exit code, 99.
int ReportConfigFailure(const char* message, const std::string& hostPath, int error, const std::string& why);

// The configure mode's answer where the configuration would be created in a
// system program folder (see config/system_folders.h): `message` on
// standard output as for any file it cannot create, the reason and the way
// to set a game up on standard error. Gives the exit code, 99.
int ReportSystemFolderRefusal(const std::string& hostPath, const std::string& programPath);

// One line on standard error telling how to set a game up in its own folder
// (through a link to the program at `programPath`, on Windows a copy of
// it), for a configuration that lies in a system program folder.
void HintSetUpInAGameFolder(const std::string& programPath);

}  // namespace dvbullet
