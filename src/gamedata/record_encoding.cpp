/*
 * Puts the fields of a record into its raw bytes, at the same offsets the decoders read. The
 * caller supplies the array already filled, since an encoder sets only its own fields. Credits are
 * held as Real48 and so are written without another rounding; MoneyToReal48 makes such a value
 * from a double.
 */
#include "gamedata/record_encoding.h"

#include "gamedata/byte_order.h"
#include "gamedata/record_layout.h"

namespace dvbullet {

using namespace record_layout;

void EncodePlayerRecord(const PlayerRecord& record, DataRecordBytes& bytes) {
    WriteLengthPrefixed(bytes, kPlayerName, record.name, kPlayerNameMax);
    WriteLengthPrefixed(bytes, kPlayerSecondText, record.secondText, kPlayerSecondTextMax);
    WriteInt16LE(bytes, kPlayerFighters, record.fighters);
    WriteInt16LE(bytes, kPlayerCorpNumber, record.corpNumber);
    WriteInt16LE(bytes, kPlayerActiveFlag, record.activeFlag);
    WriteInt16LE(bytes, kPlayerAlignment, record.alignment);
    WriteInt16LE(bytes, kPlayerRank, record.rank);
    WriteReal48(bytes, kPlayerCredits, record.credits);
}

void EncodePlanetRecord(const PlanetRecord& record, DataRecordBytes& bytes) {
    WriteLengthPrefixed(bytes, kPlanetFirstText, record.firstText, kPlanetFirstTextMax);
    WriteLengthPrefixed(bytes, kPlanetSecondText, record.secondText, kPlanetSecondTextMax);
    WriteInt16LE(bytes, kPlanetFighters, record.fighters);
    WriteInt16LE(bytes, kPlanetLevelCode, record.levelCode);
    WriteInt16LE(bytes, kPlanetShields, record.shields);
    WriteReal48(bytes, kPlanetCredits, record.credits);
}

// Players, planets and sectors share one array type, so the compiler does not notice a sector
// encoded into a player's bytes. The caller must match the encoder to the record's number.
void EncodeSectorRecord(const SectorRecord& record, DataRecordBytes& bytes) {
    WriteInt16LE(bytes, kSectorFighters, record.fighters);
    WriteInt16LE(bytes, kSectorOwner, record.owner);
}

void EncodeShipRecord(const ShipRecord& record, ShipRecordBytes& bytes) {
    WriteLengthPrefixed(bytes, kShipFirstText, record.firstText, kShipFirstTextMax);
    WriteLengthPrefixed(bytes, kShipSecondText, record.secondText, kShipSecondTextMax);
    WriteInt16LE(bytes, kShipType, record.shipType);
}

// The dropped code loses no safety of range: an amount too large gives the largest Real48 of its
// sign, one too small or not a number gives zero.
Real48 MoneyToReal48(double amount) {
    Real48 value{};
    DoubleToReal48(amount, value);
    return value;
}

}  // namespace dvbullet
