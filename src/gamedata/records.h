#pragma once
// The records of the game's data files, decoded from their bytes with
// explicit little-endian reads at fixed offsets.
#include <array>
#include <cstdint>
#include <string>

#include "gamedata/real48.h"

namespace dvbullet {

constexpr std::size_t kDataRecordSize = 126;  // DVDATA.DAT
constexpr std::size_t kShipRecordSize = 115;  // SHIPFILE.DAT
constexpr std::size_t kBankEntrySize = 6;     // ZADUVIVE.DAT
constexpr int kFirstTrader = 2;
constexpr int kLastTrader = 149;
constexpr int kFirstSectorRecord = 152;
constexpr int kSectorCount = 1000;
constexpr int kPlanetRecordBase = 1552;  // planet p is record 1552 + p
constexpr int kFirstPlanet = 2;          // planets 0 and 1 are never read
constexpr int kLastPlanet = 149;

using DataRecordBytes = std::array<std::uint8_t, kDataRecordSize>;
using ShipRecordBytes = std::array<std::uint8_t, kShipRecordSize>;

struct PlayerRecord {
    std::string name;        // at most 40 characters
    std::string secondText;  // at most 40 characters
    std::int16_t fighters = 0;
    std::int16_t corpNumber = 0;
    std::int16_t activeFlag = 0;
    std::int16_t alignment = 0;
    std::int16_t rank = 0;
    Real48 credits{};
};

struct PlanetRecord {
    std::string firstText;
    std::string secondText;
    std::int16_t fighters = 0;
    std::int16_t levelCode = 0;
    std::int16_t shields = 0;
    Real48 credits{};
};

struct SectorRecord {
    std::int16_t fighters = 0;
    std::int16_t owner = 0;
};

struct ShipRecord {
    std::string firstText;   // at most 44 characters
    std::string secondText;  // at most 27 characters
    std::int16_t shipType = 0;
};

PlayerRecord DecodePlayerRecord(const DataRecordBytes& bytes);
// The same into `record`, every field set, its texts kept in the room they
// had: a pass over all traders allocates nothing after the first.
void DecodePlayerRecordInto(const DataRecordBytes& bytes, PlayerRecord& record);
// The two fields of a player record the ranking reads, as DecodePlayerRecord
// gives them, without the record's texts.
struct PlayerStanding {
    std::int16_t activeFlag = 0;
    std::int16_t rank = 0;
};
PlayerStanding DecodePlayerStanding(const DataRecordBytes& bytes);
PlanetRecord DecodePlanetRecord(const DataRecordBytes& bytes);
// The same without its texts (left empty): what the planet pass counts.
PlanetRecord DecodePlanetNumbers(const DataRecordBytes& bytes);
SectorRecord DecodeSectorRecord(const DataRecordBytes& bytes);
ShipRecord DecodeShipRecord(const ShipRecordBytes& bytes);
void DecodeShipRecordInto(const ShipRecordBytes& bytes, ShipRecord& record);

struct TraderData {
    PlayerRecord player;
    ShipRecord ship;
    double credits = 0;
    double bankBalance = 0;
};

}  // namespace dvbullet
