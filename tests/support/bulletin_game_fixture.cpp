/*
 * Lays a described game out as raw files, starting from zero-filled strings and overwriting chosen
 * fields at fixed offsets, so whatever is not written stays zero. WriteFixtureGame drives the
 * work: it has each file's bytes built in memory, then hands them to WriteFile, while the Put
 * helpers store numbers, money and length-prefixed text. These helpers index without bounds
 * checks, so record numbers must keep to the ranges given in the fixture structs.
 */
#include "support/bulletin_game_fixture.h"

#include <cmath>
#include <stdexcept>

#include "support/scratch_dir.h"

namespace {

constexpr std::size_t kRecord = 126;
constexpr std::size_t kShipRecord = 115;
constexpr std::size_t kDataRecords = 1702;  // up to the last planet, record 1701

// Low byte first; the unsigned type keeps the bits of a negative value, so -2 is stored as FE FF.
void Put16(std::string& bytes, std::size_t at, std::int16_t value) {
    auto v = static_cast<std::uint16_t>(value);
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

void PutMoney(std::string& bytes, std::size_t at, double amount) {
    auto money = FixtureMoney(amount);
    for (std::size_t i = 0; i < money.size(); ++i) bytes[at + i] = static_cast<char>(money[i]);
}

// The length byte and the text are independent: a lengthByte of 0 or more is stored even when it
// disagrees with the text, and text beyond room is cut without lowering the length byte.
void PutText(std::string& bytes, std::size_t at, const std::string& text, int lengthByte, std::size_t room) {
    bytes[at] = static_cast<char>(lengthByte >= 0 ? lengthByte : static_cast<int>(text.size()));
    for (std::size_t i = 0; i < text.size() && i < room; ++i) bytes[at + 1 + i] = text[i];
}

std::string DataFile(const FixtureGame& game) {
    std::string data(kDataRecords * kRecord, '\0');
    for (const auto& t : game.traders) {
        std::size_t base = static_cast<std::size_t>(t.record) * kRecord;
        PutText(data, base, t.name, t.lengthByte, 40);
        Put16(data, base + 94, t.fighters);
        Put16(data, base + 106, t.corpNumber);
        Put16(data, base + 110, t.activeFlag);
        Put16(data, base + 116, t.alignment);
        Put16(data, base + 118, t.rank);
        PutMoney(data, base + 120, t.credits);
    }
    for (const auto& p : game.planets) {
        // Planet 2 lands on record 1554 and planet 149 on 1701, the last one the file has.
        std::size_t base = static_cast<std::size_t>(1552 + p.number) * kRecord;
        Put16(data, base + 108, p.fighters);
        Put16(data, base + 110, p.levelCode);
        Put16(data, base + 118, p.shields);
        PutMoney(data, base + 120, p.credits);
    }
    for (const auto& s : game.sectors) {
        std::size_t base = static_cast<std::size_t>(152 + s.index) * kRecord;
        Put16(data, base + 104, s.fighters);
        Put16(data, base + 110, s.owner);
    }
    return data;
}

std::string Executable(const FixtureGame& game) {
    std::size_t names = game.versionByte == 162 ? 85398 : 84630;
    std::string exe(names + std::size_t{16} * 23 + 64, '\0');
    for (std::size_t i = 0; i < 16; ++i) PutText(exe, names + i * 23, game.shipNames[i], -1, 22);
    return exe;
}

}  // namespace

// Byte 0 holds the binary exponent plus 128, the next 39 bits the fraction after an implied
// leading one, the top bit the sign. For 10, frexp gives 0.625 and 4, so byte 0 is 132 and the
// fraction, 0.25 * 2^39, puts 0x20 in byte 5; -10 makes that 0xA0.
std::array<std::uint8_t, 6> FixtureMoney(double amount) {
    std::array<std::uint8_t, 6> bytes{};
    if (amount == 0) return bytes;
    int exponent = 0;
    double mantissa = std::frexp(std::fabs(amount), &exponent);  // in [0.5, 1)
    double fraction = std::ldexp(2 * mantissa - 1, 39);
    if (fraction != std::floor(fraction) || exponent + 128 < 1 || exponent + 128 > 255) {
        throw std::invalid_argument("amount not exact in the game's money format");
    }
    std::uint64_t word = static_cast<std::uint64_t>(exponent + 128) |
                         (static_cast<std::uint64_t>(fraction) << 8) |
                         (amount < 0 ? std::uint64_t{1} << 47 : 0);
    for (std::size_t i = 0; i < 6; ++i) bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
    return bytes;
}

void WriteFixtureGame(const std::string& dir, const FixtureGame& game) {
    std::string overlay(64, '\0');
    overlay[4] = static_cast<char>(game.versionByte);
    WriteFile(dir + "/DREVIK.OVR", overlay);
    WriteFile(dir + "/DREVIK.EXE", Executable(game));
    WriteFile(dir + "/DVDATA.DAT", DataFile(game));
    if (game.shipFile) {
        std::string ships(150 * kShipRecord, '\0');
        for (const auto& t : game.traders)
            Put16(ships, static_cast<std::size_t>(t.record) * kShipRecord + 81, t.shipType);
        WriteFile(dir + "/SHIPFILE.DAT", ships);
    }
    if (game.bankFile) {
        std::string bank(std::size_t{150} * 6, '\0');
        // The bank file begins with record 1, so record 2 sits at offset 6; the ship file above
        // counts from record 0.
        for (const auto& t : game.traders) PutMoney(bank, static_cast<std::size_t>(t.record - 1) * 6, t.bank);
        WriteFile(dir + "/ZADUVIVE.DAT", bank);
    }
}

std::string FixtureConfig(const std::string& gameDirectory, const std::string& asciiPath,
                          const std::string& ansiPath) {
    // The limits are the full field widths, so an accepted path leaves at least one zero byte
    // behind it.
    if (gameDirectory.size() >= 60 || asciiPath.size() >= 70 || ansiPath.size() >= 70) {
        throw std::invalid_argument("path too long for the configuration record");
    }
    std::string record(200, '\0');
    record.replace(0, gameDirectory.size(), gameDirectory);
    record.replace(60, asciiPath.size(), asciiPath);
    record.replace(130, ansiPath.size(), ansiPath);
    return record;
}
