/*
 * Checks how the fixed-size records of the game files are decoded and encoded, and at which file
 * positions they are found. The first tests work on single records in memory, with each field
 * poked at a literal offset. The later ones fill the file buffers of a GameFixture, open it, and
 * load traders and planets through its handles. The buffers have to be arranged before Open, and a
 * short or absent file must read as zeros.
 */
#include <gtest/gtest.h>

#include "gamedata/game_passes.h"
#include "gamedata/record_encoding.h"
#include "gamedata/records.h"
#include "support/game_fixture.h"

using namespace dvbullet;

namespace {

// A filler other than zero makes a field read from the wrong offset show up, where zeros could
// pass for an empty field.
DataRecordBytes Filled(std::uint8_t value) {
    DataRecordBytes bytes;
    bytes.fill(value);
    return bytes;
}

// Bytes the program never reads are 0xA5; each field gets its own value.
TEST(Records, PlayerFieldsStandAtTheirOffsets) {
    DataRecordBytes bytes = Filled(0xA5);
    PokeText(bytes, 0, 5, "Ansel");
    PokeText(bytes, 42, 3, "Kit");
    PokeInt16(bytes, 94, 1234);
    PokeInt16(bytes, 106, 7);
    PokeInt16(bytes, 110, 1);
    PokeInt16(bytes, 116, -250);
    PokeInt16(bytes, 118, 31000);
    // The credits take bytes 120 to 125, the last six of the 126-byte record. These bytes are
    // 100.0.
    PokeBytes(bytes, 120, {0x87, 0, 0, 0, 0, 0x48});
    const PlayerRecord player = DecodePlayerRecord(bytes);
    EXPECT_EQ(player.name, "Ansel");
    EXPECT_EQ(player.secondText, "Kit");
    EXPECT_EQ(player.fighters, 1234);
    EXPECT_EQ(player.corpNumber, 7);
    EXPECT_EQ(player.activeFlag, 1);
    EXPECT_EQ(player.alignment, -250);
    EXPECT_EQ(player.rank, 31000);
    EXPECT_EQ(Real48ToDouble(player.credits), 100.0);
    // The ranking's look at the same record reads the same two fields.
    const PlayerStanding standing = DecodePlayerStanding(bytes);
    EXPECT_EQ(standing.activeFlag, 1);
    EXPECT_EQ(standing.rank, 31000);
}

// The planet record has the same size as the player's but its own layout: 110 holds the level code
// here and the active flag there. The negative and extreme values show that the 16-bit fields are
// signed.
TEST(Records, PlanetSectorAndShipFieldsStandAtTheirOffsets) {
    DataRecordBytes planetBytes = Filled(0xA5);
    PokeText(planetBytes, 0, 4, "Orla");
    PokeText(planetBytes, 42, 2, "Ab");
    PokeInt16(planetBytes, 108, -3);
    PokeInt16(planetBytes, 110, 6);
    PokeInt16(planetBytes, 118, 900);
    PokeBytes(planetBytes, 120, {0x81, 0, 0, 0, 0, 0x80});
    const PlanetRecord planet = DecodePlanetRecord(planetBytes);
    EXPECT_EQ(planet.firstText, "Orla");
    EXPECT_EQ(planet.secondText, "Ab");
    EXPECT_EQ(planet.fighters, -3);
    EXPECT_EQ(planet.levelCode, 6);
    EXPECT_EQ(planet.shields, 900);
    EXPECT_EQ(Real48ToDouble(planet.credits), -1.0);

    DataRecordBytes sectorBytes = Filled(0xA5);
    PokeInt16(sectorBytes, 104, 32767);
    PokeInt16(sectorBytes, 110, -32768);
    const SectorRecord sector = DecodeSectorRecord(sectorBytes);
    EXPECT_EQ(sector.fighters, 32767);
    EXPECT_EQ(sector.owner, -32768);

    // Ship records have a size and layout of their own, with the second text at 46 and the type at
    // 81.
    ShipRecordBytes shipBytes;
    shipBytes.fill(0xA5);
    PokeText(shipBytes, 0, 6, "Heron!");
    PokeText(shipBytes, 46, 2, "DV");
    PokeInt16(shipBytes, 81, 15);
    const ShipRecord ship = DecodeShipRecord(shipBytes);
    EXPECT_EQ(ship.firstText, "Heron!");
    EXPECT_EQ(ship.secondText, "DV");
    EXPECT_EQ(ship.shipType, 15);
}

struct TextCase {
    const char* field;
    std::uint8_t lengthByte;
    std::size_t expectedLength;
};

// Each text field in a record full of 'x': its length tells the clamp.
TEST(Records, LengthBytesAreUnsignedAndClampedPerField) {
    // Each field is tried at or just past its limit and far above it. The limits are 40 characters
    // for player and planet texts, and 44 and 27 for the two ship texts. 128 and 255 would turn
    // negative if the length byte were taken as signed.
    const TextCase cases[] = {
        {"player name", 0, 0},    {"player name", 40, 40},   {"player name", 45, 40},
        {"player name", 255, 40}, {"player second", 41, 40}, {"player second", 128, 40},
        {"planet first", 39, 39}, {"planet first", 200, 40}, {"planet second", 255, 40},
        {"ship first", 44, 44},   {"ship first", 255, 44},   {"ship second", 27, 27},
        {"ship second", 28, 27},  {"ship second", 255, 27},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " length byte " + std::to_string(c.lengthByte));
        DataRecordBytes data = Filled('x');
        ShipRecordBytes ship;
        ship.fill('x');
        const std::string field = c.field;
        std::string text;
        // The comma makes both assignments depend on the if. A field name that matches none of
        // these lines leaves the text empty, so a misspelt case with a nonzero expected length
        // fails.
        if (field == "player name") data[0] = c.lengthByte, text = DecodePlayerRecord(data).name;
        if (field == "player second") data[42] = c.lengthByte, text = DecodePlayerRecord(data).secondText;
        if (field == "planet first") data[0] = c.lengthByte, text = DecodePlanetRecord(data).firstText;
        if (field == "planet second") data[42] = c.lengthByte, text = DecodePlanetRecord(data).secondText;
        if (field == "ship first") ship[0] = c.lengthByte, text = DecodeShipRecord(ship).firstText;
        if (field == "ship second") ship[46] = c.lengthByte, text = DecodeShipRecord(ship).secondText;
        EXPECT_EQ(text, std::string(c.expectedLength, 'x'));
    }
}

