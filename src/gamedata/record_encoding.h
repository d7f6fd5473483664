#pragma once
// The inverse of the record decoders: puts a record's fields into its bytes,
// leaving the bytes the program never reads as they were. For the sample
// game tool and the tests; the program itself never writes the game's files.
#include "gamedata/records.h"

namespace dvbullet {

void EncodePlayerRecord(const PlayerRecord& record, DataRecordBytes& bytes);
void EncodePlanetRecord(const PlanetRecord& record, DataRecordBytes& bytes);
void EncodeSectorRecord(const SectorRecord& record, DataRecordBytes& bytes);
void EncodeShipRecord(const ShipRecord& record, ShipRecordBytes& bytes);

// Money as the game stores it (DoubleToReal48, its result code dropped).
Real48 MoneyToReal48(double amount);

}  // namespace dvbullet
