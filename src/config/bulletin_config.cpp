#include "config/bulletin_config.h"

#include <cerrno>
#include <cstring>

#include "host/dos_file.h"
#include "host/dos_path.h"
#include "screen/tcxl_init.h"

BulletinConfig bulletinConfig;

namespace {

constexpr std::size_t kAsciiPathOffset = kGameDirectorySlot;
constexpr std::size_t kAnsiPathOffset = kGameDirectorySlot + kBulletinPathSlot;
constexpr char kConfigFileName[] = "DVBULLET.CFG";
constexpr int kConfigExitCode = 99;

DosHandle editHandle = kNoHandle;  // open from OpenConfigForEdit to SaveConfig
ConfigRecord storedRecord{};       // the record's bytes as the last load read them

// A field ends at its zero, or at its slot's end when the slot holds none.
std::string ReadField(const ConfigRecord& record, std::size_t offset, std::size_t slot) {
    std::string text;
    for (std::size_t i = offset; i < offset + slot && record[i] != 0; ++i) {
        text.push_back(static_cast<char>(record[i]));
    }
    return text;
}

// Text and its zero over the slot's old field; what is left of the old text
// becomes zeros, the bytes after its zero stay. A text too long for its slot
// keeps room for the zero, so a field never runs into the next one.
void WriteField(ConfigRecord& record, std::size_t offset, std::size_t slot, const std::string& text) {
    const std::size_t oldLength = ReadField(record, offset, slot).size();
    const std::size_t length = text.size() < slot ? text.size() : slot - 1;
    for (std::size_t i = 0; i < slot; ++i) {
        if (i < length) {
            record[offset + i] = static_cast<std::uint8_t>(text[i]);
        } else if (i == length || i < oldLength) {
            record[offset + i] = 0;
        }
    }
}

void TrimTrailingBlanks(std::string& text) {
    while (!text.empty()) {
        auto code = static_cast<unsigned char>(text.back());
        if (code < 1 || code > 32) break;
        text.pop_back();
    }
}

constexpr char kCannotCreate[] = "Unable to create Configuration File.\n";
constexpr char kCannotOpen[] = "Error opening Configuration file.\n";

// No window is open yet, but on a terminal the screen is: the message is
// held until the terminal has been given back. A plain line on standard
// error says which file and why.
[[noreturn]] void FailWith(const char* message, const std::string& hostPath, int error) {
    ScreenWriteOutput(message);
    ScreenLogError("dvbullet: " + hostPath + ": " + std::strerror(error));
    ProgramExit(kConfigExitCode);
}

// A record that cannot be read is not taken for an empty one.
void ReadRecordInto(DosHandle handle, const char* failure) {
    ConfigRecord record{};
    if (DosReadAt(handle, 0, record.data(), record.size()) < 0) FailWith(failure, DosHostPath(handle), errno);
    storedRecord = record;
    bulletinConfig = ParseConfigRecord(record);
    ApplyLoadRules(bulletinConfig);
}

}  // namespace

BulletinConfig ParseConfigRecord(const ConfigRecord& record) {
    BulletinConfig config;
    config.gameDirectory = ReadField(record, 0, kGameDirectorySlot);
    config.asciiBulletinPath = ReadField(record, kAsciiPathOffset, kBulletinPathSlot);
    config.ansiBulletinPath = ReadField(record, kAnsiPathOffset, kBulletinPathSlot);
    return config;
}

ConfigRecord ComposeConfigRecord(const BulletinConfig& config) {
    return ComposeConfigRecord(config, ConfigRecord{});
}

ConfigRecord ComposeConfigRecord(const BulletinConfig& config, const ConfigRecord& underneath) {
    ConfigRecord record = underneath;
    WriteField(record, 0, kGameDirectorySlot, config.gameDirectory);
    WriteField(record, kAsciiPathOffset, kBulletinPathSlot, config.asciiBulletinPath);
    WriteField(record, kAnsiPathOffset, kBulletinPathSlot, config.ansiBulletinPath);
    return record;
}

void ApplyLoadRules(BulletinConfig& config) {
    TrimTrailingBlanks(config.gameDirectory);
    TrimTrailingBlanks(config.asciiBulletinPath);
    TrimTrailingBlanks(config.ansiBulletinPath);
    // A slash separates directories on the host as well.
    const std::string& directory = config.gameDirectory;
    if (directory.empty() || (directory.back() != '\\' && directory.back() != '/')) {
        config.gameDirectory.push_back('\\');
    }
}

std::string ConfigPathFor(const std::string& programPath) {
    std::size_t separator = programPath.find_last_of("\\/");
    if (separator == std::string::npos) return kConfigFileName;
    return programPath.substr(0, separator + 1) + kConfigFileName;
}

void OpenConfigForEdit(std::string& programPath) {
    programPath = ConfigPathFor(programPath);
    int error = 0;
    DosHandle handle = DosOpen(programPath, DosAccess::ReadWrite, error);
    if (handle != kNoHandle) {
        ReadRecordInto(handle, kCannotCreate);
    } else {
        handle = DosCreate(programPath, error);
        if (handle == kNoHandle) FailWith(kCannotCreate, ResolveDosPath(programPath), error);
        // A new file starts with three empty fields, the directory included.
        bulletinConfig = BulletinConfig{};
        storedRecord = ConfigRecord{};
    }
    editHandle = handle;
}

void LoadConfig(std::string& programPath) {
    programPath = ConfigPathFor(programPath);
    int error = 0;
    // Only read: the configuration needs no more than that here.
    DosHandle handle = DosOpen(programPath, DosAccess::ReadOnly, error);
    if (handle == kNoHandle) FailWith(kCannotOpen, ResolveDosPath(programPath), error);
    // The file stays open for the rest of the run.
    ReadRecordInto(handle, kCannotOpen);
}

// A save that did not reach the file is no success.
void SaveConfig() {
    if (editHandle == kNoHandle) return;
    const DosHandle handle = editHandle;
    editHandle = kNoHandle;
    const std::string hostPath = DosHostPath(handle);
    const ConfigRecord record = ComposeConfigRecord(bulletinConfig, storedRecord);
    const bool written = DosSeek(handle, 0) && DosWrite(handle, record.data(), record.size()) >= 0;
    const int writeError = errno;
    if (!DosClose(handle) || !written) FailWith(kCannotCreate, hostPath, written ? errno : writeError);
}
