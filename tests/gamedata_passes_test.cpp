/*
 * Checks the totals gathered from planets and sectors. CountPlanet and CountSector are tried on
 * single records, with tables around the limits of each rule; ScanPlanets and ScanSectors then run
 * over whole file images to show which records they visit. For damaged files the wanted totals
 * come from Expected, which applies the same rules directly to the bytes without the record
 * decoders. Both sides treat bytes behind the end of the file as zero, which lets files of
 * different lengths be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "4_gamedata/game_passes.h"
#include "support/game_fixture.h"

namespace {

// Builds a decoded planet from plain ints, which must fit into 16 bits. CountPlanet takes its
// amount of credits as a separate argument, so the record's own credits can stay at exponent 0,
// which is zero.
PlanetRecord Planet(int levelCode, int fighters, int shields, std::uint8_t creditsExponent = 0) {
    PlanetRecord planet;
    planet.levelCode = static_cast<std::int16_t>(levelCode);
    planet.fighters = static_cast<std::int16_t>(fighters);
    planet.shields = static_cast<std::int16_t>(shields);
    planet.credits = {creditsExponent, 0, 0, 0, 0, 0};
    return planet;
}

struct PlanetCase {
    int levelCode;
    int fighters;
    int shields;
    double credits;
    // Expected totals after the one planet.
    int planets;
    int citadels;
    // Indexed by levelCode - 2: code 2 is element 0 and code 6 is element 4.
    std::array<int, 5> levels;
    int shieldsInUse;
    double creditsInCitadels;
    int fightersOnPlanets;
};

TEST(CountPlanet, FollowsTheLevelCode) {
    const PlanetCase cases[] = {
        {-32768, 500, 50, 1000, 0, 0, {0, 0, 0, 0, 0}, 0, 0, 0},
        {-1, 500, 50, 1000, 0, 0, {0, 0, 0, 0, 0}, 0, 0, 0},
        {0, 500, 50, 1000, 0, 0, {0, 0, 0, 0, 0}, 0, 0, 0},
        {1, 500, 50, 1000, 1, 0, {0, 0, 0, 0, 0}, 0, 0, 0},  // no citadel: counted, nothing added
        {2, 500, 50, 1000, 1, 1, {1, 0, 0, 0, 0}, 0, 1000, 500},
        {3, 500, 50, 1000, 1, 1, {0, 1, 0, 0, 0}, 0, 1000, 500},
        {4, 500, 50, 1000, 1, 1, {0, 0, 1, 0, 0}, 0, 1000, 500},
        {5, 500, 50, 1000, 1, 1, {0, 0, 0, 1, 0}, 0, 1000, 500},
        {6, 500, 50, 1000, 1, 1, {0, 0, 0, 0, 1}, 50, 1000, 500},  // only level 5 has shields in use
        {7, 500, 50, 1000, 1, 1, {0, 0, 0, 0, 0}, 0, 1000, 500},   // above 6: no level, no shields
        {32767, 500, 50, 1000, 1, 1, {0, 0, 0, 0, 0}, 0, 1000, 500},
        {3, -32768, 50, -1000, 1, 1, {0, 1, 0, 0, 0}, 0, -1000, -32768},
        {6, 10, -32768, 0, 1, 1, {0, 0, 0, 0, 1}, -32768, 0, 10},
    };
    for (const PlanetCase& c : cases) {
        SCOPED_TRACE("levelCode " + std::to_string(c.levelCode) + " fighters " + std::to_string(c.fighters));
        GameTotals totals;
        CountPlanet(totals, Planet(c.levelCode, c.fighters, c.shields), c.credits);
        EXPECT_EQ(totals.planetCount, c.planets);
        EXPECT_EQ(totals.citadelPlanetCount, c.citadels);
        for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(totals.citadelLevelCount[k], c.levels[k]) << "level " << k;
        EXPECT_EQ(totals.shieldsInUse, c.shieldsInUse);
        EXPECT_EQ(totals.creditsInCitadels, c.creditsInCitadels);
        EXPECT_EQ(totals.fightersOnPlanets, c.fightersOnPlanets);
        // These two totals do not belong to planets and must stay untouched.
        EXPECT_EQ(totals.fightersInSectors, 0);
        EXPECT_EQ(totals.creditsOnShips, 0);
    }
}

TEST(CountPlanet, ThirtyTwoBitSumsWrapAround) {
    GameTotals totals;
    // Each sum starts at a limit and is pushed one step over it: 2147483647 + 1 becomes
    // -2147483648, and -2147483648 - 1 becomes 2147483647. Code 6 is needed because lower codes
    // would leave the shields out.
    totals.fightersOnPlanets = std::numeric_limits<std::int32_t>::max();
    totals.shieldsInUse = std::numeric_limits<std::int32_t>::min();
    CountPlanet(totals, Planet(6, 1, -1), 0);
    EXPECT_EQ(totals.fightersOnPlanets, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(totals.shieldsInUse, std::numeric_limits<std::int32_t>::max());
}

TEST(CountPlanet, CitadelCreditsAddInExtendedPrecision) {
    // 1 + (2^-53 + 2^-78): rounded to a 64-bit significand it becomes the
    // tie 1 + 2^-53, which goes to even, 1.0; a double addition would give 1 + 2^-52.
    const double amount = std::ldexp(1.0, -53) + std::ldexp(1.0, -78);
    EXPECT_EQ(AddExtended(1.0, amount), 1.0);
    EXPECT_EQ(AddExtended(0.1, 0.2), 0.30000000000000004);
    GameTotals totals;
    totals.creditsInCitadels = 1.5;
    // Starting from 1.5 shows that the amount is added to the running total and does not replace
    // it.
    CountPlanet(totals, Planet(2, 0, 0), 2.25);
    EXPECT_EQ(totals.creditsInCitadels, 3.75);
}

struct SectorCase {
    int fighters;
    int owner;
    int added;
};

TEST(CountSector, CountsOwnersAboveOneOrBelowMinusNine) {
    // The pairs 1 and 2, and -9 and -10, stand on either side of the two limits. Negative fighters
    // of a counted owner lower the total.
    const SectorCase cases[] = {
        {10, 2, 10},  {10, 1, 0},       {10, 0, 0},       {10, -1, 0},      {10, -9, 0},
        {10, -10, 10}, {10, 32767, 10}, {10, -32768, 10}, {0, 2, 0},        {0, -10, 0},
        {-7, 5, -7},  {-32768, -20, -32768}, {32767, 149, 32767},
    };
    for (const SectorCase& c : cases) {
        SCOPED_TRACE("fighters " + std::to_string(c.fighters) + " owner " + std::to_string(c.owner));
        GameTotals totals;
        // A start other than zero tells adding from overwriting; the case of -7 fighters must end
        // at 993.
        totals.fightersInSectors = 1000;
        CountSector(totals, SectorRecord{static_cast<std::int16_t>(c.fighters), static_cast<std::int16_t>(c.owner)});
        EXPECT_EQ(totals.fightersInSectors, 1000 + c.added);
    }
}

// Everything not set is zero, so the credits are a power of two given by the exponent byte: 0x81
// is 1, 0x82 is 2 and 0x83 is 4.
DataRecordBytes PlanetBytes(int levelCode, int fighters, int shields, std::uint8_t creditsExponent) {
    DataRecordBytes bytes{};
    PokeInt16(bytes, 108, fighters);
    PokeInt16(bytes, 110, levelCode);
    PokeInt16(bytes, 118, shields);
    bytes[120] = creditsExponent;
    return bytes;
}

DataRecordBytes SectorBytes(int fighters, int owner) {
    DataRecordBytes bytes{};
    PokeInt16(bytes, 104, fighters);
    PokeInt16(bytes, 110, owner);
    return bytes;
}

TEST(ScanPlanets, ReadsPlanetsTwoTo149AndNoOthers) {
    GameFixture files;
    // The planets just outside the range carry large values, 1000 fighters and 2^15 credits, so
    // reading even one of them spoils the totals.
    files.PutData(1552 + 0, PlanetBytes(6, 1000, 1000, 0x90));  // planets 0 and 1 are never read
    files.PutData(1552 + 1, PlanetBytes(6, 1000, 1000, 0x90));
    files.PutData(1552 + 2, PlanetBytes(2, 10, 5, 0x81));       // 1 credit
    files.PutData(1552 + 3, PlanetBytes(1, 20, 5, 0x82));
    files.PutData(1552 + 149, PlanetBytes(6, 30, 40, 0x83));    // 4 credits
    files.PutData(1552 + 150, PlanetBytes(6, 1000, 1000, 0x90));
    files.Open();
    GameTotals totals;
    totals.creditsOnShips = 7;  // the pass adds, it does not reset
    ScanPlanets(files.handles, totals);
    EXPECT_EQ(totals.planetCount, 3);
    EXPECT_EQ(totals.citadelPlanetCount, 2);
    EXPECT_EQ(totals.citadelLevelCount, (std::array<std::int16_t, 5>{1, 0, 0, 0, 1}));
    EXPECT_EQ(totals.shieldsInUse, 40);
    // 1 + 4: planet 3 has code 1, so neither its 2 credits nor its 20 fighters are added.
    EXPECT_EQ(totals.creditsInCitadels, 5.0);
    EXPECT_EQ(totals.fightersOnPlanets, 40);
    EXPECT_EQ(totals.creditsOnShips, 7);
}

TEST(ScanSectors, ReadsRecords152To1151) {
    GameFixture files;
    // Sector s is record 151 + s, so the sectors run from 152 to 1151. The records on both sides
    // have a counted owner and would each add 1000.
    files.PutData(151, SectorBytes(1000, 5));
    files.PutData(152, SectorBytes(1, 5));
    files.PutData(600, SectorBytes(20, -10));
    files.PutData(601, SectorBytes(300, 0));
    files.PutData(1151, SectorBytes(4000, 149));
    files.PutData(1152, SectorBytes(1000, 5));
    files.Open();
    GameTotals totals;
    ScanSectors(files.handles, totals);
    EXPECT_EQ(totals.fightersInSectors, 4021);
}

TEST(ScanSectors, AFileEndingInsideTheSectorsCountsWhatItHolds) {
    GameFixture files;
    files.PutData(152, SectorBytes(5, 2));
    files.PutData(153, SectorBytes(6, 2));
    // The fighters at 104 and 105 are still in the file, but the owner at 110 is not. An owner of
    // 0 is not counted, so the 6 fighters are left out.
    files.data.resize(153 * 126 + 106);  // sector 2 ends behind its fighters
    files.Open();
    GameTotals totals;
    ScanSectors(files.handles, totals);
    EXPECT_EQ(totals.fightersInSectors, 5) << "sector 2's owner reads as 0";
}

// The totals by the pass rules, straight from the file bytes.
GameTotals Expected(const std::vector<std::uint8_t>& data) {
    // Stands for the end of the file: a byte behind it is 0, so a field cut in half keeps its low
    // byte.
    auto at = [&](std::size_t offset) -> std::uint8_t { return offset < data.size() ? data[offset] : 0; };
    auto int16 = [&](std::size_t offset) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(at(offset) | at(offset + 1) << 8));
    };
    GameTotals totals;
    // Unsigned sums wrap modulo 2^32 by definition, while overflow in a signed sum would be
    // undefined.
    std::uint32_t planetFighters = 0, shields = 0, sectorFighters = 0;
    for (std::size_t p = 2; p <= 149; ++p) {
        const std::size_t base = 195552 + p * 126;
        const int level = int16(base + 110);
        if (level < 1) continue;
        ++totals.planetCount;
        if (level < 2) continue;
        ++totals.citadelPlanetCount;
        if (level <= 6) ++totals.citadelLevelCount[static_cast<std::size_t>(level - 2)];
        Real48 credits;
        for (std::size_t i = 0; i < 6; ++i) credits[i] = at(base + 120 + i);
        // The sum is rounded at each step, so the planets must be added in ascending order, as the
        // pass does, for the exact comparison to hold.
        totals.creditsInCitadels = AddExtended(totals.creditsInCitadels, Real48ToDouble(credits));
        // The sign is extended to 32 bits before the change to unsigned, so -1 adds 0xFFFFFFFF,
        // which lowers the wrapped sum by 1.
        planetFighters += static_cast<std::uint32_t>(std::int32_t{int16(base + 108)});
        if (level == 6) shields += static_cast<std::uint32_t>(std::int32_t{int16(base + 118)});
    }
    for (std::size_t s = 0; s < 1000; ++s) {
        // 152 * 126 = 19152, the first sector's record.
        const std::size_t base = 19152 + s * 126;
        const int fighters = int16(base + 104), owner = int16(base + 110);
        if (fighters != 0 && (owner > 1 || owner < -9)) sectorFighters += static_cast<std::uint32_t>(fighters);
    }
    totals.fightersOnPlanets = static_cast<std::int32_t>(planetFighters);
    totals.shieldsInUse = static_cast<std::int32_t>(shields);
    totals.fightersInSectors = static_cast<std::int32_t>(sectorFighters);
    return totals;
}

void ExpectSameTotals(const GameTotals& got, const GameTotals& want) {
    EXPECT_EQ(got.planetCount, want.planetCount);
    EXPECT_EQ(got.citadelPlanetCount, want.citadelPlanetCount);
    EXPECT_EQ(got.citadelLevelCount, want.citadelLevelCount);
    EXPECT_EQ(got.shieldsInUse, want.shieldsInUse);
    // Compared exactly, without a tolerance, so a sum of lower precision or in another order can
    // fail here.
    EXPECT_EQ(got.creditsInCitadels, want.creditsInCitadels);
    EXPECT_EQ(got.fightersOnPlanets, want.fightersOnPlanets);
    EXPECT_EQ(got.fightersInSectors, want.fightersInSectors);
}

// Every pass over the whole file, every trader loaded.
GameTotals RunAllPasses(const GameFixture& files) {
    GameTotals totals;
    // The results are dropped on purpose; the loop only has to get through every trader, whatever
    // the bytes are.
    for (int trader = kFirstTrader; trader <= kLastTrader; ++trader) LoadTrader(files.handles, trader);
    ScanPlanets(files.handles, totals);
    ScanSectors(files.handles, totals);
    return totals;
}

TEST(BadGameFiles, EmptyFilesGiveZeroTotals) {
    GameFixture files;
    files.data.clear();
    files.ships.clear();
    files.bank.clear();
    files.Open();
    ExpectSameTotals(RunAllPasses(files), GameTotals{});
    const TraderData trader = LoadTrader(files.handles, 149);
    EXPECT_EQ(trader.player.name, "");
    EXPECT_EQ(trader.credits, 0.0);
    EXPECT_EQ(trader.bankBalance, 0.0);
}

TEST(BadGameFiles, EveryByteAtAnExtremeRunsToTheEnd) {
    // As 16-bit numbers these fills are -1, 32639 and -32640. Only 0x7F gives planets, with
    // citadels but no level, because 32639 is above 6. Only -1 is an owner that is not counted.
    for (std::uint8_t fill : {0xFF, 0x7F, 0x80}) {
        SCOPED_TRACE("every byte " + std::to_string(fill));
        GameFixture files;
        std::fill(files.data.begin(), files.data.end(), fill);
        std::fill(files.ships.begin(), files.ships.end(), fill);
        std::fill(files.bank.begin(), files.bank.end(), fill);
        files.Open();
        const GameTotals totals = RunAllPasses(files);
        ExpectSameTotals(totals, Expected(files.data));
        EXPECT_TRUE(std::isfinite(totals.creditsInCitadels));
        const TraderData trader = LoadTrader(files.handles, 2);
        // The fill is also the length byte. 127, 128 and 255 all exceed the three limits, so each
        // text is cut to its field.
        EXPECT_EQ(trader.player.name.size(), 40u);
        EXPECT_EQ(trader.ship.firstText.size(), 44u);
        EXPECT_EQ(trader.ship.secondText.size(), 27u);
    }
}

TEST(BadGameFiles, RandomBytesAndCutFilesGiveTheTotalsOfTheirBytes) {
    // The fixed seed, and a generator whose output the standard defines, make a failure
    // repeatable.
    std::mt19937 random(4242);
    // The first size is the full 1702 records. The second ends inside a sector before its
    // fighters, with no planets left; the third ends inside planet 80, behind its level at 110 but
    // before its shields and credits. The last has surplus bytes, which must not be counted.
    for (std::size_t size : {std::size_t{214452}, std::size_t{19152 + 500 * 126 + 61}, std::size_t{195552 + 80 * 126 + 115},
                             std::size_t{300000}}) {
        SCOPED_TRACE("data file of " + std::to_string(size) + " bytes");
        GameFixture files;
        files.data.resize(size);
        for (auto& byte : files.data) byte = static_cast<std::uint8_t>(random());
        for (auto& byte : files.ships) byte = static_cast<std::uint8_t>(random());
        for (auto& byte : files.bank) byte = static_cast<std::uint8_t>(random());
        files.Open();
        ExpectSameTotals(RunAllPasses(files), Expected(files.data));
    }
}

}  // namespace
