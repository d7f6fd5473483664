#include "modes/config_report.h"

#include <cstring>

#include "host/acting_identity.h"
#include "host/refusal_note.h"
#include "screen/program_end.h"

namespace dvbullet {

int ReportConfigFailure(const char* message, const std::string& dosPath, const std::string& hostPath,
                        int error) {
    ScreenWriteOutput(message);
    const std::string why = RefusalFor(dosPath, error);
    ScreenLogError("dvbullet: " + hostPath + ": " + (why.empty() ? std::strerror(error) : why));
    return kExitConfigFile;
}

void HintSetUpThroughLink(const std::string& programPath) {
    // Root's link lies in a folder only root can change, never in the game's.
    const std::string folder = ActsForOwners() ? "/etc/dvbullet/drevik" : "/srv/bbs/doors/drevik";
    ScreenLogError("dvbullet: set a game up in its own folder: ln -s " + programPath + " " + folder +
                   "/dvbullet, then " + folder + "/dvbullet SETUP or dvconfig " + folder +
                   " GAME-DIRECTORY ASCII-BULLETIN ANSI-BULLETIN");
}

int ReportSystemFolderRefusal(const std::string& hostPath, const std::string& programPath) {
    ScreenWriteOutput(kConfigCannotCreate);
    ScreenLogError("dvbullet: " + hostPath + ": not created in a system program folder, which no game owns");
    HintSetUpThroughLink(programPath);
    return kExitConfigFile;
}

}  // namespace dvbullet
