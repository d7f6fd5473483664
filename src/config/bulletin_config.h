#pragma once
// The configuration record "DVBULLET.CFG" beside the program: 200 bytes,
// three zero-terminated texts in fixed slots.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t kConfigRecordSize = 200;
constexpr std::size_t kGameDirectorySlot = 60;
constexpr std::size_t kBulletinPathSlot = 70;

struct BulletinConfig {
    std::string gameDirectory;  // ends in a backslash after a load
    std::string asciiBulletinPath;
    std::string ansiBulletinPath;
};

extern BulletinConfig bulletinConfig;  // the run's one configuration

// Configure mode: opens or creates the file, fills bulletinConfig, keeps the
// file open for SaveConfig. Ends the program with 99 when it cannot.
void OpenConfigForEdit(std::string& programPath);
// Make mode: opens the existing file and fills bulletinConfig. Ends the
// program with 99 when it cannot.
void LoadConfig(std::string& programPath);
// Writes bulletinConfig back into the file OpenConfigForEdit opened, closes it.
// Ends the program with 99 when the write, or the close, fails.
void SaveConfig();

// The path of the configuration file for a program path.
std::string ConfigPathFor(const std::string& programPath);

// The stored form of the record, and its conversions.
using ConfigRecord = std::array<std::uint8_t, kConfigRecordSize>;
// Each field up to its zero, or its whole slot when the slot holds no zero.
BulletinConfig ParseConfigRecord(const ConfigRecord& record);
// Each field's text, a zero and zeros to the slot's end; a text too long for
// its slot is cut to the slot's size less one.
ConfigRecord ComposeConfigRecord(const BulletinConfig& config);
// The same over the record as it was read (`underneath`): each field's text
// and its zero, zeros where the old text ran on, and the bytes that followed
// the old text's zero kept, as the save writes them.
ConfigRecord ComposeConfigRecord(const BulletinConfig& config, const ConfigRecord& underneath);
// Trailing codes 1 to 32 removed from every field; the game directory made to
// end in a backslash unless it already ends in a backslash or slash.
void ApplyLoadRules(BulletinConfig& config);
