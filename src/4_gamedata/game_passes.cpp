#include "4_gamedata/game_passes.h"

namespace {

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

}  // namespace

void ReadNextRecord(DosHandle handle, DataRecordBytes& buffer) {
    buffer.fill(0);
    DosRead(handle, buffer.data(), buffer.size());
}

TraderData LoadTrader(const GameFiles& files, int traderNumber) {
    TraderData trader;
    DataRecordBytes player;
    ReadRecordAt(files.dataFile, RecordOffset(traderNumber, kDataRecordSize), player);
    trader.player = DecodePlayerRecord(player);
    trader.credits = Real48ToDouble(trader.player.credits);
    ShipRecordBytes ship;
    ReadRecordAt(files.shipFile, RecordOffset(traderNumber, kShipRecordSize), ship);
    trader.ship = DecodeShipRecord(ship);
    if (files.bankFile != kNoHandle) {
        Real48 balance;
        ReadRecordAt(files.bankFile, RecordOffset(traderNumber - 1, kBankEntrySize), balance);
        trader.bankBalance = Real48ToDouble(balance);
    }
    return trader;
}

LoadedPlanet LoadPlanet(const GameFiles& files, int planetNumber) {
    LoadedPlanet planet;
    DataRecordBytes bytes;
    ReadRecordAt(files.dataFile, kPlanetByteBase + RecordOffset(planetNumber, kDataRecordSize), bytes);
    planet.record = DecodePlanetRecord(bytes);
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

void ScanPlanets(const GameFiles& files, GameTotals& totals) {
    for (int planet = kFirstPlanet; planet <= kLastPlanet; ++planet) {
        const LoadedPlanet loaded = LoadPlanet(files, planet);
        CountPlanet(totals, loaded.record, loaded.credits);
    }
}

void ScanSectors(const GameFiles& files, GameTotals& totals) {
    DosSeek(files.dataFile, std::int64_t{kFirstSectorRecord} * kDataRecordSize);
    DataRecordBytes sector;
    for (int i = 0; i < kSectorCount; ++i) {
        ReadNextRecord(files.dataFile, sector);
        CountSector(totals, DecodeSectorRecord(sector));
    }
}
