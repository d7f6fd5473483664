#pragma once
// Looks at the installed game: its version and its 16 ship-type names.
#include <array>
#include <string>

struct ShipTypeName {
    std::string plainName;  // colour codes removed
    std::string ansiName;   // colour codes as ANSI escape sequences
};

constexpr int kShipTypeCount = 16;
extern std::array<ShipTypeName, kShipTypeCount> shipTypeTable;
extern int gameVersion;  // 1: version 1.03, 2: version 1.03d

// Reads the version and ship-type names from the game directory of
// bulletinConfig, prints the version on row 6 of the active window, clears
// gameTotals. Ends the program with 96, 97 or 100.
void ProbeInstallation();

// Replaces the first occurrence of `search` in `text` with `replacement`.
void ReplaceFirst(std::string& text, const std::string& search, const std::string& replacement);

// The two forms of one raw name from the executable's name list.
ShipTypeName ShipNameForms(const std::string& rawName);

// Name of ship type `shipType`, empty for a type outside 0 to 15.
const ShipTypeName& ShipTypeFor(int shipType);
