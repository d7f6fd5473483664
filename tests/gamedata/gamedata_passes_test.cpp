/*
 * Checks how planets and sectors are added up into a GameTotals, first one record at a time and
 * then over whole game files. The first tests hand CountPlanet and CountSector records built in
 * memory, mostly from tables of limit values. The later ones write raw record bytes into a
 * GameFixture, call Open once the contents are complete, and run ScanPlanets or ScanSectors on the
 * result. The passes add to the totals they are given, so each case starts from its own
 * GameTotals. Files that are empty, cut short or filled with one byte show that a pass still runs
 * to its end and counts what is there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "gamedata/game_passes.h"
#include "support/game_fixture.h"

using namespace dvbullet;

namespace {

// Takes ints so that the tables need no casts; the values must fit the 16-bit fields they are
// narrowed to.
PlanetRecord Planet(int levelCode, int fighters, int shields, std::uint8_t creditsExponent = 0) {
    PlanetRecord planet;
    planet.levelCode = static_cast<std::int16_t>(levelCode);
    planet.fighters = static_cast<std::int16_t>(fighters);
    planet.shields = static_cast<std::int16_t>(shields);
    planet.credits = {creditsExponent, 0, 0, 0, 0, 0};
    return planet;
}

// The first four members are the input, the rest what a fresh GameTotals must hold afterwards.
struct PlanetCase {
    int levelCode;
    int fighters;
    int shields;
    double credits;
    // Expected totals after the one planet.
    int planets;
    int citadels;
    // Index 0 belongs to level code 2 and index 4 to level code 6.
    std::array<int, 5> levels;
    int shieldsInUse;
    double creditsInCitadels;
    int fightersOnPlanets;
};

// Codes from 1 up count as a planet, codes from 2 up also as a citadel, and codes 2 to 6 raise the
// level entry at code - 2, so code 4 raises entry 2. The rows go through each boundary and both
// ends of the 16-bit range.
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
        // The credits are passed beside the record, whose own credit bytes stay zero here; the
        // amount added is the one from the argument.
        CountPlanet(totals, Planet(c.levelCode, c.fighters, c.shields), c.credits);
        EXPECT_EQ(totals.planetCount, c.planets);
        EXPECT_EQ(totals.citadelPlanetCount, c.citadels);
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(totals.citadelLevelCount[k], c.levels[k]) << "level " << k;
        EXPECT_EQ(totals.shieldsInUse, c.shieldsInUse);
        EXPECT_EQ(totals.creditsInCitadels, c.creditsInCitadels);
        EXPECT_EQ(totals.fightersOnPlanets, c.fightersOnPlanets);
        // A planet must leave the sector and ship totals alone.
        EXPECT_EQ(totals.fightersInSectors, 0);
        EXPECT_EQ(totals.creditsOnShips, 0);
    }
}

TEST(CountPlanet, ThirtyTwoBitSumsWrapAround) {
    GameTotals totals;
    // Both sums start at a limit, and level code 6 makes one call change both: the highest value
    // plus 1 becomes the lowest, the lowest minus 1 the highest.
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
    // Exact sums, signed zeros and a sum past the largest double.
    EXPECT_EQ(AddExtended(1e15, 2.5), 1000000000000002.5);
    // The sign of a zero follows the usual rule: two negative zeros stay negative, mixed ones give
    // +0.
    EXPECT_TRUE(std::signbit(AddExtended(-0.0, -0.0)));
    EXPECT_FALSE(std::signbit(AddExtended(-0.0, 0.0)));
    // The extended sum 3.4e308 is still finite; infinity appears when it is narrowed to double.
    EXPECT_EQ(AddExtended(1.7e308, 1.7e308), std::numeric_limits<double>::infinity());
    GameTotals totals;
    // 1.5 + 2.25 = 3.75 is exact in binary, so this shows that CountPlanet adds to the amount
    // already there.
    totals.creditsInCitadels = 1.5;
    CountPlanet(totals, Planet(2, 0, 0), 2.25);
    EXPECT_EQ(totals.creditsInCitadels, 3.75);
}

struct SectorCase {
    int fighters;
    int owner;
    // The change to the total, not the total itself; zero where the owner does not count.
    int added;
};

// The rows place owners on both sides of each limit: 1 and 2 above, -9 and -10 below. Negative
// fighter counts are added with their sign, so they lower the total.
TEST(CountSector, CountsOwnersAboveOneOrBelowMinusNine) {
    const SectorCase cases[] = {
        {10, 2, 10},         {10, 1, 0},       {10, 0, 0}, {10, -1, 0}, {10, -9, 0}, {10, -10, 10},
        {10, 32767, 10},     {10, -32768, 10}, {0, 2, 0},  {0, -10, 0}, {-7, 5, -7}, {-32768, -20, -32768},
        {32767, 149, 32767},
    };
    for (const SectorCase& c : cases) {
        SCOPED_TRACE("fighters " + std::to_string(c.fighters) + " owner " + std::to_string(c.owner));
        GameTotals totals;
        // Starting above zero catches a function that overwrites the total instead of adding to
        // it.
        totals.fightersInSectors = 1000;
        CountSector(totals,
                    SectorRecord{static_cast<std::int16_t>(c.fighters), static_cast<std::int16_t>(c.owner)});
        EXPECT_EQ(totals.fightersInSectors, 1000 + c.added);
    }
}

// Builds the raw form of a planet: fighters at byte 108, level code at 110, shields at 118 and the
// six-byte credits from 120. The other bytes stay zero.
DataRecordBytes PlanetBytes(int levelCode, int fighters, int shields, std::uint8_t creditsExponent) {
    DataRecordBytes bytes{};
    PokeInt16(bytes, 108, fighters);
    PokeInt16(bytes, 110, levelCode);
    PokeInt16(bytes, 118, shields);
    // The first byte of a six-byte real is its exponent, biased by 129, and the zero bytes after
    // it mean a mantissa of 1. So 0x81 is 1, 0x82 is 2 and 0x83 is 4.
    bytes[120] = creditsExponent;
    return bytes;
}

// The owner sits at byte 110, where a planet has its level code. The record number alone decides
// which way a record is read.
DataRecordBytes SectorBytes(int fighters, int owner) {
    DataRecordBytes bytes{};
    PokeInt16(bytes, 104, fighters);
    PokeInt16(bytes, 110, owner);
    return bytes;
}

TEST(ScanPlanets, ReadsPlanetsTwoTo149AndNoOthers) {
    GameFixture files;
    // Planet n is record 1552 + n. Planets 0, 1 and 150 are given large amounts, so reading one by
    // mistake would show in every total.
    files.PutData(1552 + 0, PlanetBytes(6, 1000, 1000, 0x90));  // planets 0 and 1 are never read
    files.PutData(1552 + 1, PlanetBytes(6, 1000, 1000, 0x90));
    files.PutData(1552 + 2, PlanetBytes(2, 10, 5, 0x81));  // 1 credit
    files.PutData(1552 + 3, PlanetBytes(1, 20, 5, 0x82));
    files.PutData(1552 + 149, PlanetBytes(6, 30, 40, 0x83));  // 4 credits
    files.PutData(1552 + 150, PlanetBytes(6, 1000, 1000, 0x90));
    files.Open();
    GameTotals totals;
    totals.creditsOnShips = 7;  // the pass adds, it does not reset
    ScanPlanets(files.handles, totals);
    EXPECT_EQ(totals.planetCount, 3);
    EXPECT_EQ(totals.citadelPlanetCount, 2);
    EXPECT_EQ(totals.citadelLevelCount, (std::array<std::int16_t, 5>{1, 0, 0, 0, 1}));
    EXPECT_EQ(totals.shieldsInUse, 40);
    // Planet 3 has level code 1: it is counted, but its 20 fighters and 2 credits are not. That
    // leaves 1 + 4 credits here and 10 + 30 fighters below.
    EXPECT_EQ(totals.creditsInCitadels, 5.0);
    EXPECT_EQ(totals.fightersOnPlanets, 40);
    EXPECT_EQ(totals.creditsOnShips, 7);
}

TEST(ScanSectors, ReadsRecords152To1151) {
    GameFixture files;
    // Records 151 and 1152 lie just outside the range and would each add 1000 fighters. Inside it
    // 1 + 20 + 4000 count, while the 300 of owner 0 do not.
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
    // Record 153 starts at 153 * 126. With 106 bytes of it left, the fighters at 104 and 105 are
    // present but the owner at 110 is not; it reads as 0, an owner who does not count.
    files.data.resize(153 * 126 + 106);  // sector 2 ends behind its fighters
    files.Open();
    for (const GameFiles& form : {files.handles, files.InMemory()}) {
        GameTotals totals;
        ScanSectors(form, totals);
        EXPECT_EQ(totals.fightersInSectors, 5) << "sector 2's owner reads as 0";
    }
}

// Compares field by field, so that a failure names the total that differs.
void ExpectSameTotals(const GameTotals& got, const GameTotals& want) {
    EXPECT_EQ(got.planetCount, want.planetCount);
    EXPECT_EQ(got.citadelPlanetCount, want.citadelPlanetCount);
    EXPECT_EQ(got.citadelLevelCount, want.citadelLevelCount);
    EXPECT_EQ(got.shieldsInUse, want.shieldsInUse);
    EXPECT_EQ(got.creditsInCitadels, want.creditsInCitadels);
    EXPECT_EQ(got.fightersOnPlanets, want.fightersOnPlanets);
    EXPECT_EQ(got.fightersInSectors, want.fightersInSectors);
}

// Every pass over the whole file, every trader loaded.
GameTotals RunAllPasses(const GameFiles& files) {
    GameTotals totals;
    // The loaded traders are dropped; the point is that each number can be loaded from the given
    // files without stopping the run.
    for (int trader = kFirstTrader; trader <= kLastTrader; ++trader) LoadTrader(files, trader);
    ScanPlanets(files, totals);
    ScanSectors(files, totals);
    return totals;
}

TEST(BadGameFiles, EmptyFilesGiveZeroTotals) {
    GameFixture files;
    files.data.clear();
    files.ships.clear();
    files.bank.clear();
    files.Open();
    ExpectSameTotals(RunAllPasses(files.handles), GameTotals{});
    // A trader whose records do not exist loads as an empty name and zero amounts, not as an
    // error.
    const TraderData trader = LoadTrader(files.handles, 149);
    EXPECT_EQ(trader.player.name, "");
    EXPECT_EQ(trader.credits, 0.0);
    EXPECT_EQ(trader.bankBalance, 0.0);
}

// Files of one byte repeated: every 16-bit field reads 0xFFFF, 0x7F7F or
// 0x8080 and every money field the Real48 of six such bytes.
TEST(BadGameFiles, EveryByteAtAnExtremeRunsToTheEnd) {
    struct Case {
        std::uint8_t fill;
        GameTotals totals;
    };
    // -1 levels and owners: no planet, no sector counts.
    GameTotals allOnes;
    // 32639 everywhere: 148 planets with a citadel of no known level (no
    // shields), each adding 32639 fighters and 7F 7F 7F 7F 7F 7F in credits,
    // 0.25 x (1 + 0x7F7F7F7F7F / 2^39); 1000 sectors of 32639 fighters of an
    // owner who counts.
    GameTotals sevenF;
    // Planets 2 to 149 make 148.
    sevenF.planetCount = 148;
    sevenF.citadelPlanetCount = 148;
    sevenF.fightersOnPlanets = 148 * 32639;
    sevenF.creditsInCitadels = 0x1.276B6B6B6AD8p+6;  // 148 x 0x1.FEFEFEFEFEp-2, exact in a double
    sevenF.fightersInSectors = 1000 * 32639;
    // -32640 everywhere: no planet; every sector of an owner below -9 counts.
    GameTotals eighty;
    // 0x8080 read as a signed 16-bit number is -32640. It serves as both owner and fighter count,
    // so the total becomes negative.
    eighty.fightersInSectors = 1000 * -32640;
    for (const Case& c : {Case{0xFF, allOnes}, Case{0x7F, sevenF}, Case{0x80, eighty}}) {
        SCOPED_TRACE("every byte " + std::to_string(c.fill));
        GameFixture files;
        // Filling keeps the fixture's file sizes, so the records are all present and just their
        // contents are extreme.
        std::fill(files.data.begin(), files.data.end(), c.fill);
        std::fill(files.ships.begin(), files.ships.end(), c.fill);
        std::fill(files.bank.begin(), files.bank.end(), c.fill);
        files.Open();
        for (const GameFiles& form : {files.handles, files.InMemory()}) {
            ExpectSameTotals(RunAllPasses(form), c.totals);
            const TraderData trader = LoadTrader(form, 2);
            // The lengths are the same for all three fill bytes, so they are set by the room in
            // the fields and not by what the bytes claim.
            EXPECT_EQ(trader.player.name.size(), 40u);
            EXPECT_EQ(trader.ship.firstText.size(), 44u);
            EXPECT_EQ(trader.ship.secondText.size(), 27u);
        }
    }
}

// A data file that ends inside planet 3's record, before its level code:
// planet 2 counts, planet 3 and those behind it read as no planet.
TEST(BadGameFiles, AFileEndingInsideThePlanetsCountsWhatItHolds) {
    GameFixture files;
    files.PutData(1552 + 2, PlanetBytes(3, 10, 5, 0x81));
    files.PutData(1552 + 3, PlanetBytes(6, 20, 7, 0x82));
    // Record 1552 starts at 1552 * 126 = 195552. Planet 3 keeps 109 bytes, up to byte 108, so its
    // level code at 110 is gone and reads as 0.
    files.data.resize(195552 + 3 * 126 + 109);  // planet 3 stops after its fighters' low byte
    files.Open();
    for (const GameFiles& form : {files.handles, files.InMemory()}) {
        GameTotals totals;
        ScanPlanets(form, totals);
        EXPECT_EQ(totals.planetCount, 1);
        // Planet 2 has level code 3, which is entry 1; its exponent byte 0x81 gives the 1 credit
        // expected below.
        EXPECT_EQ(totals.citadelLevelCount, (std::array<std::int16_t, 5>{0, 1, 0, 0, 0}));
        EXPECT_EQ(totals.fightersOnPlanets, 10);
        EXPECT_EQ(totals.shieldsInUse, 0);
        EXPECT_EQ(totals.creditsInCitadels, 1.0);
    }
}

}  // namespace
