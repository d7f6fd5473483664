#include "modes/config_report.h"

#include "host/refusal_note.h"
#include "screen/file_error_report.h"
#include "screen/program_end.h"

namespace dvbullet {

int ReportConfigFailure(const char* message, const std::string& dosPath, const std::string& hostPath,
                        int error) {
    ScreenWriteOutput(message);
    const std::string why = RefusalFor(dosPath, error);
    ScreenLogError("dvbullet: " + hostPath + ": " + (why.empty() ? FileErrorWords(error) : why));
    return kExitConfigFile;
}

void HintSetUpThroughLink(const std::string& programPath) {
    ScreenLogError("dvbullet: set a game up in its own folder: ln -s " + programPath +
                   " /srv/bbs/doors/drevik/dvbullet, then /srv/bbs/doors/drevik/dvbullet SETUP"
                   " or dvconfig /srv/bbs/doors/drevik GAME-DIRECTORY ASCII-BULLETIN ANSI-BULLETIN");
}

int ReportSystemFolderRefusal(const std::string& hostPath, const std::string& programPath) {
    ScreenWriteOutput(kConfigCannotCreate);
    ScreenLogError("dvbullet: " + hostPath + ": not created in a system program folder, which no game owns");
    HintSetUpThroughLink(programPath);
    return kExitConfigFile;
}

}  // namespace dvbullet
