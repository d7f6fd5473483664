#pragma once
// The game's three data files, open for a bulletin run.
#include <string>

#include "gamedata/game_file.h"
#include "host/dos_file.h"
#include "host/host_result.h"

namespace dvbullet {

// The game files of a bulletin run; the bank file may be absent.
struct GameFiles {
    GameFile dataFile;  // DVDATA.DAT
    GameFile shipFile;  // SHIPFILE.DAT
    GameFile bankFile;  // ZADUVIVE.DAT, not present() when absent
};

constexpr char kDataFileName[] = "DVDATA.DAT";
constexpr char kShipFileName[] = "SHIPFILE.DAT";
constexpr char kBankFileName[] = "ZADUVIVE.DAT";

// A game file that could not be opened or read: its name in the game
// directory and the host's error number.
struct GameFileFailure {
    std::string name;
    int error = 0;
    std::string why;  // the host layer's reason for a refusal, where it gave one
};

// Opens `name` in `gameDirectory` (which ends in a separator), only for
// reading: the run never writes the game's files.
HostResult<DosHandle> OpenGameFile(const std::string& gameDirectory, const std::string& name);

// Opens the data and ship files, which the run needs, and the bank file
// when it is there. False, with the file that failed, when a needed one
// cannot be opened (those opened are closed again).
bool OpenGameFiles(const std::string& gameDirectory, GameFiles& files, GameFileFailure& failure);
void CloseGameFiles(GameFiles& files);

// True, with the first file whose read failed (not merely came up short),
// when a read through any of the files has failed.
bool FindReadFailure(const GameFiles& files, GameFileFailure& failure);

}  // namespace dvbullet
