/*
 * Decodes raw record bytes into structs, taking each field from its fixed offset in record_layout.
 * Numbers are signed 16-bit values passed on without range checks, and money stays in its six-byte
 * form for the caller to convert. The Into variants refill an existing record, and the plain
 * trader and ship decoders are built on them.
 */
#include "gamedata/records.h"

#include "gamedata/byte_order.h"
#include "gamedata/record_layout.h"

namespace dvbullet {

using namespace record_layout;

PlayerRecord DecodePlayerRecord(const DataRecordBytes& bytes) {
    PlayerRecord record;
    DecodePlayerRecordInto(bytes, record);
    return record;
}

void DecodePlayerRecordInto(const DataRecordBytes& bytes, PlayerRecord& record) {
    ReadLengthPrefixedInto(bytes, kPlayerName, kPlayerNameMax, record.name);
    ReadLengthPrefixedInto(bytes, kPlayerSecondText, kPlayerSecondTextMax, record.secondText);
    record.fighters = ReadInt16LE(bytes, kPlayerFighters);
    record.corpNumber = ReadInt16LE(bytes, kPlayerCorpNumber);
    record.activeFlag = ReadInt16LE(bytes, kPlayerActiveFlag);
    record.alignment = ReadInt16LE(bytes, kPlayerAlignment);
    record.rank = ReadInt16LE(bytes, kPlayerRank);
    // The six bytes from 120 end exactly at the record's 126.
    record.credits = ReadReal48(bytes, kPlayerCredits);
}

// The braces fill PlayerStanding by position, so the order here must match its declaration; both
// are 16-bit, and a swap would compile unnoticed.
PlayerStanding DecodePlayerStanding(const DataRecordBytes& bytes) {
    return {ReadInt16LE(bytes, kPlayerActiveFlag), ReadInt16LE(bytes, kPlayerRank)};
}

PlanetRecord DecodePlanetRecord(const DataRecordBytes& bytes) {
    // Starting from the numbers keeps both planet decoders in agreement on those fields.
    PlanetRecord record = DecodePlanetNumbers(bytes);
    record.firstText = ReadLengthPrefixed(bytes, kPlanetFirstText, kPlanetFirstTextMax);
    record.secondText = ReadLengthPrefixed(bytes, kPlanetSecondText, kPlanetSecondTextMax);
    return record;
}

PlanetRecord DecodePlanetNumbers(const DataRecordBytes& bytes) {
    PlanetRecord record;
    record.fighters = ReadInt16LE(bytes, kPlanetFighters);
    record.levelCode = ReadInt16LE(bytes, kPlanetLevelCode);
    record.shields = ReadInt16LE(bytes, kPlanetShields);
    record.credits = ReadReal48(bytes, kPlanetCredits);
    return record;
}

SectorRecord DecodeSectorRecord(const DataRecordBytes& bytes) {
    SectorRecord record;
    record.fighters = ReadInt16LE(bytes, kSectorFighters);
    // The sign matters: bytes FF FF give -1, which CountSector leaves out, whereas an unsigned
    // 65535 would be counted.
    record.owner = ReadInt16LE(bytes, kSectorOwner);
    return record;
}

ShipRecord DecodeShipRecord(const ShipRecordBytes& bytes) {
    ShipRecord record;
    DecodeShipRecordInto(bytes, record);
    return record;
}

void DecodeShipRecordInto(const ShipRecordBytes& bytes, ShipRecord& record) {
    ReadLengthPrefixedInto(bytes, kShipFirstText, kShipFirstTextMax, record.firstText);
    ReadLengthPrefixedInto(bytes, kShipSecondText, kShipSecondTextMax, record.secondText);
    // May lie outside 0 to 15; ShipTypeFor answers such a type with an empty name.
    record.shipType = ReadInt16LE(bytes, kShipType);
}

}  // namespace dvbullet
