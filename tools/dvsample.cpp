// dvsample: writes a complete sample game installation into a directory, for
// a first run of dvbullet, for demonstrations and as a fixture for tests.
// Every name in it is made up for this tool; the same seed always gives the
// same bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gamedata/record_encoding.h"
#include "gamedata/records.h"

using namespace dvbullet;

namespace {

// Lengths of the three data files, counted in records. Game allocates its buffers from them once
// and nothing grows them later, so a record index used below has to stay under these counts.
constexpr int kDataRecordCount = 1702;
constexpr int kShipRecordCount = 150;
constexpr int kBankEntryCount = 149;
constexpr int kMaxTraders = kLastTrader - kFirstTrader + 1;  // 148

struct Options {
    // PrintUsage repeats the defaults 2, 1 and 23 as plain text, so a change here needs the same
    // change there. The directory has no default: while it is empty, ParseOptions takes it as not
    // given.
    int version = 2;
    bool bank = true;
    std::uint32_t seed = 1;
    int traders = 23;
    std::string directory;
};

// std::mt19937's output is fixed by the language; the distributions are not,
// so the mapping to ranges is our own. The language leaves the order of the
// operands of + open too, and compilers for different hosts take them in
// different orders: names made of several draws take each draw in a
// statement of its own, the later part first, as the games were always made
// on x86-64.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    // A bound of 0 gives 0 without drawing, so the engine does not advance. Any other bound costs
    // exactly one draw, even a bound of 1.
    std::uint32_t Below(std::uint32_t bound) { return bound == 0 ? 0 : engine_() % bound; }
    // Both ends are included: Between(1, 100) takes Below(100), 0 to 99, and adds 1. The caller
    // must keep low no higher than high, or the unsigned bound can wrap to a huge number.
    int Between(int low, int high) {
        return low + static_cast<int>(Below(static_cast<std::uint32_t>(high - low + 1)));
    }
    // Rolls 1 to 100, so Chance(18) is true for the 18 rolls from 1 to 18; 0 is never true and 100
    // always is.
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    // Takes the top eight bits of a full draw, so each random byte uses up one draw of the engine.
    std::uint8_t Byte() { return static_cast<std::uint8_t>(engine_() >> 24); }
    // The list must not be empty, since index 0 would then be read. The result refers into the
    // list itself and lasts only as long as the list does.
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[Below(static_cast<std::uint32_t>(items.size()))];
    }

private:
    std::mt19937 engine_;
};

// "\x8Fsa" and "J\x94rn" are Åsa and Jörn in code page 437.
const std::vector<std::string> kGivenNames = {
    "Ansel",   "Brisa",  "Corwin", "Dagny", "Esko",  "Fenna",  "Galt",    "Hesper",   "Ivo",   "Junia",
    "Kestrel", "Lorcan", "Maren",  "Nils",  "Odile", "Perrin", "Quill",   "Rhea",     "Soren", "Tamsin",
    "Ulric",   "Vesna",  "Wren",   "Yara",  "Zeno",  "\x8Fsa", "J\x94rn", "Thibault",
};
// Pick takes a draw modulo the list's size, so adding, removing or reordering entries in one of
// these lists changes the bytes a seed gives.
const std::vector<std::string> kFamilyNames = {
    "Ashgrove", "Brannock", "Coldwater", "Dunmore",     "Elsworth",   "Farrow",  "Greaves",  "Holloway",
    "Inchcape", "Jessop",   "Kettering", "Larkspur",    "Morrow",     "Northam", "Oakhurst", "Pellham",
    "Quarrie",  "Redfern",  "Stroud",    "Thistlewood", "Umberfield", "Varga",   "Whitlock", "Yelland",
};
const std::vector<std::string> kEpithets = {
    "the Patient", "of the Long Haul", "Quickhand", "the Unlucky", "Three-Sectors", "the Quiet",
    "Saltbeard",   "the Accountant",   "",
};
const std::vector<std::string> kShipWords = {
    "Wandering", "Stubborn", "Copper",  "Midnight", "Lucky", "Restless",
    "Hollow",    "Velvet",   "Crooked", "Silent",   "Amber", "Second",
};
const std::vector<std::string> kShipNouns = {
    "Kettle",  "Heron",   "Promise", "Lantern", "Mule",  "Thimble",
    "Compass", "Orchard", "Ledger",  "Anvil",   "Wager", "Spindle",
};
const std::vector<std::string> kPlanetStems = {
    "Ves", "Orla", "Tamb", "Kyr", "Hal", "Mero", "Ist", "Quen", "Dral", "Pell", "Sur", "Abo",
};
const std::vector<std::string> kPlanetEndings = {
    "ara", "enth", "ix", "ova", "umbra", "eth", "is", "ane", "orr", "ulon",
};

