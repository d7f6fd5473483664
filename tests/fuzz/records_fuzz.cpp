// Any bytes as trader, planet and sector records of DVDATA.DAT and as a ship
// record of SHIPFILE.DAT: every text is the front of its field, never longer
// than its clamp, and the money is the six bytes at its place.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "gamedata/records.h"

using namespace dvbullet;

namespace {

template <typename Record>
Record Carve(const std::uint8_t* data, std::size_t size) {
    Record bytes{};
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
    return bytes;
}

// A length-prefixed text: the first min(length byte, clamp) bytes behind it.
template <typename Record>
void CheckText(const Record& bytes, std::size_t offset, std::size_t clamp, const std::string& text) {
    const std::size_t length = std::min<std::size_t>(bytes[offset], clamp);
    FUZZ_CHECK(text.size() == length, "text length breaks its clamp");
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset) + 1;
    FUZZ_CHECK(text == std::string(first, first + static_cast<std::ptrdiff_t>(length)),
               "text is not the bytes behind its length");
}

template <typename Record>
void CheckMoney(const Record& bytes, std::size_t offset, const Real48& money) {
    FUZZ_CHECK(std::equal(money.begin(), money.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset)),
               "money is not the six bytes at its place");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DataRecordBytes record = Carve<DataRecordBytes>(data, size);
    const PlayerRecord player = DecodePlayerRecord(record);
    CheckText(record, 0, 40, player.name);
    CheckText(record, 42, 40, player.secondText);
    CheckMoney(record, 120, player.credits);

    const PlanetRecord planet = DecodePlanetRecord(record);
    CheckText(record, 0, 40, planet.firstText);
    CheckText(record, 42, 40, planet.secondText);
    CheckMoney(record, 120, planet.credits);

    DecodeSectorRecord(record);

    // The ship record takes the bytes behind the data record when there are
    // enough, so both kinds see varied input.
    const std::size_t shipStart = size > kDataRecordSize ? kDataRecordSize : 0;
    const ShipRecordBytes shipBytes = Carve<ShipRecordBytes>(data + shipStart, size - shipStart);
    const ShipRecord ship = DecodeShipRecord(shipBytes);
    CheckText(shipBytes, 0, 44, ship.firstText);
    CheckText(shipBytes, 46, 27, ship.secondText);
    return 0;
}
