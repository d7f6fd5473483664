#include "gamedata/installation_probe.h"

#include <cstdint>

#include "config/bulletin_config.h"
#include "gamedata/game_files.h"
#include "gamedata/game_totals.h"
#include "host/dos_file.h"
#include "screen/keyboard.h"
#include "screen/tcxl_init.h"
#include "screen/window.h"

std::array<ShipTypeName, kShipTypeCount> shipTypeTable;
int gameVersion = 0;

namespace {

constexpr std::int64_t kVersionByteOffset = 4;
constexpr std::uint8_t kVersion103Byte = 111;
constexpr std::uint8_t kVersion103dByte = 162;
constexpr std::int64_t kNameListOffsetV1 = 84630;
constexpr std::int64_t kNameListOffsetV2 = 85398;
constexpr std::size_t kNameLength = 22;  // characters behind each length byte
constexpr int kVersionRow = 6;
constexpr int kVersionAttr = 0x02;
constexpr int kUnknownAttr = 0x0C;
constexpr int kUnknownWaitTicks = 400;

constexpr int kExitNoOverlay = 96;
constexpr int kExitNoExecutable = 97;
constexpr int kExitUnknownVersion = 100;

struct ColourCode {
    const char* code;
    const char* sequence;
};

// In the order the plain form deletes them.
constexpr ColourCode kColourCodes[] = {
    {"~5", "\x1b[0;32;40m"},   {"~c", "\x1b[0;32;40m"},   {"~f", "\x1b[0;35;40m"},
    {"~d", "\x1b[0;33;40m"},   {"~D", "\x1b[0;33;40;1m"}, {"~b", "\x1b[0;31;40m"},
    {"~g", "\x1b[0;36;40m"},   {"~E", "\x1b[0;34;40m"},   {"~C", "\x1b[0;32;40;1m"},
    {"~4", "\x1b[0;37;44;1m"}, {"~F", "\x1b[0;35;40;1m"}, {"~G", "\x1b[0;36;40;1m"},
    {"~I", "\x1b[0;34;47m"},   {"~B", "\x1b[0;31;40;1m"}, {"~K", "\x1b[0;33;44;1m"},
    {"~J", "\x1b[0;31;47m"},   {"~q", "\x1b[0;5;34;40m"},
};
constexpr std::size_t kBlinkBlueIndex = 16;  // "~q", which the ANSI form converts second

std::uint8_t ReadVersionByte() {
    const DosHandle overlay = OpenRequiredGameFile("DREVIK.OVR", kExitNoOverlay);
    std::uint8_t versionByte = 0;  // an overlay too short for it is an unknown version
    DosReadAt(overlay, kVersionByteOffset, &versionByte, 1);
    EndIfReadFailed(overlay, "DREVIK.OVR");
    DosClose(overlay);
    return versionByte;
}

[[noreturn]] void EndForUnknownVersion(std::uint8_t versionByte) {
    WinPrintCentred(kVersionRow, kUnknownAttr, "DREVIK version UNKNOWN! -- Press a key to exit.");
    // A scheduled run has no window to read: say it in its log as well.
    ScreenLogError("dvbullet: DREVIK version UNKNOWN! (byte " + std::to_string(versionByte) +
                   " at offset 4 of " + bulletinConfig.gameDirectory + "DREVIK.OVR)");
    KeyWaitTimed(kUnknownWaitTicks);
    WinCloseAll();
    ProgramExit(kExitUnknownVersion);
}

void SetGameVersion(std::uint8_t versionByte) {
    if (versionByte == kVersion103Byte) {
        gameVersion = 1;
        WinPrintCentred(kVersionRow, kVersionAttr, "DREVIK is version 1.03");
    } else if (versionByte == kVersion103dByte) {
        gameVersion = 2;
        WinPrintCentred(kVersionRow, kVersionAttr, "DREVIK is version 1.03d");
    } else {
        EndForUnknownVersion(versionByte);
    }
}

void LoadShipTypeNames(DosHandle executable) {
    std::int64_t offset = gameVersion == 1 ? kNameListOffsetV1 : kNameListOffsetV2;
    std::array<std::uint8_t, 1 + kNameLength> entry{};
    for (ShipTypeName& name : shipTypeTable) {
        entry.fill(0);  // a list cut short by the end of the file reads as zeros
        DosReadAt(executable, offset, entry.data(), entry.size());
        offset += static_cast<std::int64_t>(entry.size());
        const std::size_t length = entry[0] < kNameLength ? entry[0] : kNameLength;
        name = ShipNameForms(
            std::string(entry.begin() + 1, entry.begin() + 1 + static_cast<std::ptrdiff_t>(length)));
    }
}

}  // namespace

void ReplaceFirst(std::string& text, const std::string& search, const std::string& replacement) {
    const std::size_t at = text.find(search);
    if (at == std::string::npos) return;
    text.replace(at, search.size(), replacement);
}

ShipTypeName ShipNameForms(const std::string& rawName) {
    ShipTypeName forms{rawName, rawName};
    for (const ColourCode& colour : kColourCodes) ReplaceFirst(forms.plainName, colour.code, "");
    // The ANSI form takes blinking blue right after "~5"; the rest in table order.
    ReplaceFirst(forms.ansiName, kColourCodes[0].code, kColourCodes[0].sequence);
    ReplaceFirst(forms.ansiName, kColourCodes[kBlinkBlueIndex].code, kColourCodes[kBlinkBlueIndex].sequence);
    for (std::size_t i = 1; i < kBlinkBlueIndex; ++i)
        ReplaceFirst(forms.ansiName, kColourCodes[i].code, kColourCodes[i].sequence);
    return forms;
}

const ShipTypeName& ShipTypeFor(int shipType) {
    static const ShipTypeName kUnknownType;
    if (shipType < 0 || shipType >= kShipTypeCount) return kUnknownType;
    return shipTypeTable[static_cast<std::size_t>(shipType)];
}

void ProbeInstallation() {
    SetGameVersion(ReadVersionByte());
    const DosHandle executable = OpenRequiredGameFile("DREVIK.EXE", kExitNoExecutable);
    LoadShipTypeNames(executable);
    EndIfReadFailed(executable, "DREVIK.EXE");
    gameTotals = {};
    DosClose(executable);
}