// Invented ship types, with the game's tilde colour codes in their names.
const std::vector<std::string> kShipTypeNames = {
    "~cDrift ~dSkiff",   "~gCourier ~DLark",  "~fHauler ~bMk I",    "~ESalvage ~CTug",
    "~dOre ~GBarge",     "~CPicket ~fCutter", "~bLancer ~DFrigate", "~4Pilgrim~d Tender",
    "~FNomad ~cCaravel", "~GWarden ~ELugger", "~ISurvey~g Pinnace", "~BEmber ~dCorvette",
    "~KGrand ~FTrawler", "~JIron ~CMatron",   "~qPhantom ~bKeel",   "Hermit Pod",
};

void FillRandom(Dice& dice, std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bytes[i] = dice.Byte();
}

template <std::size_t N>
std::array<std::uint8_t, N> RandomRecord(Dice& dice) {
    std::array<std::uint8_t, N> bytes{};
    FillRandom(dice, bytes.data(), bytes.size());
    return bytes;
}

// The array's length is also the stride: record index starts at byte index * N. There is no bounds
// check, so the file must already reach past that record.
template <std::size_t N>
void PutRecord(std::vector<std::uint8_t>& file, std::size_t index, const std::array<std::uint8_t, N>& bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(index * N));
}

// Which record slots hold traders: mostly the low ones, with the gaps that
// deleted traders leave.
std::vector<int> ChooseTraderSlots(Dice& dice, int count) {
    // The spread leaves about a quarter more slots than traders. For 23 traders it is 23 + 5 + 1 =
    // 29 slots, so 6 stay empty; for 148 the cap applies and there are no gaps. For 0 it is one
    // slot, dropped again by the resize.
    const int spread = std::min(kMaxTraders, count + count / 4 + 1);
    std::vector<int> candidates;
    for (int slot = kFirstTrader; slot < kFirstTrader + spread; ++slot) candidates.push_back(slot);
    // A Fisher-Yates shuffle over Below, because the standard does not fix the result of
    // std::shuffle. The first count slots of the shuffled list are then a random choice.
    for (std::size_t i = candidates.size(); i > 1; --i)
        std::swap(candidates[i - 1], candidates[dice.Below(static_cast<std::uint32_t>(i))]);
    candidates.resize(static_cast<std::size_t>(count));
    // Back in ascending order, so WriteTraders draws the traders' contents from the lowest slot
    // up.
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

// A name already in the set makes the loop draw both parts again. The lists give 28 * 24 = 672
// different names, well over the 148 traders allowed, so a free one is always left; shorter lists
// could make this loop forever.
std::string UniqueTraderName(Dice& dice, std::set<std::string>& used) {
    for (;;) {
        const std::string& family = dice.Pick(kFamilyNames);
        std::string name = dice.Pick(kGivenNames) + " " + family;
        if (used.insert(name).second) return name;
    }
}

// The three data files as they are built in memory, all zero at first. The traders list holds the
// occupied slots; WriteTraders fills it and SectorOwner picks from it.
struct Game {
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(kDataRecordCount * kDataRecordSize);
    std::vector<std::uint8_t> ships = std::vector<std::uint8_t>(kShipRecordCount * kShipRecordSize);
    std::vector<std::uint8_t> bank = std::vector<std::uint8_t>(kBankEntryCount * kBankEntrySize);
    std::vector<int> traders;
};

// The bank has no entry for record 0: trader 1 stands at offset 0 and trader n at (n - 1) *
// kBankEntrySize. The trader number must be at least 1.
void PutBankBalance(Game& game, int trader, double balance) {
    const Real48 value = MoneyToReal48(balance);
    std::copy(value.begin(), value.end(),
              game.bank.begin() + static_cast<std::ptrdiff_t>((trader - 1) * kBankEntrySize));
}

// Writes one trader's three parts: the data record and the ship record, both at the slot's index,
// and the bank entry one place lower. The random bytes must be laid down before the encode calls,
// as filling afterwards would wipe the fields.
void WriteTrader(Dice& dice, Game& game, int slot, const std::string& name) {
    DataRecordBytes bytes = RandomRecord<kDataRecordSize>(dice);  // fields we never read
    PlayerRecord player;
    player.name = name;
    player.secondText = dice.Pick(kEpithets);
    // The 16-bit fields here hold at most 32767, so the ranges stop short of that.
    player.fighters = static_cast<std::int16_t>(dice.Chance(10) ? 0 : dice.Between(1, 30000));
    player.corpNumber = static_cast<std::int16_t>(dice.Chance(40) ? 0 : dice.Between(1, 8));
    player.activeFlag = 1;
    player.alignment = static_cast<std::int16_t>(dice.Between(-1500, 2500));
    player.rank = static_cast<std::int16_t>(dice.Between(0, 32000));
    player.credits = MoneyToReal48(dice.Between(0, 4000000));
    EncodePlayerRecord(player, bytes);
    PutRecord(game.data, static_cast<std::size_t>(slot), bytes);

    ShipRecordBytes shipBytes = RandomRecord<kShipRecordSize>(dice);
    ShipRecord ship;
    const std::string& shipNoun = dice.Pick(kShipNouns);
    ship.firstText = "The " + dice.Pick(kShipWords) + " " + shipNoun;
    ship.secondText = "Reg. DV-" + std::to_string(dice.Between(10000, 99999));
    // Types 0 to 7 come up about 80 times in 100: 60 from the first range and half of the other
    // 40. The full range has sixteen values, as many as kShipTypeNames has entries.
    ship.shipType = static_cast<std::int16_t>(dice.Chance(60) ? dice.Between(0, 7) : dice.Between(0, 15));
    EncodeShipRecord(ship, shipBytes);
    PutRecord(game.ships, static_cast<std::size_t>(slot), shipBytes);

    // The balance is drawn even when the bank file is left out, so the other files come out the
    // same with and without --no-bank.
    PutBankBalance(game, slot, dice.Chance(30) ? 0 : dice.Between(1, 9000000));
}

// Empty trader slots: no trader, and nothing the listing could print.
void WriteEmptySlot(Game& game, int slot) {
    DataRecordBytes bytes{};
    PutRecord(game.data, static_cast<std::size_t>(slot), bytes);
}

void WriteTraders(Dice& dice, Game& game, int count) {
    game.traders = ChooseTraderSlots(dice, count);
    std::set<std::string> used;
    // Clears the whole range first and then writes the chosen slots over it; the other way round
    // would erase the traders.
    for (int slot = kFirstTrader; slot <= kLastTrader; ++slot) WriteEmptySlot(game, slot);
    // The name is an argument, so its draws are finished before WriteTrader starts on the record's
    // random bytes.
    for (int slot : game.traders) WriteTrader(dice, game, slot, UniqueTraderName(dice, used));
    // Trader 1 is the game's own and is never listed; its bank entry is never read.
    PlayerRecord keeper;
    keeper.name = "The Keeper";
    keeper.activeFlag = 1;
    // The largest 16-bit value, above the 32000 that WriteTrader can draw. This record is built
    // from constants on zero bytes and takes nothing from the dice.
    keeper.rank = 32767;
    DataRecordBytes bytes{};
    EncodePlayerRecord(keeper, bytes);
    PutRecord(game.data, 1, bytes);
    PutBankBalance(game, 1, 123456789);
}

// Needs the traders already chosen. With none, rolls up to 60 fall through to the corporation
// case, which then covers 80 rolls in 100.
std::int16_t SectorOwner(Dice& dice, const Game& game, int corpCount) {
    const int roll = dice.Between(1, 100);
    if (roll <= 60 && !game.traders.empty()) return static_cast<std::int16_t>(dice.Pick(game.traders));
    // Corporations stand from -10 downwards: for a corpCount of 8 the owners run from -10 to -17,
    // and a draw of 3 gives -13. The patrol range below stops at -9, so the two never overlap.
    if (roll <= 80) return static_cast<std::int16_t>(-10 - dice.Between(0, corpCount - 1));
    return static_cast<std::int16_t>(dice.Between(-9, 1));  // the game's own patrols: never counted
}

void WriteSectors(Dice& dice, Game& game) {
    for (int i = 0; i < kSectorCount; ++i) {
        DataRecordBytes bytes = RandomRecord<kDataRecordSize>(dice);
        SectorRecord sector;
        // About 18 sectors in 100 get fighters and an owner from SectorOwner. The others get an
        // owner from the patrol range and leave the fighters field as SectorRecord starts it.
        if (dice.Chance(18)) {
            sector.fighters = static_cast<std::int16_t>(dice.Between(1, 3000));
            sector.owner = SectorOwner(dice, game, 8);
        } else {
            sector.owner = static_cast<std::int16_t>(dice.Between(-9, 1));
        }
        EncodeSectorRecord(sector, bytes);
        const int record = kFirstSectorRecord + i;
        PutRecord(game.data, static_cast<std::size_t>(record), bytes);
    }
}

// The 12 stems and 10 endings make 120 names and nothing checks for repeats, so two planets can
// share a name.
std::string PlanetName(Dice& dice) {
    const std::string& ending = dice.Pick(kPlanetEndings);
    return dice.Pick(kPlanetStems) + ending;
}

// A levelCode of 0 leaves the fighters, shields and credits unset and draws nothing for them. The
// number counts from kPlanetRecordBase, so planet 0 sits on that record itself.
void WritePlanet(Dice& dice, Game& game, int number, const std::string& name, std::int16_t levelCode) {
    DataRecordBytes bytes = RandomRecord<kDataRecordSize>(dice);
    PlanetRecord planet;
    planet.firstText = name;
    planet.secondText = levelCode > 0 ? "Held by " + dice.Pick(kFamilyNames) : "";
    planet.levelCode = levelCode;
    if (levelCode > 0) {
        planet.fighters = static_cast<std::int16_t>(dice.Between(0, 20000));
        // Level 6 is set apart by its shields: at least 100 there, at most 50 on every lower
        // level.
        planet.shields =
            static_cast<std::int16_t>(levelCode == 6 ? dice.Between(100, 30000) : dice.Between(0, 50));
        planet.credits = MoneyToReal48(levelCode > 1 ? dice.Between(0, 60000000) : dice.Between(0, 90000));
    }
    EncodePlanetRecord(planet, bytes);
    const int record = kPlanetRecordBase + number;
    PutRecord(game.data, static_cast<std::size_t>(record), bytes);
}

void WritePlanets(Dice& dice, Game& game) {
    WritePlanet(dice, game, 0, "Terra", 6);
    WritePlanet(dice, game, 1, "Outpost Prime", 6);
    for (int number = kFirstPlanet; number <= kLastPlanet; ++number) {
        const int roll = dice.Between(1, 100);
        // Rolls 1 to 45 give level 0 and 46 to 65 give level 1. The remaining 35 in 100 are shared
        // evenly by levels 2 to 6, about 7 each; a roll of 50 gives 1.
        const int levelCode = roll <= 45 ? 0 : roll <= 65 ? 1 : dice.Between(2, 6);
        WritePlanet(dice, game, number, PlanetName(dice), static_cast<std::int16_t>(levelCode));
    }
}

// Records the program never reads hold whatever the game keeps there.
void FillUnreadRecords(Dice& dice, Game& game) {
    // Both ends are included. When last is below first the loop does nothing, so an empty gap
    // between two regions needs no special case.
    auto fill = [&](int first, int last) {
        for (int r = first; r <= last; ++r)
            FillRandom(dice, game.data.data() + static_cast<std::size_t>(r) * kDataRecordSize,
                       kDataRecordSize);
    };
    fill(150, 151);
    fill(kFirstSectorRecord + kSectorCount, kPlanetRecordBase - 1);
}

// The overlay: byte 4 tells the two versions apart.
std::vector<std::uint8_t> MakeOverlay(Dice& dice, int version) {
    std::vector<std::uint8_t> bytes(version == 1 ? 61440 : 62976);
    FillRandom(dice, bytes.data(), bytes.size());
    // Set after the random fill, which would otherwise overwrite it.
    bytes[4] = version == 1 ? 111 : 162;
    return bytes;
}

// The executable: the ship-type name list stands at a version's own offset,
// 16 entries of a length byte and 22 character bytes.
std::vector<std::uint8_t> MakeExecutable(Dice& dice, int version) {
    std::vector<std::uint8_t> bytes(version == 1 ? 178176 : 179712);
    FillRandom(dice, bytes.data(), bytes.size());
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // The list takes 16 * 23 = 368 bytes from here, well inside either file size.
    std::size_t at = version == 1 ? 84630 : 85398;
    for (const std::string& name : kShipTypeNames) {
        // Only the length byte and the name itself are written; the rest of the 22 characters
        // keeps its random bytes. For "Hermit Pod" that is a 10, ten characters and twelve
        // leftover bytes. A name over 22 bytes would run into the next entry.
        bytes[at] = static_cast<std::uint8_t>(name.size());
        std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 1));
        at += 23;
    }
    return bytes;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered bytes may reach the disk only now and a failure
    // here sets the stream's state. A failed open shows up in the same test, so one message covers
    // all cases.
    out.close();
    if (!out) std::fprintf(stderr, "dvsample: cannot write %s\n", path.string().c_str());
    return static_cast<bool>(out);
}

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: dvsample [options] DIRECTORY\n"
                 "Writes a sample game installation into DIRECTORY (created if missing):\n"
                 "DREVIK.OVR, DREVIK.EXE, DVDATA.DAT, SHIPFILE.DAT and ZADUVIVE.DAT.\n"
                 "\n"
                 "  --version 1|2   game version 1.03 or 1.03d (default 2)\n"
                 "  --no-bank       leave out the bank file ZADUVIVE.DAT\n"
                 "  --seed N        seed of the made-up content (default 1)\n"
                 "  --traders N     number of active traders, 0 to %d (default 23)\n"
                 "  --help          show this text\n",
                 kMaxTraders);
}

