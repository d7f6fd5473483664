#pragma once
// The configuration's fields, once, in the record's order, which is also the
// configure form's and dvconfig's: the record's slots, the form's labels and
// rows, dvconfig's names and its checks all read this table, so a field is
// added here alone.
#include <array>
#include <cstddef>
#include <string>

#include "config/bulletin_config.h"

namespace dvbullet {

// What a make run does with the path a field holds.
enum class ConfigFieldUse {
    GameDirectory,  // reads the game's files from this folder
    Bulletin,       // writes a bulletin here
};

struct ConfigField {
    std::string BulletinConfig::*text;
    std::size_t offset;  // of its slot in the record
    std::size_t slot;    // bytes for its text and the zero after it
    const char* label;   // on the configure form
    const char* name;    // on dvconfig's command line and in its output
    ConfigFieldUse use;
};

inline constexpr auto kConfigFields = std::to_array<ConfigField>({
    {&BulletinConfig::gameDirectory, 0, kGameDirectorySlot, "Drevik Directory:", "game-directory",
     ConfigFieldUse::GameDirectory},
    {&BulletinConfig::asciiBulletinPath, kGameDirectorySlot, kBulletinPathSlot,
     "ASCII Bulletin File:", "ascii-bulletin", ConfigFieldUse::Bulletin},
    {&BulletinConfig::ansiBulletinPath, kGameDirectorySlot + kBulletinPathSlot, kBulletinPathSlot,
     "ANSI Bulletin File:", "ansi-bulletin", ConfigFieldUse::Bulletin},
});

// The slots follow one another inside the record, and each holds what the
// form stores in it and its zero.
constexpr bool SlotsFitTheRecord() {
    std::size_t end = 0;
    for (const ConfigField& field : kConfigFields) {
        if (field.offset != end || field.slot <= static_cast<std::size_t>(kConfigFieldWidth)) return false;
        end = field.offset + field.slot;
    }
    return end <= kConfigRecordSize;
}
static_assert(SlotsFitTheRecord());

}  // namespace dvbullet
