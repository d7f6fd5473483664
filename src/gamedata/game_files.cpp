/*
 * Manages the handles a bulletin run reads the game through. OpenGameFiles fills a GameFiles,
 * treating two files as needed and the bank file as optional. The passes then read through it, and
 * FindReadFailure asks each file whether any read failed. Since the handle keeps that error, ask
 * before CloseGameFiles.
 */
#include "gamedata/game_files.h"

namespace dvbullet {

HostResult<DosHandle> OpenGameFile(const std::string& gameDirectory, const std::string& name) {
    return DosOpen(gameDirectory + name, DosAccess::ReadOnly);
}

bool OpenGameFiles(const std::string& gameDirectory, GameFiles& files, GameFileFailure& failure) {
    files = GameFiles{};
    for (const auto& [file, name] :
         {std::pair{&files.dataFile, kDataFileName}, {&files.shipFile, kShipFileName}}) {
        const HostResult<DosHandle> opened = OpenGameFile(gameDirectory, name);
        if (!opened) {
            failure = GameFileFailure{name, opened.error(), opened.reason()};
            // When the ship file fails, the data file is already open and is closed here; members
            // not yet reached are still absent from the reset above.
            CloseGameFiles(files);
            return false;
        }
        *file = GameFile(*opened);
    }
    // A missing bank file means no bank balances.
    files.bankFile = GameFile(OpenGameFile(gameDirectory, kBankFileName).valueOr(kNoHandle));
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
            // Only an open can carry a reason for a refusal, so it stays empty here.
            failure = GameFileFailure{name, error, {}};
            return true;
        }
    }
    return false;
}

}  // namespace dvbullet
