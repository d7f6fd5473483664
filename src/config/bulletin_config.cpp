#include "config/bulletin_config.h"

#include <algorithm>
#include <cerrno>

#include "config/config_fields.h"
#include "host/acting_identity.h"
#include "host/dos_path.h"
#include "host/dos_replace.h"
#include "host/dos_walk.h"

namespace dvbullet {

namespace {

constexpr char kConfigFileName[] = "DVBULLET.CFG";
#ifdef _WIN32
constexpr char kProgramFileName[] = "DVBULLET.EXE";
#else
constexpr char kProgramFileName[] = "dvbullet";
#endif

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

// A record that cannot be read is not taken for an empty one.
HostStatus ReadRecord(DosHandle handle, ConfigRecord& record) {
    record.fill(0);
    return DosReadAt(handle, 0, record.data(), record.size()).status();
}

BulletinConfig LoadedFrom(const ConfigRecord& record) {
    BulletinConfig config = ParseConfigRecord(record);
    ApplyLoadRules(config);
    return config;
}

// The whole file as it is; empty for one that is not there yet. A file
// longer than kReplacedFileLimit is no configuration (EFBIG): it is not read
// into memory, nor written out again.
HostResult<std::string> ReadWholeFile(const std::string& path) {
    const HostResult<DosHandle> opened = DosOpen(path, DosAccess::ReadOnly);
    if (!opened) {
        if (opened.error() == ENOENT) return std::string();
        return opened.status();
    }
    const DosHandle handle = *opened;
    std::string bytes;
    char block[4096];
    HostResult<long> read = 0L;
    while (bytes.size() <= kReplacedFileLimit && (read = DosRead(handle, block, sizeof block)) && *read > 0)
        bytes.append(block, static_cast<std::size_t>(*read));
    (void)DosClose(handle);
    if (bytes.size() > kReplacedFileLimit) return HostFailure(EFBIG);
    if (!read) return read.status();
    return bytes;
}

}  // namespace

BulletinConfig ParseConfigRecord(const ConfigRecord& record) {
    BulletinConfig config;
    for (const ConfigField& field : kConfigFields)
        config.*field.text = ReadField(record, field.offset, field.slot);
    return config;
}

ConfigRecord ComposeConfigRecord(const BulletinConfig& config) {
    return ComposeConfigRecord(config, ConfigRecord{});
}

ConfigRecord ComposeConfigRecord(const BulletinConfig& config, const ConfigRecord& underneath) {
    ConfigRecord record = underneath;
    for (const ConfigField& field : kConfigFields)
        WriteField(record, field.offset, field.slot, config.*field.text);
    return record;
}

void ApplyLoadRules(BulletinConfig& config) {
    for (const ConfigField& field : kConfigFields) TrimTrailingBlanks(config.*field.text);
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

std::string ProgramPathBeside(const std::string& configPath) {
    const std::size_t separator = configPath.find_last_of("\\/");
    return (separator == std::string::npos ? std::string() : configPath.substr(0, separator + 1)) +
           kProgramFileName;
}

LoadedConfig LoadConfig(const std::string& programPath) {
    return LoadConfigForUse(ConfigPathFor(programPath));
}

namespace {

// The load's failure, with the host's path for its message: resolved only
// then, as a run that loads its configuration has no message to give.
LoadedConfig& Failed(LoadedConfig& loaded, const HostStatus& failure) {
    loaded.error = failure.error();
    loaded.why = failure.reason();
    loaded.hostPath = AbsoluteHostPath(loaded.path);
    return loaded;
}

}  // namespace

LoadedConfig LoadConfigForUse(const std::string& configPath) {
    LoadedConfig loaded = LoadConfigFile(configPath);
    if (loaded.error != 0) return loaded;
    if (const HostStatus walked = WalkPathsAsConfigChanger(loaded.path); !walked)
        return Failed(loaded, walked);
    return loaded;
}

LoadedConfig LoadConfigFile(const std::string& configPath) {
    LoadedConfig loaded;
    loaded.path = configPath;
    // Only read: the configuration needs no more than that here.
    const HostResult<DosHandle> opened = DosOpen(loaded.path, DosAccess::ReadOnly);
    if (!opened) return Failed(loaded, opened.status());
    const DosHandle handle = *opened;
    ConfigRecord record;
    const HostStatus read = ReadRecord(handle, record);
    (void)DosClose(handle);
    if (!read) return Failed(loaded, read);
    loaded.config = LoadedFrom(record);
    return loaded;
}

namespace {

// The configuration opened for editing, or made when, and only when, there
// is none: a file that is there but cannot be opened now (held by another
// program, refused, out of handles, an I/O error) is never made again, as
// that would empty it. One made by another run in between is opened.
HostResult<DosHandle> OpenOrCreateConfig(const std::string& path, bool& created) {
    HostResult<DosHandle> handle = HostFailure(ENOENT);
    for (int attempt = 0; attempt < 2; ++attempt) {
        created = false;
        handle = DosOpen(path, DosAccess::ReadWrite);
        if (handle || handle.error() != ENOENT) return handle;
        created = true;
        handle = DosCreate(path);
        if (handle || handle.error() != EEXIST) return handle;
    }
    return handle;
}

}  // namespace

ConfigForEdit OpenConfigForEdit(const std::string& programPath) {
    ConfigForEdit edit;
    edit.path = ConfigPathFor(programPath);
    edit.hostPath = AbsoluteHostPath(edit.path);
    bool created = false;
    const HostResult<DosHandle> opened = OpenOrCreateConfig(edit.path, created);
    const HostStatus usable = opened ? WalkPathsAsConfigChanger(edit.path) : opened.status();
    if (!usable) {
        if (opened) (void)DosClose(*opened);
        edit.error = usable.error();
        edit.why = usable.reason();
        return edit;
    }
    edit.handle = *opened;
    // A new file starts with three empty fields, the directory included.
    if (created) return edit;
    if (const HostStatus read = ReadRecord(edit.handle, edit.stored); !read) {
        edit.error = read.error();
        (void)DosClose(edit.handle);
        edit.handle = kNoHandle;
        return edit;
    }
    edit.config = LoadedFrom(edit.stored);
    return edit;
}

// A save that did not reach the file is no success.
HostStatus SaveConfig(ConfigForEdit& edit) {
    if (edit.handle == kNoHandle) return HostFailure(EBADF);
    const DosHandle handle = edit.handle;
    edit.handle = kNoHandle;
    const ConfigRecord record = ComposeConfigRecord(edit.config, edit.stored);
    HostStatus written = DosSeek(handle, 0);
    if (written) written = DosWrite(handle, record.data(), record.size());
    const HostStatus closed = DosClose(handle);
    return written ? closed : written;
}

HostStatus ReplaceConfigFile(const std::string& configPath, const BulletinConfig& config) {
    HostResult<std::string> read = ReadWholeFile(configPath);
    if (!read) return read.status();
    std::string& bytes = *read;
    ConfigRecord underneath{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), underneath.size()), underneath.begin());
    const ConfigRecord record = ComposeConfigRecord(config, underneath);
    const std::string recordBytes(record.begin(), record.end());
    bytes.replace(0, std::min(bytes.size(), record.size()), recordBytes);
    return DosReplaceFile(configPath, bytes);
}

HostStatus WalkPathsAsConfigChanger(const std::string& configPath) {
    if (!ActsForOwners()) return {};
    const HostResult<PathChangers> changers = WhoMayChange(configPath);
    if (!changers) return changers.status();
    if (changers->several)
        return HostFailure(
            EACCES,
            "not used by a run as root: more than one account may change this configuration, so "
            "the paths in it could be anyone's");
    StartWalksAs(changers->account);
    return {};
}

BulletinConfig PaddedToFormWidth(const BulletinConfig& config) {
    BulletinConfig padded = config;
    for (const ConfigField& field : kConfigFields) {
        std::string& text = padded.*field.text;
        const auto width = static_cast<std::size_t>(kConfigFieldWidth);
        if (text.size() < width) text.resize(width, ' ');
    }
    return padded;
}

}  // namespace dvbullet
