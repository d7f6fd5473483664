/*
 * Writes the fixed message to the screen, then logs the host path with a reason, using the
 * system's error text only where RefusalFor gives none.
 */
#include "2_modes/config_report.h"

#include <cstring>

#include "5_screen/program_end.h"
#include "6_host/refusal_note.h"

int ReportConfigFailure(const char* message, const std::string& dosPath, const std::string& hostPath,
                        int error) {
    ScreenWriteOutput(message);
    const std::string why = RefusalFor(dosPath, error);
    ScreenLogError("dvbullet: " + hostPath + ": " + (why.empty() ? std::strerror(error) : why));
    return kExitConfigFile;
}
