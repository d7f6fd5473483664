// dvconfig: the configuration "DVBULLET.CFG" from a script, without the
// configure form.
//   dvconfig FILE                shows its fields as a make run reads them
//   dvconfig FILE VALUE...       writes a value for each field, in the order of
//                                the table of fields, then checks them as a
//                                make run would
// FILE may be a folder: the configuration in it. Exit codes: 0 all is well,
// 1 problems found (each one line on standard error; a written file is
// written all the same), 2 a usage error or a value that does not fit its
// field (nothing written), 3 the configuration cannot be read or written.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bulletin/bulletin_file.h"
#include "bulletin/bulletin_target.h"
#include "config/bulletin_config.h"
#include "config/config_fields.h"
#include "config/system_folders.h"
#include "gamedata/game_files.h"
#include "gamedata/installation_probe.h"
#include "host/cp437.h"
#include "host/dos_path.h"
#include "host/end_handlers.h"
#include "host/host_file.h"
#include "host/process_start.h"
#include "host/program_arguments.h"
#include "host/shown_text.h"
#include "screen/file_error_report.h"
#include "screen/form_picture.h"
#include "shell/dvconfig_help.h"

using namespace dvbullet;

namespace {

constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;
constexpr int kExitConfigUnusable = 3;

// Its paths and fields may hold control bytes: escaped, they never reach the
// terminal the line is read on.
void Problem(const std::string& line) {
    std::fprintf(stderr, "dvconfig: %s\n", EscapeControlBytes(line).c_str());
}

// Why a file failed with `error`: `why`, the host layer's words where it
// refused it, else the system's.
std::string Reason(int error, const std::string& why) { return why.empty() ? FileErrorWords(error) : why; }

// The configuration file FILE names: a folder stands for the one in it,
// with or without a separator at its end.
std::string ConfigFileOf(const std::string& given) {
    std::string folder = ResolveDosPath(given);
    if (!IsHostFolder(folder)) return given;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\') &&
           folder[folder.size() - 2] != ':')
        folder.pop_back();
    return JoinHostPath(folder, ConfigPathFor(""));
}

// A value fits its field when the form could hold it: no more characters
// than the field is wide, each one the field takes when it is typed.
bool Fits(const ConfigField& field, const std::string& value) {
    if (value.size() > static_cast<std::size_t>(kConfigFieldWidth)) {
        Problem(std::string(field.name) + " has " + std::to_string(value.size()) +
                " characters; the field holds " + std::to_string(kConfigFieldWidth) + ": " +
                Cp437TextToUtf8(value));
        return false;
    }
    for (const char c : value) {
        const int typed = PictureTranslates(kPictureFileName, static_cast<unsigned char>(c));
        if (!PictureAccepts(kPictureFileName, typed)) {
            Problem(std::string(field.name) + " holds a character no file name may hold (code " +
                    std::to_string(static_cast<unsigned char>(c)) + "): " + Cp437TextToUtf8(value));
            return false;
        }
    }
    return true;
}

// Said when the file is not one record long: the make run reads it all
// the same, the first 200 bytes, short ones as zeros.
bool IsRecordSized(const LoadedConfig& loaded) {
    const std::string hostPath = AbsoluteHostPath(loaded.path);
    const HostResult<std::int64_t> size = HostFileSize(hostPath);
    constexpr auto kRecord = static_cast<std::int64_t>(kConfigRecordSize);
    if (!size || *size == kRecord) return true;
    Problem(hostPath + ": " + std::to_string(*size) + " bytes, not the " + std::to_string(kConfigRecordSize) +
            " of a configuration record; a make run reads " +
            (*size < kRecord ? "the missing bytes as zeros"
                             : "only the first " + std::to_string(kConfigRecordSize)));
    return false;
}

int Show(const std::string& file) {
    const LoadedConfig loaded = LoadConfigFile(ConfigFileOf(file));
    if (loaded.error != 0) {
        Problem(loaded.hostPath + ": " + Reason(loaded.error, loaded.why));
        return kExitConfigUnusable;
    }
    // The record holds code page 437, as the form writes it; a terminal or a
    // script reads UTF-8, a Windows console its own code page; neither is
    // sent a control byte.
    for (const ConfigField& field : kConfigFields)
        WriteOutputText(std::string(field.name) + "=" +
                        EscapeControlBytes(Cp437TextToUtf8(loaded.config.*field.text)) + "\n");
    return IsRecordSized(loaded) ? 0 : kExitProblems;
}

