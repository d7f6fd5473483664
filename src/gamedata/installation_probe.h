#pragma once
// Looks at the installed game: its version, from one byte of its overlay
// file, and its 16 ship-type names, from its executable.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gamedata/game_file.h"

namespace dvbullet {

struct ShipTypeName {
    std::string plainName;  // colour codes removed
    std::string ansiName;   // colour codes as ANSI escape sequences
};

constexpr int kShipTypeCount = 16;
using ShipTypeTable = std::array<ShipTypeName, kShipTypeCount>;

constexpr char kOverlayFileName[] = "DREVIK.OVR";
constexpr char kExecutableFileName[] = "DREVIK.EXE";

// How a look at one of the game's own files went.
enum class ProbeStatus { Read, NotOpened, ReadFailed };

struct OverlayProbe {
    ProbeStatus status = ProbeStatus::Read;
    int error = 0;                 // of the failed open or read
    std::string why;               // the host layer's reason for a refusal to open, where it gave one
    std::uint8_t versionByte = 0;  // 0 when the file is too short to hold it
    int gameVersion = 0;           // 1: version 1.03, 2: version 1.03d, 0: not known
};

struct ExecutableProbe {
    ProbeStatus status = ProbeStatus::Read;
    int error = 0;
    std::string why;
    ShipTypeTable shipTypes;
};

// Reads the version byte of the overlay file in `gameDirectory` (which ends
// in a separator).
OverlayProbe ProbeOverlay(const std::string& gameDirectory);
// Reads the ship-type names of game version `gameVersion` (1 or 2).
ExecutableProbe ProbeExecutable(const std::string& gameDirectory, int gameVersion);

// The same looks at a file in hand, open or in memory: the overlay's version
// byte (0 when it is too short to hold one), the game version it stands for
// (0 when not known), and the executable's ship-type names.
std::uint8_t ReadVersionByte(const GameFile& overlay);
int GameVersionOfByte(std::uint8_t versionByte);
ShipTypeTable ReadShipTypeNames(const GameFile& executable, int gameVersion);

// The text of the version found, as the progress window shows it.
std::string GameVersionText(int gameVersion);

// Replaces the first occurrence of `search` in `text` with `replacement`.
void ReplaceFirst(std::string& text, std::string_view search, std::string_view replacement);

// The two forms of one raw name from the executable's name list: the name
// up to its first zero byte, its other control bytes shown as "?".
ShipTypeName ShipNameForms(const std::string& rawName);

// Name of ship type `shipType`, empty for a type outside 0 to 15.
const ShipTypeName& ShipTypeFor(const ShipTypeTable& table, int shipType);

}  // namespace dvbullet
