#pragma once
// Small game installations for the bulletin tests, written byte by byte at
// the offsets the game's files use, independent of the program's decoders.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct FixtureTrader {
    int record = 2;       // 2 to 149
    std::string name;     // raw bytes
    int lengthByte = -1;  // -1: the name's own length
    std::int16_t fighters = 0;
    std::int16_t corpNumber = 0;
    std::int16_t activeFlag = 1;
    std::int16_t alignment = 0;
    std::int16_t rank = 0;
    double credits = 0;  // must be exact in the game's 6-byte format
    std::int16_t shipType = 0;
    double bank = 0;
};

struct FixturePlanet {
    int number = 2;  // 2 to 149
    std::int16_t fighters = 0;
    std::int16_t levelCode = 0;
    std::int16_t shields = 0;
    double credits = 0;
};

struct FixtureSector {
    int index = 0;  // 0 to 999
    std::int16_t fighters = 0;
    std::int16_t owner = 0;
};

struct FixtureGame {
    int versionByte = 111;                  // 111: 1.03, 162: 1.03d
    std::array<std::string, 16> shipNames;  // raw, colour codes and all
    std::vector<FixtureTrader> traders;
    std::vector<FixturePlanet> planets;
    std::vector<FixtureSector> sectors;
    bool shipFile = true;
    bool bankFile = true;
};

// Writes DREVIK.OVR, DREVIK.EXE, DVDATA.DAT and (as asked) SHIPFILE.DAT and
// ZADUVIVE.DAT into `dir`.
void WriteFixtureGame(const std::string& dir, const FixtureGame& game);

// The game's 6-byte money format of an amount it can hold exactly.
std::array<std::uint8_t, 6> FixtureMoney(double amount);

// The 200-byte configuration record.
std::string FixtureConfig(const std::string& gameDirectory, const std::string& asciiPath,
                          const std::string& ansiPath);
