/*
 * Turns a failed configuration access into a message, a logged reason and an exit code.
 */
#include "config/config_report.h"

#include <cstring>

#include "screen/tcxl_init.h"

int ReportConfigFailure(const char* message, const std::string& hostPath, int error) {
    ScreenWriteOutput(message);
    ScreenLogError("dvbullet: " + hostPath + ": " + std::strerror(error));
    return kExitConfigFile;
}
