#include "gamedata/game_files.h"

#include "config/bulletin_config.h"
#include "screen/tcxl_init.h"
#include "shell/file_error_report.h"

GameFiles gameFiles;

DosHandle OpenGameFile(const std::string& name) {
    int error = 0;
    return DosOpen(bulletinConfig.gameDirectory + name, DosAccess::ReadOnly, error);
}

DosHandle OpenRequiredGameFile(const std::string& name, int exitCode) {
    const std::string path = bulletinConfig.gameDirectory + name;
    int error = 0;
    const DosHandle handle = DosOpen(path, DosAccess::ReadOnly, error);
    if (handle == kNoHandle) {
        ReportFileError(path, error);
        ProgramExit(exitCode);
    }
    return handle;
}

void EndIfReadFailed(DosHandle handle, const std::string& name) {
    const int error = handle == kNoHandle ? 0 : DosReadError(handle);
    if (error == 0) return;
    ReportFileError(bulletinConfig.gameDirectory + name, error);
    ProgramExit(kExitGameFileUnreadable);
}
