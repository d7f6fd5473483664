#include "gamedata/installation_probe.h"

#include <bitset>
#include <iterator>

#include "gamedata/game_file.h"
#include "gamedata/game_files.h"
#include "host/dos_file.h"
#include "host/shown_text.h"

namespace dvbullet {

namespace {

constexpr std::int64_t kVersionByteOffset = 4;
constexpr std::uint8_t kVersion103Byte = 111;
constexpr std::uint8_t kVersion103dByte = 162;
constexpr std::int64_t kNameListOffsetV1 = 84630;
constexpr std::int64_t kNameListOffsetV2 = 85398;
constexpr std::size_t kNameLength = 22;  // characters behind each length byte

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

// Opens the game's file `name` to be probed; kNoHandle, with the probe's
// error and status set, when it cannot be.
template <typename Probe>
DosHandle OpenToProbe(const std::string& gameDirectory, const char* name, Probe& probe) {
    const HostResult<DosHandle> opened = OpenGameFile(gameDirectory, name);
    if (opened) {
        DosReadWithoutReadAhead(*opened);  // a few bytes are tested, not the whole file
        return *opened;
    }
    probe.error = opened.error();
    probe.why = opened.reason();
    probe.status = ProbeStatus::NotOpened;
    return kNoHandle;
}

// What the reads through `handle` came to, which it then closes: a failed
// read wins over the rest.
template <typename Probe>
void FinishProbe(DosHandle handle, Probe& probe) {
    probe.error = DosReadError(handle);
    (void)DosClose(handle);
    probe.status = probe.error != 0 ? ProbeStatus::ReadFailed : ProbeStatus::Read;
}

}  // namespace

std::uint8_t ReadVersionByte(const GameFile& overlay) {
    std::uint8_t versionByte = 0;  // an overlay too short for it is an unknown version
    overlay.ReadAt(kVersionByteOffset, &versionByte, 1);
    return versionByte;
}

int GameVersionOfByte(std::uint8_t versionByte) {
    if (versionByte == kVersion103Byte) return 1;
    if (versionByte == kVersion103dByte) return 2;
    return 0;
}

ShipTypeTable ReadShipTypeNames(const GameFile& executable, int gameVersion) {
    constexpr std::size_t kEntrySize = 1 + kNameLength;
    constexpr std::size_t kListSize = kEntrySize * static_cast<std::size_t>(kShipTypeCount);
    // The whole list in one read; one cut short by the end of the file reads
    // as zeros.
    std::array<std::uint8_t, kListSize> list;
    executable.ReadAt(gameVersion == 1 ? kNameListOffsetV1 : kNameListOffsetV2, list.data(), list.size());
    ShipTypeTable table;
    auto entry = list.begin();
    for (ShipTypeName& name : table) {
        const std::size_t length = entry[0] < kNameLength ? entry[0] : kNameLength;
        name = ShipNameForms(std::string(entry + 1, entry + 1 + static_cast<std::ptrdiff_t>(length)));
        entry += kEntrySize;
    }
    return table;
}

void ReplaceFirst(std::string& text, std::string_view search, std::string_view replacement) {
    const std::size_t at = text.find(search);
    if (at == std::string::npos) return;
    text.replace(at, search.size(), replacement);
}

namespace {

// The letters that follow a tilde in `text`: a colour code whose letter is
// not among them is not in it, and needs no search.
std::bitset<256> CodeLetters(std::string_view text) {
    std::bitset<256> letters;
    for (std::size_t at = text.find('~'); at != std::string_view::npos && at + 1 < text.size();
         at = text.find('~', at + 1))
        letters.set(static_cast<unsigned char>(text[at + 1]));
    return letters;
}

// ReplaceFirst for each colour code in `order` in turn, `sequenceOf` giving
// its replacement. A replacement can put a tilde before a new letter, so
// the letters are taken again after each one made.
template <typename SequenceOf>
void ReplaceCodes(std::string& text, const std::array<std::size_t, std::size(kColourCodes)>& order,
                  SequenceOf sequenceOf) {
    std::bitset<256> letters = CodeLetters(text);
    for (const std::size_t i : order) {
        const ColourCode& colour = kColourCodes[i];
        if (!letters.test(static_cast<unsigned char>(colour.code[1]))) continue;
        ReplaceFirst(text, colour.code, sequenceOf(colour));
        letters = CodeLetters(text);
    }
}

// The plain form deletes in table order; the ANSI form takes blinking blue
// right after "~5", the rest in table order.
constexpr std::array<std::size_t, std::size(kColourCodes)> kPlainOrder = {0, 1,  2,  3,  4,  5,  6,  7, 8,
                                                                          9, 10, 11, 12, 13, 14, 15, 16};
constexpr std::array<std::size_t, std::size(kColourCodes)> kAnsiOrder = {
    0, kBlinkBlueIndex, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace

ShipTypeName ShipNameForms(const std::string& rawName) {
    // A zero byte ends the name, as the bulletins have always printed it.
    // The executable's other control bytes never reach a bulletin; only the
    // sequences of the colour codes do.
    const std::string name = ShowableText(rawName.substr(0, rawName.find('\0')));
    ShipTypeName forms{name, name};
    // Every colour code starts with a tilde, and no sequence put in holds one.
    if (name.find('~') == std::string::npos) return forms;
    ReplaceCodes(forms.plainName, kPlainOrder, [](const ColourCode&) { return ""; });
    ReplaceCodes(forms.ansiName, kAnsiOrder, [](const ColourCode& colour) { return colour.sequence; });
    return forms;
}

const ShipTypeName& ShipTypeFor(const ShipTypeTable& table, int shipType) {
    static const ShipTypeName kUnknownType;
    if (shipType < 0 || shipType >= kShipTypeCount) return kUnknownType;
    return table[static_cast<std::size_t>(shipType)];
}

std::string GameVersionText(int gameVersion) {
    return gameVersion == 1 ? "DREVIK is version 1.03" : "DREVIK is version 1.03d";
}

OverlayProbe ProbeOverlay(const std::string& gameDirectory) {
    OverlayProbe probe;
    const DosHandle overlay = OpenToProbe(gameDirectory, kOverlayFileName, probe);
    if (overlay == kNoHandle) return probe;
    probe.versionByte = ReadVersionByte(GameFile(overlay));
    FinishProbe(overlay, probe);
    probe.gameVersion = GameVersionOfByte(probe.versionByte);
    return probe;
}

ExecutableProbe ProbeExecutable(const std::string& gameDirectory, int gameVersion) {
    ExecutableProbe probe;
    const DosHandle executable = OpenToProbe(gameDirectory, kExecutableFileName, probe);
    if (executable == kNoHandle) return probe;
    probe.shipTypes = ReadShipTypeNames(GameFile(executable), gameVersion);
    FinishProbe(executable, probe);
    return probe;
}

}  // namespace dvbullet
