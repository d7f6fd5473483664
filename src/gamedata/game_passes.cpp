#include "gamedata/game_passes.h"

#include "gamedata/game_files.h"

namespace {

// One buffer per record kind, reused for every read of that kind.
DataRecordBytes playerBuffer;
DataRecordBytes planetBuffer;
DataRecordBytes sectorBuffer;
ShipRecordBytes shipBuffer;
Real48 bankBuffer;

// Byte offset of record `index` in a file of `size`-byte records, computed
// in signed 64 bits so no product wraps.
constexpr std::int64_t RecordOffset(std::int64_t index, std::size_t size) {
    return index * static_cast<std::int64_t>(size);
}

constexpr std::int64_t kPlanetByteBase = RecordOffset(kPlanetRecordBase, kDataRecordSize);

// One read at `offset`; whatever the file does not hold reads as zero, so a
// file cut short never leaves bytes of an earlier record behind.
template <std::size_t N>
void ReadRecordAt(DosHandle handle, std::int64_t offset, std::array<std::uint8_t, N>& buffer) {
    buffer.fill(0);
    DosReadAt(handle, offset, buffer.data(), buffer.size());
}

// The next record at the current position; at the end of the file the
// bytes it does not hold stay zero.
}  // namespace

void ReadNextRecord(DosHandle handle, DataRecordBytes& buffer) {
    buffer.fill(0);
    DosRead(handle, buffer.data(), buffer.size());
}

TraderData LoadTrader(int traderNumber) {
    TraderData trader;
    ReadRecordAt(gameFiles.dataFile, RecordOffset(traderNumber, kDataRecordSize), playerBuffer);
    trader.player = DecodePlayerRecord(playerBuffer);
    trader.credits = Real48ToDouble(trader.player.credits);
    ReadRecordAt(gameFiles.shipFile, RecordOffset(traderNumber, kShipRecordSize), shipBuffer);
    trader.ship = DecodeShipRecord(shipBuffer);
    if (gameFiles.bankFile != kNoHandle) {
        ReadRecordAt(gameFiles.bankFile, RecordOffset(traderNumber - 1, kBankEntrySize), bankBuffer);
        trader.bankBalance = Real48ToDouble(bankBuffer);
    }
    return trader;
}

LoadedPlanet LoadPlanet(int planetNumber) {
    LoadedPlanet planet;
    ReadRecordAt(gameFiles.dataFile, kPlanetByteBase + RecordOffset(planetNumber, kDataRecordSize),
                 planetBuffer);
    planet.record = DecodePlanetRecord(planetBuffer);
    planet.credits = Real48ToDouble(planet.record.credits);
    return planet;
}

void CountPlanet(GameTotals& totals, const PlanetRecord& planet, double credits) {
    const int level = planet.levelCode;
    if (level <= 0) return;
    ++totals.planetCount;
    if (level <= 1) return;
    ++totals.citadelPlanetCount;
    // Level codes above 6 belong to no citadel level the bulletin knows; the
    // planet still has a citadel, so its credits and fighters count.
    if (level <= 6) ++totals.citadelLevelCount[static_cast<std::size_t>(level - 2)];
    totals.creditsInCitadels = AddExtended(totals.creditsInCitadels, credits);
    totals.fightersOnPlanets = AddWrapped(totals.fightersOnPlanets, planet.fighters);
    if (level == 6) totals.shieldsInUse = AddWrapped(totals.shieldsInUse, planet.shields);
}

void CountSector(GameTotals& totals, const SectorRecord& sector) {
    if (sector.fighters == 0) return;
    if (sector.owner > 1 || sector.owner < -9)
        totals.fightersInSectors = AddWrapped(totals.fightersInSectors, sector.fighters);
}

void ScanPlanets(GameTotals& totals) {
    for (int planet = kFirstPlanet; planet <= kLastPlanet; ++planet) {
        const LoadedPlanet loaded = LoadPlanet(planet);
        CountPlanet(totals, loaded.record, loaded.credits);
    }
}

void ScanSectors(GameTotals& totals) {
    DosSeek(gameFiles.dataFile, std::int64_t{kFirstSectorRecord} * kDataRecordSize);
    for (int i = 0; i < kSectorCount; ++i) {
        ReadNextRecord(gameFiles.dataFile, sectorBuffer);
        CountSector(totals, DecodeSectorRecord(sectorBuffer));
    }
}
