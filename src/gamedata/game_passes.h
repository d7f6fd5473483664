#pragma once
// Reading traders and planets, and the planet and sector passes, through the
// handles of gameFiles.
#include "gamedata/game_totals.h"
#include "gamedata/records.h"
#include "host/dos_file.h"

// Reads the data file's next record at the handle's position; what a file
// cut short lacks reads as zero bytes, never as an earlier record's.
void ReadNextRecord(DosHandle handle, DataRecordBytes& buffer);

TraderData LoadTrader(int traderNumber);

struct LoadedPlanet {
    PlanetRecord record;
    double credits = 0;
};
LoadedPlanet LoadPlanet(int planetNumber);

void ScanPlanets(GameTotals& totals);
void ScanSectors(GameTotals& totals);

// Adds one planet into the totals by the planet pass's rules.
void CountPlanet(GameTotals& totals, const PlanetRecord& planet, double credits);
// Adds one sector's fighters when its owner counts.
void CountSector(GameTotals& totals, const SectorRecord& sector);