TEST(Records, CodePage437CharactersPassThrough) {
    DataRecordBytes bytes{};
    // The escape \x8F ends before the s because s is no hex digit. Bytes above 127 must come out
    // unchanged, without conversion to another character set.
    PokeText(bytes, 0, 4, "\x8Fsa\xFF");
    EXPECT_EQ(DecodePlayerRecord(bytes).name, "\x8Fsa\xFF");
}

TEST(Records, EncodingGivesBackWhatDecodingReads) {
    // Negative fighters and alignment check that the sign survives the way through the bytes.
    PlayerRecord player{"Brisa Farrow", "the Quiet", -5, 3, 1, -900, 12345, MoneyToReal48(2500000)};
    DataRecordBytes bytes = Filled(0x5A);
    EncodePlayerRecord(player, bytes);
    const PlayerRecord back = DecodePlayerRecord(bytes);
    EXPECT_EQ(back.name, player.name);
    EXPECT_EQ(back.secondText, player.secondText);
    EXPECT_EQ(back.fighters, player.fighters);
    EXPECT_EQ(back.corpNumber, player.corpNumber);
    EXPECT_EQ(back.alignment, player.alignment);
    EXPECT_EQ(back.rank, player.rank);
    EXPECT_EQ(Real48ToDouble(back.credits), 2500000.0);
    // The name takes bytes 0 to 40 and the second text starts at 42, so byte 41 belongs to
    // neither.
    EXPECT_EQ(bytes[41], 0x5A) << "a byte never read is left as it was";
}

