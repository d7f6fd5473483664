#pragma once
// Reading traders and planets, and the planet and sector passes, through
// the game files. A read that fails leaves zeros and is kept by the file's
// handle for the caller to find once the pass is done.
#include <algorithm>
#include <array>
#include <cstdint>

#include "gamedata/game_files.h"
#include "gamedata/game_totals.h"
#include "gamedata/records.h"

namespace dvbullet {

// Data record `index` of DVDATA.DAT: traders, sectors and planets alike.
DataRecordBytes ReadDataRecord(const GameFiles& files, int index);

// Calls visit(index, bytes) for the `count` data records from `first` on, in
// file order, read a batch at a time: a pass over a thousand sectors costs
// a few dozen reads, not one per record.
template <typename Visit>
void ForEachDataRecord(const GameFiles& files, int first, int count, Visit visit) {
    constexpr int kBatch = 32;
    std::array<DataRecordBytes, kBatch> batch;
    static_assert(sizeof batch == kBatch * kDataRecordSize, "records lie end to end");
    for (int done = 0; done < count; done += kBatch) {
        const int n = std::min(kBatch, count - done);
        files.dataFile.ReadAt(std::int64_t{first + done} * static_cast<std::int64_t>(kDataRecordSize),
                              batch.data(), static_cast<std::size_t>(n) * kDataRecordSize);
        for (int i = 0; i < n; ++i) visit(first + done + i, batch[static_cast<std::size_t>(i)]);
    }
}

TraderData LoadTrader(const GameFiles& files, int traderNumber);
// The same into `trader`, every field set anew, its texts in the room they
// had from the trader before.
void LoadTraderInto(const GameFiles& files, int traderNumber, TraderData& trader);

struct LoadedPlanet {
    PlanetRecord record;
    double credits = 0;
};
LoadedPlanet LoadPlanet(const GameFiles& files, int planetNumber);

void ScanPlanets(const GameFiles& files, GameTotals& totals);
void ScanSectors(const GameFiles& files, GameTotals& totals);

// Adds one planet into the totals by the planet pass's rules.
void CountPlanet(GameTotals& totals, const PlanetRecord& planet, double credits);
// Adds one sector's fighters when its owner counts.
void CountSector(GameTotals& totals, const SectorRecord& sector);

}  // namespace dvbullet
