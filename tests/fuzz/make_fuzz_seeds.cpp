// make_fuzz_seeds DIRECTORY: writes the seed games of make_fuzz, each a small
// carving (game_carving.h) of an invented game. The corpus holds its output;
// run it again after changing a seed here.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game_carving.h"

namespace {

using namespace carving;

// Record sizes of the data and ship files. Records are counted from 0, so record n starts at n
// times the size; record 2 of the data file starts at byte 252.
constexpr std::size_t kRecord = 126;
constexpr std::size_t kShipRecord = 115;
constexpr std::size_t kNameListV1 = 84630;
constexpr std::size_t kNameListV2 = 85398;

// Low byte first, negatives in two's complement: -30 becomes E2 FF. The caller's buffer must
// already hold both bytes.
void PutInt16(Bytes& bytes, std::size_t offset, int value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
}

// Nothing here clamps the text, so the caller must leave room for the length byte and all
// characters. A trader's name of 48 characters runs past its 40-character field on purpose, into
// bytes no later field of that record uses.
void PutText(Bytes& bytes, std::size_t offset, const std::string& text) {
    bytes[offset] = static_cast<std::uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) bytes[offset + 1 + i] = static_cast<std::uint8_t>(text[i]);
}

// A positive amount as a Real48: exponent 129 + the power of two, 39 fraction
// bits; zero is six zero bytes.
void PutReal48(Bytes& bytes, std::size_t offset, double value) {
    // Relies on the buffer being freshly zeroed, as it is in each caller.
    if (value == 0) return;
    int power = 0;
    const double mantissa = std::frexp(value, &power);  // value = mantissa * 2^power, 0.5 <= mantissa < 1
    // Doubling the mantissa and taking 1 away drops the leading one bit, which the format implies.
    // The cast cuts off what does not fit in 39 bits.
    const auto fraction = static_cast<std::uint64_t>(std::ldexp(2 * mantissa - 1, 39));
    // For 3, mantissa 0.75 and power 2 give exponent byte 130 and fraction 2^38, so the bytes are
    // 82 00 00 00 00 40. The fraction stays below 2^39, which keeps the top bit, the sign, clear.
    const std::uint64_t word = fraction << 8 | static_cast<std::uint64_t>(power - 1 + 129);
    for (std::size_t i = 0; i < 6; ++i) bytes[offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

struct Trader {
    int record;
    std::string name;
    int rank, alignment, corp, fighters, shipType;
    double credits, bank;
};

struct Planet {
    int number;
    int levelCode, fighters, shields;
    double credits;
};

void PutOverlay(Carver& carver, std::uint8_t versionByte) {
    carver.SetSize(kOverlay, 8);
    carver.Put(kOverlay, 0, {'O', 'V', 'R', 0, versionByte, 0, 0, 0});
}

// The file ends right behind the sixteen 23-byte entries. Entries without a name keep length zero,
// and names past the sixteenth are dropped.
void PutNameList(Carver& carver, std::size_t offset, const std::vector<std::string>& names) {
    carver.SetSize(kExecutable, offset + std::size_t{16} * 23);
    Bytes list(std::size_t{16} * 23);
    for (std::size_t i = 0; i < names.size() && i < 16; ++i) PutText(list, i * 23, names[i]);
    carver.Put(kExecutable, offset, list);
}

// The file sizes must be set too, before or after, because carving takes each patch offset modulo
// the file's size.
void PutTraders(Carver& carver, const std::vector<Trader>& traders) {
    for (const Trader& t : traders) {
        Bytes player(kRecord);
        PutText(player, 0, t.name);
        PutInt16(player, 94, t.fighters);
        PutInt16(player, 106, t.corp);
        PutInt16(player, 110, 1);
        PutInt16(player, 116, t.alignment);
        PutInt16(player, 118, t.rank);
        PutReal48(player, 120, t.credits);
        carver.Put(kData, static_cast<std::size_t>(t.record) * kRecord, player);
        Bytes ship(kShipRecord);
        PutText(ship, 0, t.name + "'s ship");
        PutInt16(ship, 81, t.shipType);
        carver.Put(kShips, static_cast<std::size_t>(t.record) * kShipRecord, ship);
        Bytes bank(6);
        PutReal48(bank, 0, t.bank);
        // Bank entries start with trader 1, not 0: trader 2 is at byte 6, and trader 149 ends at
        // byte 894, the full bank size. A record number of 0 would wrap around.
        carver.Put(kBank, static_cast<std::size_t>(t.record - 1) * 6, bank);
    }
}

// Planet n sits in record 1552 + n, so planet 149 takes record 1701, the last one FullSizes makes
// room for.
void PutPlanets(Carver& carver, const std::vector<Planet>& planets) {
    for (const Planet& p : planets) {
        Bytes planet(kRecord);
        PutText(planet, 0, "Planet " + std::to_string(p.number));
        PutInt16(planet, 108, p.fighters);
        PutInt16(planet, 110, p.levelCode);
        PutInt16(planet, 118, p.shields);
        PutReal48(planet, 120, p.credits);
        carver.Put(kData, static_cast<std::size_t>(1552 + p.number) * kRecord, planet);
    }
}

// Pairs go to every seventh record from 152, behind the last trader record, 149: the fifth pair
// lands in record 180.
void PutSectors(Carver& carver, const std::vector<std::pair<int, int>>& fightersAndOwners) {
    for (std::size_t i = 0; i < fightersAndOwners.size(); ++i) {
        Bytes sector(kRecord);
        PutInt16(sector, 104, fightersAndOwners[i].first);
        PutInt16(sector, 110, fightersAndOwners[i].second);
        // Only the fighters and the owner, 8 bytes from 104.
        carver.Put(kData, (152 + 7 * i) * kRecord + 104, Bytes(sector.begin() + 104, sector.begin() + 112));
    }
}

void FullSizes(Carver& carver) {
    carver.SetSize(kData, 1702 * kRecord);
    carver.SetSize(kShips, 150 * kShipRecord);
    carver.SetSize(kBank, std::size_t{149} * 6);
}

// Codes at the front, in the middle and doubled, and a lone tilde. PutText does not clamp, so a
// name may have at most 22 characters or it spills into the next entry.
const std::vector<std::string> kShipNames = {"~cSkiff",
                                             "~dMerchant ~DHauler",
                                             "Courier",
                                             "~bBrawler",
                                             "~g~GGlider",
                                             "~EBarge",
                                             "~CLancer",
                                             "~4Warden",
                                             "~FMystic",
                                             "~IPatrol",
                                             "~BRaider ~b~bMk II",
                                             "~KBulwark",
                                             "~JEmber",
                                             "~q~5Phantom",
                                             "~x Tilde ~ Test",
                                             "~fDreadnought Prime"};

Carver FullGame() {
    Carver carver;
    PutOverlay(carver, 111);
    PutNameList(carver, kNameListV1, kShipNames);
    FullSizes(carver);
    // Covers two equal ranks, a gap in the record numbers, an escape sequence in a name, negative
    // values and ship type 99, far beyond the sixteen names.
    PutTraders(carver, {{2, "Maren Ashgrove", 120, 50, 1, 400, 3, 15000.5, 2500},
                        {3, "Corwin Dunmore", 900, -30, 0, 1200, 10, 750000, 125000},
                        {4, "Quill \x1b[5mBlink", 120, 0, 12, 0, 15, 1, 0},
                        {7, "Ysolde of the Long Name That Goes On Past Thirty", -5, -400, 123, -20, 99,
                         3.25e9, 1e12}});
    PutPlanets(carver,
               {{2, 1, 500, 10, 1000}, {3, 2, 40, 100, 2e6}, {5, 6, 3000, 250, 12345.67}, {9, 7, 1, 1, 1}});
    PutSectors(carver, {{10, 2}, {10, 1}, {25, -10}, {-3, 5}, {500, 0}});
    return carver;
}

// Only the flag makes the bank file absent; its size and the trader's bank patch are still
// encoded. make_fuzz carries on without a bank file.
Carver SecondVersionWithoutBank() {
    Carver carver;
    PutOverlay(carver, 162);
    PutNameList(carver, kNameListV2, {"Alpha", "~dBeta", "Gamma~"});
    FullSizes(carver);
    carver.LeaveOut(kBank);
    PutTraders(carver, {{2, "Esko Farrow", 7, 7, 7, 7, 1, 77, 0}});
    return carver;
}

// The data file holds two whole records and 48 bytes of a third, the ship file not even one. The
// bank file is present but empty, as its size stays 0.
Carver EmptyGame() {
    Carver carver;
    PutOverlay(carver, 111);
    carver.SetSize(kExecutable, 100);  // the name list lies past its end
    carver.SetSize(kData, 300);
    carver.SetSize(kShips, 10);
    return carver;
}

Carver UnknownVersion() {
    Carver carver;
    PutOverlay(carver, 110);
    carver.SetSize(kExecutable, 10);
    return carver;
}

// make_fuzz still reads the ship names from the executable before it stops at the absent file.
Carver MissingShipFile() {
    Carver carver = FullGame();
    carver.LeaveOut(kShips);
    return carver;
}

// Every trader, planet and sector at the far end of its ranges.
Carver ExtremeValues() {
    Carver carver;
    PutOverlay(carver, 162);
    // Each name is eleven two-character codes, exactly the 22 characters an entry holds.
    PutNameList(carver, kNameListV2, std::vector<std::string>(16, "~q~5~c~f~d~D~b~g~E~C~4"));
    FullSizes(carver);
    std::vector<Trader> traders;
    std::vector<Planet> planets;
    // Gives 22 traders and planets, from 2 to 149. Odd and even numbers alternate, so both ends of
    // the rank range occur, and n % 17 also reaches 16, one more than the last name's index.
    for (int n = 2; n <= 149; n += 7) {
        traders.push_back({n, std::string(40, '\xDB'), n % 2 ? 32767 : -32768, -32768, -32768, 32767, n % 17,
                           1.7e38, 1.7e38});
        planets.push_back({n, n % 2 ? 6 : 32767, 32767, 32767, 1.7e38});
    }
    PutTraders(carver, traders);
    PutPlanets(carver, planets);
    // Twenty sectors of one owner add up to 655340 fighters, well past 16 bits.
    std::vector<std::pair<int, int>> sectors(20, {32767, 2});
    PutSectors(carver, sectors);
    return carver;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds DIRECTORY\n");
        return 2;
    }
    const std::vector<std::pair<const char*, Carver>> seeds = {{"full_game_v1", FullGame()},
                                                               {"no_bank_v2", SecondVersionWithoutBank()},
                                                               {"empty_game", EmptyGame()},
                                                               {"unknown_version", UnknownVersion()},
                                                               {"missing_ship_file", MissingShipFile()},
                                                               {"extreme_values", ExtremeValues()}};
    for (const auto& [name, carver] : seeds) {
        const Bytes bytes = carver.Encode();
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open makes the write fail as well, so this also catches a directory that does
        // not exist. Seeds written before the failure stay.
        if (!out) {
            std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