// The game's files as a make run opens them: found without regard to case,
// in DOS or host spelling, and opened for reading.
int CheckGameFiles(const ConfigField& field, const std::string& gameDirectory) {
    int problems = 0;
    for (const char* name :
         {kOverlayFileName, kExecutableFileName, kDataFileName, kShipFileName, kBankFileName}) {
        const HostResult<DosHandle> opened = OpenGameFile(gameDirectory, name);
        if (opened) {
            (void)DosClose(*opened);
            continue;
        }
        std::string line = std::string(field.name) + ": " + AbsoluteHostPath(gameDirectory + name) + ": " +
                           Reason(opened.error(), opened.reason());
        if (name == std::string(kBankFileName))
            line += " (a make run counts every bank balance as 0 without it)";
        Problem(line);
        ++problems;
    }
    const OverlayProbe overlay = ProbeOverlay(gameDirectory);
    if (overlay.status == ProbeStatus::Read && overlay.gameVersion == 0) {
        Problem(std::string(field.name) + ": " + AbsoluteHostPath(gameDirectory + kOverlayFileName) +
                ": not a game version a make run knows (byte " + std::to_string(overlay.versionByte) +
                " at offset 4)");
        ++problems;
    }
    return problems;
}

// A bulletin as a make run of the program at `programPath` takes it: a
// target it accepts, in a folder that takes a new file beside the bulletin
// (made without a name and dropped again).
int CheckBulletin(const ConfigField& field, const std::string& dosPath, const std::string& programPath) {
    const HostResult<BulletinTarget> target = AcceptedBulletinTarget(dosPath, programPath);
    BulletinFile file;
    const HostStatus created = target ? file.Create(*target, dosPath) : target.status();
    if (created) {
        file.Discard();
        return 0;
    }
    const std::string where = target ? target->hostPath : AbsoluteHostPath(dosPath);
    Problem(std::string(field.name) + ": " + where + ": " + Reason(created.error(), created.reason()));
    return 1;
}

// A value as the record holds it: code page 437, as the form writes it,
// from the UTF-8 it is given in.
bool ToRecordText(const ConfigField& field, const std::string& value, std::string& stored) {
    if (Utf8TextToCp437(value, stored)) return true;
    Problem(std::string(field.name) +
            " holds a character code page 437 does not have, or is no UTF-8: " + value);
    return false;
}

int Write(const std::string& file, const std::vector<std::string>& values) {
    BulletinConfig config;
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string stored;
        if (!ToRecordText(kConfigFields[i], values[i], stored) || !Fits(kConfigFields[i], stored))
            return kExitUsage;
        config.*kConfigFields[i].text = stored;
    }
    const std::string path = ConfigFileOf(file);
    // A configuration in a system program folder belongs to no game, and a
    // file made there to no package.
    if (!MayMakeConfigAt(AbsoluteHostPath(path))) {
        Problem(AbsoluteHostPath(path) + ": not created in a system program folder, which no game owns");
        return kExitConfigUnusable;
    }
    if (const HostStatus replaced = ReplaceConfigFile(path, PaddedToFormWidth(config)); !replaced) {
        Problem(AbsoluteHostPath(path) + ": " + Reason(replaced.error(), replaced.reason()));
        return kExitConfigUnusable;
    }
    // What the make run will find: the file read back by its rules, and
    // its paths walked with the rights of whoever could change it.
    const LoadedConfig loaded = LoadConfigForUse(path);
    if (loaded.error != 0) {
        Problem(loaded.hostPath + ": " + Reason(loaded.error, loaded.why));
        return kExitConfigUnusable;
    }
    int problems = 0;
    const std::string program = ResolveDosPath(ProgramPathBeside(path));
    for (const ConfigField& field : kConfigFields) {
        const std::string& value = loaded.config.*field.text;
        problems += field.use == ConfigFieldUse::Bulletin ? CheckBulletin(field, value, program)
                                                          : CheckGameFiles(field, value);
    }
    return problems == 0 ? 0 : kExitProblems;
}

int Usage() {
    std::fputs(DvconfigUsage().c_str(), stderr);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    SecureStandardDescriptors();
    IgnoreWriteSignals();
    GuardAgainstPlantedRedirections();
    InstallTerminationHandler();  // a signal leaves no new file behind
    std::vector<std::string> args = ProgramArguments(argc, argv);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("%s\n%s", DvconfigUsage().c_str(), DvconfigHelp().c_str());
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("dvconfig %s\n", DVBULLET_VERSION);
        return 0;
    }
    if (!args.empty() && args[0].starts_with("--")) return Usage();
    std::string file;
    if (!args.empty() && !ArgumentAsDosPath(args[0], file)) {
        Problem("FILE holds a character code page 437 does not have: " + args[0]);
        return kExitUsage;
    }
    if (!args.empty()) args[0] = file;
    if (args.size() == 1) return Show(args[0]);
    if (args.size() == 1 + kConfigFields.size()) return Write(args[0], {args.begin() + 1, args.end()});
    return Usage();
}
