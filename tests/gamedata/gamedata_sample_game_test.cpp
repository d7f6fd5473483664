/*
 * Runs the dvsample program as a separate process and inspects the game directory it writes. The
 * early tests read the raw files for their sizes, repeatable contents, trader count, and handling
 * of arguments. The last one gives the finished directory to the probes, the trader loader and the
 * planet and sector scans, so the writer is checked against the code that reads real games. Each
 * test writes into a scratch directory of its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "gamedata/game_passes.h"
#include "gamedata/installation_probe.h"
#include "support/game_fixture.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

ProgramResult Sample(const std::vector<std::string>& args) {
    return RunProgram(DVSAMPLE_PATH, "dvsample", args);
}

// Reads a signed 16-bit number with the low byte first. The casts to unsigned char keep a byte
// above 127 from spreading its sign over the other: bytes 0xFE 0xFF give 0xFFFE, which is -2.
int Int16At(const std::string& file, std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(
        static_cast<std::uint8_t>(file[offset]) | static_cast<std::uint8_t>(file[offset + 1]) << 8));
}

TEST(SampleGame, WritesEveryFileAtFullSize) {
    for (const char* version : {"1", "2"}) {
        SCOPED_TRACE(std::string("version ") + version);
        ScratchDir dir;
        const ProgramResult result = Sample({"--version", version, dir / "game"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ReadFile(dir / "game/DVDATA.DAT").size(), 1702u * 126);
        EXPECT_EQ(ReadFile(dir / "game/SHIPFILE.DAT").size(), 150u * 115);
        // One entry fewer than the ship file, because trader a is element a - 1 and there is none
        // for trader 0.
        EXPECT_EQ(ReadFile(dir / "game/ZADUVIVE.DAT").size(), 149u * 6);
        const std::string overlay = ReadFile(dir / "game/DREVIK.OVR");
        // An ASSERT, because the next check indexes byte 4 and must not run on a shorter file.
        ASSERT_GT(overlay.size(), 4u);
        // The comparison needs std::string; two char pointers would be compared by address.
        EXPECT_EQ(static_cast<std::uint8_t>(overlay[4]), version == std::string("1") ? 111 : 162);
        const std::string executable = ReadFile(dir / "game/DREVIK.EXE");
        const std::size_t list = version == std::string("1") ? 84630 : 85398;
        ASSERT_GE(executable.size(), list + std::size_t{16} * 23);
        for (std::size_t i = 0; i < 16; ++i) {
            const auto length = static_cast<std::uint8_t>(executable[list + i * 23]);
            // An entry has room for 22 characters behind its length byte, and an empty ship-type
            // name would be of no use in a bulletin.
            EXPECT_GE(length, 1) << "entry " << i;
            EXPECT_LE(length, 22) << "entry " << i;
        }
    }
}

TEST(SampleGame, TheSameSeedGivesTheSameBytes) {
    ScratchDir dir;
    ASSERT_EQ(Sample({"--seed", "99", dir / "a"}).exitCode, 0);
    ASSERT_EQ(Sample({"--seed", "99", dir / "b"}).exitCode, 0);
    ASSERT_EQ(Sample({"--seed", "100", dir / "c"}).exitCode, 0);
    for (const char* name : {"DVDATA.DAT", "SHIPFILE.DAT", "ZADUVIVE.DAT", "DREVIK.OVR", "DREVIK.EXE"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFile(dir / "a/" + name), ReadFile(dir / "b/" + name));
    }
    // Without this, a program that ignored its seed would pass.
    EXPECT_NE(ReadFile(dir / "a/DVDATA.DAT"), ReadFile(dir / "c/DVDATA.DAT"));
}

// 64-bit FNV-1a over each file's name and bytes, in a fixed order.
std::uint64_t GameChecksum(const ScratchDir& dir, const std::string& game) {
    std::uint64_t hash = 0xCBF29CE484222325;
    auto add = [&hash](const std::string& bytes) {
        // The cast matters because char is signed on some hosts and not on others, which would
        // change the hash. The product wraps modulo 2^64, as unsigned arithmetic does.
        for (const char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001B3;
    };
    // The hash depends on the order, so reordering this list changes both expected values below.
    for (const char* name : {"DREVIK.OVR", "DREVIK.EXE", "DVDATA.DAT", "SHIPFILE.DAT", "ZADUVIVE.DAT"}) {
        add(name);
        add(ReadFile(dir / game + "/" + name));
    }
    return hash;
}

// The games these seeds wrote when the tool was made; every host must write
// the same bytes, or its bulletins cannot be compared with another host's.
TEST(SampleGame, AFixedSeedWritesTheSameGameOnEveryHost) {
    ScratchDir dir;
    ASSERT_EQ(Sample({dir / "default"}).exitCode, 0);
    // The largest seed and the largest trader count that are accepted; one more of either is
    // refused in the argument test.
    ASSERT_EQ(Sample({"--seed", "4294967295", "--traders", "148", "--version", "1", dir / "full"}).exitCode,
              0);
    // Any change to the bytes dvsample writes, even an intended one, changes these sums, and they
    // then have to be replaced.
    EXPECT_EQ(GameChecksum(dir, "default"), 0x40B1DAA69623C297u);
    EXPECT_EQ(GameChecksum(dir, "full"), 0x769AE472559E7FAAu);
}

TEST(SampleGame, HoldsAsManyTradersAsAskedWithNamesOfTheirOwn) {
    for (int count : {0, 1, 23, 148}) {
        SCOPED_TRACE(std::to_string(count) + " traders");
        ScratchDir dir;
        ASSERT_EQ(Sample({"--traders", std::to_string(count), dir / "game"}).exitCode, 0);
        const std::string data = ReadFile(dir / "game/DVDATA.DAT");
        const std::string ships = ReadFile(dir / "game/SHIPFILE.DAT");
        std::set<std::string> names;
        int active = 0;
        // Records 2 to 149 give 148 places, which is why 148 is the highest count tried.
        for (std::size_t record = 2; record <= 149; ++record) {
            // The word at 110 is the active flag; 0 marks a record without a trader.
            if (Int16At(data, record * 126 + 110) == 0) continue;
            ++active;
            const auto length = static_cast<std::uint8_t>(data[record * 126]);
            ASSERT_GE(length, 1);
            ASSERT_LE(length, 40);
            names.insert(data.substr(record * 126 + 1, length));
            const int shipType = Int16At(ships, record * 115 + 81);
            EXPECT_GE(shipType, 0);
            EXPECT_LE(shipType, 15);
        }
        EXPECT_EQ(active, count);
        // A set keeps equal names once, so a name given twice would make it smaller than the
        // count.
        EXPECT_EQ(names.size(), static_cast<std::size_t>(count));
    }
}

TEST(SampleGame, RefusesBadArgumentsAndExplainsItself) {
    ScratchDir dir;
    const ProgramResult help = Sample({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--no-bank"), std::string::npos);
    // Several of these miss by one step: version 3, 149 traders, and seed 4294967296, which no
    // longer fits into 32 bits.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--version", "3", dir / "g"},
        {"--traders", "149", dir / "g"},
        {"--seed", "x", dir / "g"},
        {"--seed", "4294967296", dir / "g"},
        {"--seed", "-1", dir / "g"},
        {"--colour", dir / "g"},
        {dir / "g", dir / "h"},
        {"--version"},
    };
    for (const auto& args : bad) {
        const ProgramResult result = Sample(args);
        EXPECT_EQ(result.exitCode, 2) << (args.empty() ? "no arguments" : args.front());
        EXPECT_NE(result.err.find("Usage: dvsample"), std::string::npos);
    }
    // A refused call must stop before it creates the directory.
    EXPECT_FALSE(FileExists(dir / "g"));
}

TEST(SampleGame, NoBankLeavesTheBankFileOut) {
    ScratchDir dir;
    ASSERT_EQ(Sample({dir / "game"}).exitCode, 0);
    ASSERT_TRUE(FileExists(dir / "game/ZADUVIVE.DAT"));
    // Writes into the same directory again. The bank file of the first run must be removed, not
    // just left unwritten, or the new game would be read with old balances.
    ASSERT_EQ(Sample({"--no-bank", dir / "game"}).exitCode, 0);
    EXPECT_FALSE(FileExists(dir / "game/ZADUVIVE.DAT"));
    EXPECT_TRUE(FileExists(dir / "game/DVDATA.DAT"));
}

// The probe and the passes on a sample game, as a bulletin run would use them.
class SampleGameRun : public ::testing::TestWithParam<std::tuple<int, bool>> {
protected:
    // Runs even when an ASSERT has ended the test early, and before the scratch directory is
    // destroyed.
    void TearDown() override { CloseGameFiles(files); }
    ScratchDir dir;
    GameFiles files;
};

TEST_P(SampleGameRun, TheProbeAcceptsItAndThePassesFindAGame) {
    const auto [version, bank] = GetParam();
    std::vector<std::string> args = {"--version", std::to_string(version), "--traders", "40", dir / "game"};
    if (!bank) args.insert(args.begin(), "--no-bank");
    ASSERT_EQ(Sample(args).exitCode, 0);

    // Ends in a backslash, the DOS way, while the probe tests use a slash; the probes and
    // OpenGameFiles have to take it as well.
    const std::string gameDirectory = dir / "game\\";
    EXPECT_EQ(ProbeOverlay(gameDirectory).gameVersion, version);
    const ExecutableProbe executable = ProbeExecutable(gameDirectory, version);
    ASSERT_EQ(executable.status, ProbeStatus::Read);
    for (const ShipTypeName& name : executable.shipTypes) {
        EXPECT_FALSE(name.plainName.empty());
        // The probe removes just one leading colour code, so a sample name with a second one would
        // fail here.
        EXPECT_EQ(name.plainName.find('~'), std::string::npos) << name.plainName;
    }

    GameFileFailure failure;
    ASSERT_TRUE(OpenGameFiles(gameDirectory, files, failure)) << failure.name;
    EXPECT_EQ(files.bankFile.present(), bank);
    int traders = 0;
    double bankTotal = 0;
    for (int number = kFirstTrader; number <= kLastTrader; ++number) {
        const TraderData trader = LoadTrader(files, number);
        // All 148 possible places are loaded, and the empty ones are passed over by their flag, so
        // the count must come to the 40 asked for.
        if (trader.player.activeFlag == 0) continue;
        ++traders;
        bankTotal += trader.bankBalance;
        EXPECT_GE(trader.credits, 0.0);
    }
    EXPECT_EQ(traders, 40);
    if (bank) {
        EXPECT_GT(bankTotal, 0.0);
    } else {
        // Without a bank file each balance reads as exactly 0.0, so the sum is exact too.
        EXPECT_EQ(bankTotal, 0.0);
    }
    // Both scans add their part to the same totals.
    GameTotals totals;
    ScanPlanets(files, totals);
    ScanSectors(files, totals);
    // Strictly greater, so the sample must hold planets with a citadel and planets without one.
    EXPECT_GT(totals.planetCount, totals.citadelPlanetCount);
    EXPECT_GT(totals.citadelPlanetCount, 0);
    EXPECT_GT(totals.creditsInCitadels, 0.0);
    EXPECT_GT(totals.fightersInSectors, 0);
}

// Two versions, each with and without the bank file, make four runs.
INSTANTIATE_TEST_SUITE_P(VersionsAndBank, SampleGameRun,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Bool()));

}  // namespace
