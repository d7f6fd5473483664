// The make run's whole work on a game carved from the input
// (game_carving.h), in memory: the game files are the carved bytes, the
// bulletins stay in memory, the clock is fixed. It goes as far as the run
// would with those files: an unknown version or a missing file ends it where
// the run ends. A finished pair of bulletins ends with its closing lines.
#include <cstdint>
#include <string>

#include "bulletin/general_sections.h"
#include "bulletin/trader_section.h"
#include "gamedata/game_passes.h"
#include "gamedata/installation_probe.h"
#include "fuzz_support.h"
#include "game_carving.h"

using namespace dvbullet;

namespace {

using namespace carving;

const std::string kPlainEnd = "    ** Drevik General Bulletin of Useful Info by Pemberly **\r\n";
const std::string kAnsiEnd = "    \x1b[0;33;1;40m** Drevik General Bulletin of Useful Info by Pemberly **\r\n";
constexpr LocalDateTime kNow{2026, 12, 31, 23, 59, 59};

// A carved file as the run would find it: absent when left out.
GameFile FileOf(const CarvedGame& game, FileNumber file) {
    return game.present[file] ? GameFile(game.files[file]) : GameFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CarvedGame game;
    game.Carve(data, size);
    const GameFile overlay = FileOf(game, kOverlay);
    if (!overlay.present()) return 0;
    const int version = GameVersionOfByte(ReadVersionByte(overlay));
    if (version == 0) return 0;
    const GameFile executable = FileOf(game, kExecutable);
    if (!executable.present()) return 0;
    const ShipTypeTable shipTypes = ReadShipTypeNames(executable, version);

    GameFiles files;
    files.dataFile = FileOf(game, kData);
    files.shipFile = FileOf(game, kShips);
    files.bankFile = FileOf(game, kBank);
    if (!files.dataFile.present() || !files.shipFile.present()) return 0;

    Bulletins bulletins;
    GameTotals totals;
    WriteTraderStatistics({files, shipTypes}, kNow, bulletins, totals);
    ScanPlanets(files, totals);
    ScanSectors(files, totals);
    WriteGeneralSections(totals, bulletins);
    FUZZ_CHECK(bulletins.ascii.bytes().ends_with(kPlainEnd), "the plain bulletin lacks its closing line");
    FUZZ_CHECK(bulletins.ansi.bytes().ends_with(kAnsiEnd), "the ANSI bulletin lacks its closing line");
    return 0;
}
