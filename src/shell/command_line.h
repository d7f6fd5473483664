#pragma once
// The command-line keywords and which modes they ask for.
#include <array>
#include <string>

namespace dvbullet {

struct ModeFlags {
    bool help = false;
    bool configure = false;
    bool make = false;
};

// At most three slots of at most four characters, from arguments 1 to 3.
std::array<std::string, 3> FillArgumentSlots(int argc, const char* const* argv, int& slotCount);

// Matches the keywords against the slots; sets help when nothing matched.
ModeFlags MatchKeywords(const std::array<std::string, 3>& slots, int slotCount);

}  // namespace dvbullet
