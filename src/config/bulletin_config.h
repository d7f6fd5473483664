#pragma once
// The configuration record "DVBULLET.CFG" beside the program: 200 bytes,
// three zero-terminated texts in fixed slots.
#include <cstddef>
#include <string>

constexpr std::size_t kConfigRecordSize = 200;
constexpr std::size_t kGameDirectorySlot = 60;
constexpr std::size_t kBulletinPathSlot = 70;

struct BulletinConfig {
    std::string gameDirectory;      // ends in a backslash after a load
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
void SaveConfig();

// The path of the configuration file for a program path.
std::string ConfigPathFor(const std::string& programPath);
