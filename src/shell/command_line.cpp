/*
 * Turns the program's arguments into help, configure and make flags in two steps.
 * FillArgumentSlots keeps the beginnings of the first arguments, and MatchKeywords looks for the
 * keywords in them; the slot count set by the first is what the second needs. Flags are only
 * switched on, so arguments can add modes but not take one back.
 */
#include "shell/command_line.h"

#include <cstddef>
#include <string_view>

#include "host/ascii_text.h"

namespace dvbullet {

namespace {

constexpr std::size_t kSlotLength = 4;
constexpr int kSlotCount = 3;

enum class Mode { Help, Configure, Make };

struct Keyword {
    std::string_view text;
    Mode mode;
};

// Searched in this order in every slot; a slot may set several modes.
constexpr Keyword kKeywords[] = {
    {"Help", Mode::Help},      {"/Hel", Mode::Help},      {"/?", Mode::Help},
    {"?", Mode::Help},         {"Conf", Mode::Configure}, {"/Con", Mode::Configure},
    {"/Set", Mode::Configure}, {"Setu", Mode::Configure}, {"Gene", Mode::Make},
    {"/Gen", Mode::Make},      {"Make", Mode::Make},      {"/Mak", Mode::Make},
    {"Crea", Mode::Make},      {"/Cre", Mode::Make},
};

// The keyword may start anywhere in the slot: "x/?" holds "/?" from position 1. A keyword of four
// characters has to fill the slot, so "Con" does not match "Conf".
bool ContainsIgnoringCase(std::string_view slot, std::string_view keyword) {
    if (keyword.size() > slot.size()) return false;
    for (std::size_t start = 0; start + keyword.size() <= slot.size(); ++start) {
        if (EqualIgnoringAsciiCase(slot.substr(start, keyword.size()), keyword)) return true;
    }
    return false;
}

void SetMode(ModeFlags& flags, Mode mode) {
    switch (mode) {
        case Mode::Help: flags.help = true; break;
        case Mode::Configure: flags.configure = true; break;
        case Mode::Make: flags.make = true; break;
    }
}

}  // namespace

std::array<std::string, 3> FillArgumentSlots(int argc, const char* const* argv, int& slotCount) {
    std::array<std::string, 3> slots;
    // A count below 1 (no program name at all) means no arguments as well.
    slotCount = argc <= 1 ? 0 : (argc - 1 < kSlotCount ? argc - 1 : kSlotCount);
    for (int k = 0; k < slotCount; ++k) {
        const char* argument = argv[k + 1];
        // The slot stays empty but still counts, and later arguments keep their places. An empty
        // slot is shorter than each keyword and matches none.
        if (argument == nullptr) continue;
        std::string_view text(argument);
        // The cut is what lets whole words match the short keywords: "configure" becomes "conf",
        // which equals "Conf" but for case.
        slots[static_cast<std::size_t>(k)] = std::string(text.substr(0, kSlotLength));
    }
    return slots;
}

ModeFlags MatchKeywords(const std::array<std::string, 3>& slots, int slotCount) {
    ModeFlags flags;
    for (int k = 0; k < slotCount && k < kSlotCount; ++k) {
        for (const Keyword& keyword : kKeywords) {
            if (ContainsIgnoringCase(slots[static_cast<std::size_t>(k)], keyword.text)) {
                SetMode(flags, keyword.mode);
            }
        }
    }
    if (!flags.help && !flags.configure && !flags.make) flags.help = true;
    return flags;
}

}  // namespace dvbullet
