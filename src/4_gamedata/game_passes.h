#pragma once
// Reading traders and planets, and the planet and sector passes, through
// the open game files. A read that fails leaves zeros and is kept by the
// file's handle for the caller to find once the pass is done.
#include "4_gamedata/game_files.h"
#include "4_gamedata/game_totals.h"
#include "4_gamedata/records.h"
#include "6_host/dos_file.h"

// Reads the data file's next record at the handle's position; what a file
// cut short lacks reads as zero bytes, never as an earlier record's.
void ReadNextRecord(DosHandle handle, DataRecordBytes& buffer);

TraderData LoadTrader(const GameFiles& files, int traderNumber);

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
