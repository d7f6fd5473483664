#pragma once
// The configuration record "DVBULLET.CFG" beside the program: 200 bytes,
// three zero-terminated texts in fixed slots, and the two ways the program
// opens it. Nothing here reports or ends anything: each operation says how
// it went, and the mode that called it decides.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/dos_file.h"
#include "host/host_result.h"

namespace dvbullet {

constexpr std::size_t kConfigRecordSize = 200;
constexpr std::size_t kGameDirectorySlot = 60;
constexpr std::size_t kBulletinPathSlot = 70;
// The configure form shows and stores this many characters of each field.
constexpr int kConfigFieldWidth = 55;

struct BulletinConfig {
    std::string gameDirectory;  // ends in a backslash after a load
    std::string asciiBulletinPath;
    std::string ansiBulletinPath;
};

// The stored form of the record.
using ConfigRecord = std::array<std::uint8_t, kConfigRecordSize>;

// The make mode's look at the file: only read, never created.
struct LoadedConfig {
    std::string path;      // the configuration file's DOS path
    std::string hostPath;  // and the host's, for the message of a load that failed
    BulletinConfig config;
    int error = 0;    // of the failed open or read; 0 when loaded
    std::string why;  // the host layer's reason for a refusal, where it gave one
};
// Loaded to be used: for a run as root, every path walked from then on
// starts with the rights of whoever could change the file
// (WalkPathsAsConfigChanger), whose refusal is the load's error.
LoadedConfig LoadConfig(const std::string& programPath);
// The same for the configuration file at `configPath`.
LoadedConfig LoadConfigForUse(const std::string& configPath);
// The file only read, for showing its fields: its paths are not walked.
LoadedConfig LoadConfigFile(const std::string& configPath);

// The configure mode's: opened for reading and writing, or created where
// there is none, and kept open until it is saved. Any other failure to
// open it is its error, the file left as it was; so is, for a run as root,
// the refusal of WalkPathsAsConfigChanger, which it then applies.
struct ConfigForEdit {
    std::string path;
    std::string hostPath;
    BulletinConfig config;  // as loaded; the form edits it
    ConfigRecord stored{};  // the bytes as read, under the fields
    DosHandle handle = kNoHandle;
    int error = 0;    // of the failed open, create or read; 0 when open
    std::string why;  // the host layer's reason for a refusal, where it gave one
};
ConfigForEdit OpenConfigForEdit(const std::string& programPath);
// Writes `edit.config` back over the record and closes the file; the error
// of a write or a close that failed.
HostStatus SaveConfig(ConfigForEdit& edit);

// Writes `config` into the configuration file at `configPath` as a save
// of the form does (over the record as it was, bytes beyond it kept), but
// whole: a new file takes the old one's place, so no reader ever finds half
// a record. The error, with the file as it was, when it cannot be read or
// replaced, and for a file longer than kReplacedFileLimit (EFBIG): what a
// make run reads of it is the first record, and a file that large is
// something else, never read whole into memory.
constexpr std::size_t kReplacedFileLimit = 65536;
HostStatus ReplaceConfigFile(const std::string& configPath, const BulletinConfig& config);

// Each field as the form stores it: its text and blanks to the form's width.
BulletinConfig PaddedToFormWidth(const BulletinConfig& config);

// A configuration that an account other than root could change (the file,
// a link or a folder on the way to it) holds paths that account chose: for
// a run as root, every path walked from here on starts with its rights.
// EACCES (with its reason) when more than one account could, and the walk's
// error when the file cannot be reached.
HostStatus WalkPathsAsConfigChanger(const std::string& configPath);

// The path of the configuration file for a program path.
std::string ConfigPathFor(const std::string& programPath);
// The other way round: the program that reads the configuration at
// `configPath`, by the name it is installed under, in the same folder.
std::string ProgramPathBeside(const std::string& configPath);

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

}  // namespace dvbullet
