/*
 * Turns record numbers into byte offsets, reads the records through the open game files and
 * converts their money to doubles. Traders and planets can be loaded singly, while the two scans
 * walk a whole range and add each record to the shared GameTotals. Reads report no errors here: a
 * failed one yields zeros, so totals can be relied on only after FindReadFailure returns false.
 */
#include "gamedata/game_passes.h"

#include <utility>

namespace dvbullet {

namespace {

// Byte offset of record `index` in a file of `size`-byte records, computed
// in signed 64 bits so no product wraps.
constexpr std::int64_t RecordOffset(std::int64_t index, std::size_t size) {
    // The size is cast to signed first, because multiplying by an unsigned 64-bit size would turn
    // a negative index into a huge value. Record 1554 of 126 bytes starts at 195804.
    return index * static_cast<std::int64_t>(size);
}

// The buffer's type fixes how much is read: 126, 115 or 6 bytes.
template <std::size_t N>
void ReadRecordAt(const GameFile& file, std::int64_t offset, std::array<std::uint8_t, N>& buffer) {
    file.ReadAt(offset, buffer.data(), buffer.size());
}

}  // namespace

DataRecordBytes ReadDataRecord(const GameFiles& files, int index) {
    DataRecordBytes bytes;
    ReadRecordAt(files.dataFile, RecordOffset(index, kDataRecordSize), bytes);
    return bytes;
}

TraderData LoadTrader(const GameFiles& files, int traderNumber) {
    TraderData trader;
    LoadTraderInto(files, traderNumber, trader);
    return trader;
}

void LoadTraderInto(const GameFiles& files, int traderNumber, TraderData& trader) {
    DecodePlayerRecordInto(ReadDataRecord(files, traderNumber), trader.player);
    trader.credits = Real48ToDouble(trader.player.credits);
    ShipRecordBytes ship;
    ReadRecordAt(files.shipFile, RecordOffset(traderNumber, kShipRecordSize), ship);
    DecodeShipRecordInto(ship, trader.ship);
    // Cleared first, since a reused `trader` may still hold the previous trader's balance.
    trader.bankBalance = 0;
    if (files.bankFile.present()) {
        Real48 balance;
        // Bank entries start at trader 1, unlike the other two files: trader 2 is at byte 252 of
        // the data file, 230 of the ship file and 6 of the bank file.
        ReadRecordAt(files.bankFile, RecordOffset(traderNumber - 1, kBankEntrySize), balance);
        trader.bankBalance = Real48ToDouble(balance);
    }
}

namespace {

LoadedPlanet PlanetOf(PlanetRecord record) {
    LoadedPlanet planet;
    planet.record = std::move(record);
    planet.credits = Real48ToDouble(planet.record.credits);
    return planet;
}

}  // namespace

LoadedPlanet LoadPlanet(const GameFiles& files, int planetNumber) {
    return PlanetOf(DecodePlanetRecord(ReadDataRecord(files, kPlanetRecordBase + planetNumber)));
}

// Level 1 adds to planetCount alone. Level 3 also counts as a citadel, in slot 1 of
// citadelLevelCount; level 6 goes in slot 4 and is the only one whose shields count.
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
    // Owners from -9 to 1 are left out, so 2 and -10 both count.
    if (sector.owner > 1 || sector.owner < -9)
        totals.fightersInSectors = AddWrapped(totals.fightersInSectors, sector.fighters);
}

void ScanPlanets(const GameFiles& files, GameTotals& totals) {
    // Covers records 1554 to 1701.
    ForEachDataRecord(files, kPlanetRecordBase + kFirstPlanet, kLastPlanet - kFirstPlanet + 1,
                      [&](int, const DataRecordBytes& bytes) {
                          const LoadedPlanet loaded = PlanetOf(DecodePlanetNumbers(bytes));
                          CountPlanet(totals, loaded.record, loaded.credits);
                      });
}

void ScanSectors(const GameFiles& files, GameTotals& totals) {
    ForEachDataRecord(files, kFirstSectorRecord, kSectorCount, [&](int, const DataRecordBytes& bytes) {
        CountSector(totals, DecodeSectorRecord(bytes));
    });
}

}  // namespace dvbullet
