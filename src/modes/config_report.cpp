/*
 * Words the failures of a configuration file and hands back the exit code for the caller to end
 * with. The plain message goes to standard output, while the path, the reason and any advice go to
 * standard error.
 */
#include "modes/config_report.h"

#include "host/acting_identity.h"
#include "host/system_program_folders.h"
#include "screen/file_error_report.h"
#include "screen/program_end.h"

namespace dvbullet {

int ReportConfigFailure(const char* message, const std::string& hostPath, int error, const std::string& why) {
    ScreenWriteOutput(message);
    ScreenLogError("dvbullet: " + hostPath + ": " + (why.empty() ? FileErrorWords(error) : why));
    return kExitConfigFile;
}

void HintSetUpInAGameFolder(const std::string& programPath) {
    // The host's folder list decides between copy and link, so this needs no platform test of its
    // own.
    if (HostSystemProgramFolders().gameFolderTakesACopy) {
        ScreenLogError("dvbullet: set a game up in its own folder: copy " + programPath +
                       " and dvconfig.exe into the game's folder, such as C:\\BBS\\DOORS\\DREVIK, then"
                       " C:\\BBS\\DOORS\\DREVIK\\dvbullet.exe SETUP");
        return;
    }
    // Root's link lies in a folder only root can change, never in the game's.
    const std::string folder = ActsForOwners() ? "/etc/dvbullet/drevik" : "/srv/bbs/doors/drevik";
    // For a program at /usr/games/dvbullet and a run that is not root, the first command reads "ln
    // -s /usr/games/dvbullet /srv/bbs/doors/drevik/dvbullet".
    ScreenLogError("dvbullet: set a game up in its own folder: ln -s " + programPath + " " + folder +
                   "/dvbullet, then " + folder + "/dvbullet SETUP or dvconfig " + folder +
                   " GAME-DIRECTORY ASCII-BULLETIN ANSI-BULLETIN");
}

int ReportSystemFolderRefusal(const std::string& hostPath, const std::string& programPath) {
    ScreenWriteOutput(kConfigCannotCreate);
    ScreenLogError("dvbullet: " + hostPath + ": not created in a system program folder, which no game owns");
    HintSetUpInAGameFolder(programPath);
    return kExitConfigFile;
}

}  // namespace dvbullet
