/*
 * Opens, closes and error-checks the game's files as one set. The data and ship files must open or
 * the whole set fails, while the bank file may be absent.
 */
#include "4_gamedata/game_files.h"

DosHandle OpenGameFile(const std::string& gameDirectory, const std::string& name, int& error) {
    return DosOpen(gameDirectory + name, DosAccess::ReadOnly, error);
}

bool OpenGameFiles(const std::string& gameDirectory, GameFiles& files, GameFileFailure& failure) {
    // Overwrites the handles without closing them, so a set that is still open has to go through
    // CloseGameFiles first.
    files = GameFiles{};
    for (const auto& [handle, name] :
         {std::pair{&files.dataFile, kDataFileName}, {&files.shipFile, kShipFileName}}) {
        *handle = OpenGameFile(gameDirectory, name, failure.error);
        if (*handle == kNoHandle) {
            failure.name = name;
            // When the ship file fails, the data file is already open; closing the set releases it
            // and leaves kNoHandle behind.
            CloseGameFiles(files);
            return false;
        }
    }
    int absent = 0;  // a missing bank file means no bank balances
    files.bankFile = OpenGameFile(gameDirectory, kBankFileName, absent);
    return true;
}

void CloseGameFiles(GameFiles& files) {
    for (DosHandle* handle : {&files.dataFile, &files.shipFile, &files.bankFile}) {
        if (*handle != kNoHandle) DosClose(*handle);
        *handle = kNoHandle;
    }
}

bool FindReadFailure(const GameFiles& files, GameFileFailure& failure) {
    for (const auto& [handle, name] : {std::pair{files.dataFile, kDataFileName},
                                       {files.shipFile, kShipFileName},
                                       {files.bankFile, kBankFileName}}) {
        // An absent bank file counts as no error here.
        const int error = handle == kNoHandle ? 0 : DosReadError(handle);
        if (error != 0) {
            failure = GameFileFailure{name, error};
            return true;
        }
    }
    return false;
}
