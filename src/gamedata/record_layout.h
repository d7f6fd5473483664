#pragma once
// Where the fields the program reads stand inside the game's records.
#include <cstddef>

namespace dvbullet {

namespace record_layout {

// PlayerRecord, 126 bytes of DVDATA.DAT.
constexpr std::size_t kPlayerName = 0;
constexpr std::size_t kPlayerNameMax = 40;
constexpr std::size_t kPlayerSecondText = 42;
constexpr std::size_t kPlayerSecondTextMax = 40;
constexpr std::size_t kPlayerFighters = 94;
constexpr std::size_t kPlayerCorpNumber = 106;
constexpr std::size_t kPlayerActiveFlag = 110;
constexpr std::size_t kPlayerAlignment = 116;
constexpr std::size_t kPlayerRank = 118;
constexpr std::size_t kPlayerCredits = 120;

// PlanetRecord, 126 bytes of DVDATA.DAT.
constexpr std::size_t kPlanetFirstText = 0;
constexpr std::size_t kPlanetFirstTextMax = 40;
constexpr std::size_t kPlanetSecondText = 42;
constexpr std::size_t kPlanetSecondTextMax = 40;
constexpr std::size_t kPlanetFighters = 108;
constexpr std::size_t kPlanetLevelCode = 110;
constexpr std::size_t kPlanetShields = 118;
constexpr std::size_t kPlanetCredits = 120;

// SectorRecord, 126 bytes of DVDATA.DAT.
constexpr std::size_t kSectorFighters = 104;
constexpr std::size_t kSectorOwner = 110;

// ShipRecord, 115 bytes of SHIPFILE.DAT.
constexpr std::size_t kShipFirstText = 0;
constexpr std::size_t kShipFirstTextMax = 44;
constexpr std::size_t kShipSecondText = 46;
constexpr std::size_t kShipSecondTextMax = 27;
constexpr std::size_t kShipType = 81;

}  // namespace record_layout

}  // namespace dvbullet