// Neighbours of the records asked for hold other values, so an off-by-one
// record or offset shows.
class TraderFiles : public ::testing::Test {
protected:
    // Only fills the buffers. Each test opens the files itself, after changing what it needs.
    void SetUp() override {
        for (int trader = 1; trader <= 3; ++trader) {
            DataRecordBytes player{};
            // Traders 1, 2 and 3 are named B, C and D, and have 100, 200 and 300 fighters.
            PokeText(player, 0, 1, std::string(1, static_cast<char>('A' + trader)));
            PokeInt16(player, 94, trader * 100);
            // Exponents 0x81, 0x82 and 0x83 with a zero fraction are 1.0, 2.0 and 4.0.
            PokeBytes(player, 120, {static_cast<std::uint8_t>(0x80 + trader), 0, 0, 0, 0, 0});
            files.PutData(trader, player);
            ShipRecordBytes ship{};
            PokeInt16(ship, 81, trader);
            files.PutShip(trader, ship);
        }
        // Trader a's balance is element a - 1: 1.0 for trader 1, 2.0 for trader 2, 4.0 for 3.
        for (int element = 0; element < 3; ++element)
            GameFixture::Put(files.bank, static_cast<std::size_t>(element) * 6,
                             Real48{static_cast<std::uint8_t>(0x81 + element), 0, 0, 0, 0, 0});
    }
    GameFixture files;
};

TEST_F(TraderFiles, TraderTwoIsReadAtItsRecordShipAndBankEntry) {
    files.Open();
    const TraderData trader = LoadTrader(files.handles, 2);
    EXPECT_EQ(trader.player.name, "C");
    EXPECT_EQ(trader.player.fighters, 200);
    EXPECT_EQ(trader.credits, 2.0);  // exponent 0x82
    EXPECT_EQ(trader.ship.shipType, 2);
    EXPECT_EQ(trader.bankBalance, 2.0);
    // Trader 3 has element 2, at byte 12 of the bank file.
    EXPECT_EQ(LoadTrader(files.handles, 3).bankBalance, 4.0);
}

// The bank file has no entry for a trader 0, so trader 2 starts at (2 - 1) * 6 = 6. The ship file
// does have a record 0, so ship 2 starts at 2 * 115 = 230.
TEST_F(TraderFiles, TheBankReadsAtByteSixAndTheShipAtByte230) {
    // Literal byte positions, apart from the record sizes the fixture uses.
    files.bank.assign(12, 0);
    GameFixture::Put(files.bank, 6, Real48{0x87, 0, 0, 0, 0, 0x48});
    files.ships.assign(230, 0);
    ShipRecordBytes ship{};
    PokeInt16(ship, 81, 9);
    GameFixture::Put(files.ships, 230, ship);
    files.Open();
    const TraderData trader = LoadTrader(files.handles, 2);
    EXPECT_EQ(trader.bankBalance, 100.0);
    EXPECT_EQ(trader.ship.shipType, 9);
}

TEST_F(TraderFiles, WithoutTheBankFileEveryBalanceIsZero) {
    // Has to be set before Open, which decides then whether there is a bank file.
    files.withBank = false;
    files.Open();
    for (int trader = kFirstTrader; trader <= kLastTrader; ++trader)
        EXPECT_EQ(LoadTrader(files.handles, trader).bankBalance, 0.0) << "trader " << trader;
    // The missing bank file must not disturb what is read from the other two.
    EXPECT_EQ(LoadTrader(files.handles, 2).player.fighters, 200);
}

