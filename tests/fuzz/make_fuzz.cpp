// The make run's whole work on a game carved from the input
// (game_carving.h), in memory: the game files are the carved bytes, the
// bulletins stay in memory, the clock is fixed. It goes as far as the run
// would with those files: an unknown version or a missing file ends it where
// the run ends. A finished pair of bulletins ends with its closing lines,
// and whatever the names in the files hold, no control byte of them reaches
// a bulletin: only line ends, and in the ANSI bulletin its colour sequences.
#include <cstdint>
#include <string>

#include "bulletin/general_sections.h"
#include "bulletin/trader_section.h"
#include "fuzz_support.h"
#include "game_carving.h"
#include "gamedata/game_passes.h"
#include "gamedata/installation_probe.h"

using namespace dvbullet;

namespace {

using namespace carving;

const std::string kPlainEnd = "    ** Drevik General Bulletin of Useful Info by Pemberly **\r\n";
const std::string kAnsiEnd =
    "    \x1b[0;33;1;40m** Drevik General Bulletin of Useful Info by Pemberly **\r\n";
constexpr LocalDateTime kNow{2026, 12, 31, 23, 59, 59};

// A carved file as the run would find it: absent when left out.
GameFile FileOf(const CarvedGame& game, FileNumber file) {
    return game.present[file] ? GameFile(game.files[file]) : GameFile();
}

// True when the control bytes of `text` are only CR and LF and, where
// `sequences`, each ESC starts a colour sequence ("ESC[", digits and ";",
// then "m").
bool OnlyOwnControlBytes(const std::string& text, bool sequences) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte >= 0x20 && byte != 0x7F) || byte == '\r' || byte == '\n') continue;
        if (!sequences || byte != 0x1B || at + 1 >= text.size() || text[at + 1] != '[') return false;
        const std::size_t end = text.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || text[end] != 'm') return false;
        at = end;
    }
    return true;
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
    FUZZ_CHECK(OnlyOwnControlBytes(bulletins.ascii.bytes(), false),
               "a stray control byte in the plain bulletin");
    FUZZ_CHECK(OnlyOwnControlBytes(bulletins.ansi.bytes(), true),
               "a stray control byte in the ANSI bulletin");
    return 0;
}
