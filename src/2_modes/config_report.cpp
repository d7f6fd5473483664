#include "2_modes/config_report.h"

#include <cstring>

#include "5_screen/program_end.h"

int ReportConfigFailure(const char* message, const std::string& hostPath, int error) {
    ScreenWriteOutput(message);
    ScreenLogError("dvbullet: " + hostPath + ": " + std::strerror(error));
    return kExitConfigFile;
}
