#include "2_modes/config_report.h"

#include <cstring>

#include "5_screen/tcxl_init.h"

int ReportConfigFailure(const char* message, const std::string& hostPath, int error) {
    ScreenWriteOutput(message);
    ScreenLogError("dvbullet: " + hostPath + ": " + std::strerror(error));
    return kExitConfigFile;
}