TEST_F(TraderFiles, ATraderLoadedOverAnotherKeepsNothingOfIt) {
    files.withBank = false;
    files.Open();
    TraderData reused;
    // The old texts have the greatest length each field can decode to, while trader 3 has only a
    // one-letter name. Anything not overwritten would stay visible.
    reused.player.name = std::string(40, 'n');
    reused.player.secondText = std::string(40, 's');
    reused.ship.firstText = std::string(44, 'f');
    reused.ship.secondText = std::string(27, 't');
    reused.bankBalance = 9.0;
    LoadTraderInto(files.handles, 3, reused);
    const TraderData fresh = LoadTrader(files.handles, 3);
    EXPECT_EQ(reused.player.name, "D");
    EXPECT_EQ(reused.player.secondText, fresh.player.secondText);
    EXPECT_EQ(reused.ship.firstText, fresh.ship.firstText);
    EXPECT_EQ(reused.ship.secondText, fresh.ship.secondText);
    EXPECT_EQ(reused.ship.shipType, 3);
    EXPECT_EQ(reused.player.fighters, 300);
    EXPECT_EQ(reused.bankBalance, 0.0);
}

TEST_F(TraderFiles, ARecordCutShortReadsZeroBehindTheEndOfTheFile) {
    // Trader 2 fills every byte it can, so what it leaves in the reused
    // buffers would show in trader 3.
    DataRecordBytes player;
    player.fill(0x7F);
    files.PutData(2, player);
    ShipRecordBytes ship;
    ship.fill(0x7F);
    files.PutShip(2, ship);
    GameFixture::Put(files.bank, 6, Real48{0x82, 0x11, 0x22, 0x33, 0x44, 0x55});
    // Trader 3's record stops inside its fighters field, the ship file inside
    // ship 3's type, the bank file behind the exponent of trader 3's balance.
    files.data.resize(3 * 126 + 95);
    files.ships.resize(3 * 115 + 82);
    files.bank.resize(2 * 6 + 1);
    files.Open();
    // Trader 2 must be loaded first, to put its bytes into any buffer that is used again for
    // trader 3.
    const TraderData full = LoadTrader(files.handles, 2);
    ASSERT_EQ(full.player.fighters, 0x7F7F);
    const TraderData cut = LoadTrader(files.handles, 3);
    EXPECT_EQ(cut.player.name, "D");
    EXPECT_EQ(cut.player.fighters, 300 % 256) << "only the low byte was in the file";
    EXPECT_EQ(cut.player.rank, 0);
    EXPECT_EQ(cut.credits, 0.0);
    EXPECT_EQ(cut.ship.shipType, 3);
    EXPECT_EQ(cut.bankBalance, 4.0) << "exponent 0x83 with a zero fraction";
    // Trader 149 lies wholly behind the end of all three files, so its record decodes as empty and
    // inactive instead of failing.
    const TraderData beyond = LoadTrader(files.handles, 149);
    EXPECT_EQ(beyond.player.name, "");
    EXPECT_EQ(beyond.player.activeFlag, 0);
    EXPECT_EQ(beyond.ship.shipType, 0);
    EXPECT_EQ(beyond.bankBalance, 0.0);
}

// 195804 is 1554 * 126, so planet n stands in record 1552 + n of the same file that holds the
// traders.
TEST(Planets, PlanetTwoIsReadAtByte195804) {
    GameFixture files;
    DataRecordBytes planet{};
    PokeInt16(planet, 110, 4);
    PokeInt16(planet, 108, 77);
    files.data.assign(195804, 0);
    GameFixture::Put(files.data, 195804, planet);
    files.Open();
    const LoadedPlanet loaded = LoadPlanet(files.handles, 2);
    EXPECT_EQ(loaded.record.levelCode, 4);
    EXPECT_EQ(loaded.record.fighters, 77);
}

TEST(Planets, LoadPlanetDecodesItsCredits) {
    GameFixture files;
    DataRecordBytes planet{};
    PokeBytes(planet, 120, {0x87, 0, 0, 0, 0, 0x48});
    // Record 1701, the last one in a data file of 1702 records.
    files.PutData(1552 + 149, planet);
    files.Open();
    EXPECT_EQ(LoadPlanet(files.handles, 149).credits, 100.0);
}

}  // namespace