// 64 bits wide on every host: a seed goes up to 2^32 - 1, more than a 32-bit
// long holds.
bool ParseNumber(const char* text, std::int64_t low, std::int64_t high, std::int64_t& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);  // saturates out of range: refused below
    // Refuses text with no digits, trailing characters as in "12x", and values outside low to
    // high. The value is overwritten even when the answer is false.
    return end != text && *end == '\0' && value >= low && value <= high;
}

// Gives 0 to go on, or the exit code to end with.
int ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::int64_t value = 0;
        auto number = [&](std::int64_t low, std::int64_t high) {
            // Moves on to the option's value and consumes it. If it is missing or bad, the
            // condition fails, no later branch matches, and the last one reports the option's name
            // rather than the value.
            return i + 1 < argc && ParseNumber(argv[++i], low, high, value);
        };
        if (arg == "--help") {
            PrintUsage(stdout);
            // Below zero means stop with success; main turns it into exit code 0, since 0 here
            // means go on.
            return -1;
        }
        if (arg == "--no-bank") {
            options.bank = false;
        } else if (arg == "--version" && number(1, 2)) {
            options.version = static_cast<int>(value);
        } else if (arg == "--seed" && number(0, std::numeric_limits<std::uint32_t>::max())) {
            options.seed = static_cast<std::uint32_t>(value);
        } else if (arg == "--traders" && number(0, kMaxTraders)) {
            options.traders = static_cast<int>(value);
        } else if (!arg.starts_with("--") && options.directory.empty()) {
            // Only one directory is taken: a second plain argument finds this filled and is
            // refused as bad.
            options.directory = arg;
        } else {
            std::fprintf(stderr, "dvsample: bad argument: %s\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    if (options.directory.empty()) {
        PrintUsage(stderr);
        return 2;
    }
    return 0;
}

