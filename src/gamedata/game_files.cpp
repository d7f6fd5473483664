#include "gamedata/game_files.h"

namespace dvbullet {

DosHandle OpenGameFile(const std::string& gameDirectory, const std::string& name, int& error) {
    const HostResult<DosHandle> opened = DosOpen(gameDirectory + name, DosAccess::ReadOnly);
    if (!opened) {
        error = opened.error();
        return kNoHandle;
    }
    return *opened;
}

bool OpenGameFiles(const std::string& gameDirectory, GameFiles& files, GameFileFailure& failure) {
    files = GameFiles{};
    for (const auto& [file, name] :
         {std::pair{&files.dataFile, kDataFileName}, {&files.shipFile, kShipFileName}}) {
        *file = GameFile(OpenGameFile(gameDirectory, name, failure.error));
        if (!file->present()) {
            failure.name = name;
            CloseGameFiles(files);
            return false;
        }
    }
    int absent = 0;  // a missing bank file means no bank balances
    files.bankFile = GameFile(OpenGameFile(gameDirectory, kBankFileName, absent));
    return true;
}

void CloseGameFiles(GameFiles& files) {
    for (GameFile* file : {&files.dataFile, &files.shipFile, &files.bankFile}) file->Close();
}

bool FindReadFailure(const GameFiles& files, GameFileFailure& failure) {
    for (const auto& [file, name] : {std::pair{&files.dataFile, kDataFileName},
                                     {&files.shipFile, kShipFileName},
                                     {&files.bankFile, kBankFileName}}) {
        const int error = file->ReadError();
        if (error != 0) {
            failure = GameFileFailure{name, error};
            return true;
        }
    }
    return false;
}

}  // namespace dvbullet