int WriteGame(const Options& options) {
    // One Dice runs through every step, so an added, removed or moved draw changes all that is
    // drawn after it. WriteTraders must come before WriteSectors, which picks owners from its
    // list.
    Dice dice(options.seed);
    Game game;
    FillUnreadRecords(dice, game);
    WriteTraders(dice, game, options.traders);
    WriteSectors(dice, game);
    WritePlanets(dice, game);
    const std::filesystem::path dir(options.directory);
    std::error_code error;
    // The error is not looked at: if the directory could not be made, the first WriteBytes fails
    // to open its file and reports that.
    std::filesystem::create_directories(dir, error);
    // The && fixes the order of the draws, overlay before executable, and stops at the first file
    // that fails. Both are drawn after the game data, so the version has no effect on the data
    // files.
    bool ok = WriteBytes(dir / "DREVIK.OVR", MakeOverlay(dice, options.version)) &&
              WriteBytes(dir / "DREVIK.EXE", MakeExecutable(dice, options.version)) &&
              WriteBytes(dir / "DVDATA.DAT", game.data) && WriteBytes(dir / "SHIPFILE.DAT", game.ships);
    if (ok && options.bank) ok = WriteBytes(dir / "ZADUVIVE.DAT", game.bank);
    // Clears away a bank file left by an earlier run into the same directory. With the error
    // argument, a file that is not there does not throw.
    if (ok && !options.bank) std::filesystem::remove(dir / "ZADUVIVE.DAT", error);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int parsed = ParseOptions(argc, argv, options);
    // Exit codes are 0 for success or help, 1 for a failed write and 2 for bad arguments.
    if (parsed != 0) return parsed < 0 ? 0 : parsed;
    // On Windows a directory name the code page cannot convert throws.
    try {
        return WriteGame(options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "dvsample: %s\n", failure.what());
        return 1;
    }
}
