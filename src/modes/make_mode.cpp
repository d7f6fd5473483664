#include "modes/make_mode.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bulletin/bulletin_file.h"
#include "bulletin/bulletin_locks.h"
#include "bulletin/bulletin_target.h"
#include "bulletin/bulletin_text.h"
#include "bulletin/general_sections.h"
#include "bulletin/trader_section.h"
#include "bulletin/unfinished_names.h"
#include "config/bulletin_config.h"
#include "config/system_folders.h"
#include "gamedata/game_files.h"
#include "gamedata/game_passes.h"
#include "gamedata/game_totals.h"
#include "gamedata/installation_probe.h"
#include "host/dos_path.h"
#include "host/exit_codes.h"
#include "modes/config_report.h"
#include "modes/progress_window.h"
#include "screen/file_error_report.h"
#include "screen/keyboard.h"
#include "screen/program_end.h"
#include "screen/screen_start.h"
#include "screen/window.h"

namespace dvbullet {

namespace {

constexpr int kVersionRow = 6;
constexpr int kVersionAttr = 0x02;
constexpr int kUnknownAttr = 0x0C;
constexpr int kUnknownWaitTicks = 400;

// The code the run ends with, when it ends before its work is done.
using EarlyEnd = std::optional<int>;

struct PlannedBulletin {
    BulletinFile& file;
    const std::string& dosPath;
    BulletinTarget target;
};

// One make run: what it has loaded, opened and written so far.
class MakeRun {
public:
    MakeRun(const BulletinConfig& config, const std::string& programPath)
        : config_(config), programPath_(programPath) {}
    ~MakeRun() { CloseGameFiles(files_); }
    MakeRun(const MakeRun&) = delete;
    MakeRun& operator=(const MakeRun&) = delete;

    int Generate();

private:
    EarlyEnd Probe();
    EarlyEnd OpenFiles();
    EarlyEnd CreateBulletins();
    EarlyEnd EndIfReadFailed();
    EarlyEnd InstallBulletins();
    EarlyEnd ReportGameFile(const std::string& name, int error, const std::string& why, int code) const;
    EarlyEnd BulletinFailed(const std::string& dosPath, const HostStatus& failure);
    EarlyEnd EndIfFailed(const BulletinFile& file, const HostStatus& status);
    EarlyEnd ResolveTarget(PlannedBulletin& bulletin);
    EarlyEnd LockFolders(const PlannedBulletin& ansi, const PlannedBulletin& ascii);

    BulletinConfig config_;
    std::string programPath_;
    GameFiles files_;
    ShipTypeTable shipTypes_;
    GameTotals totals_;
    Bulletins bulletins_;
    BulletinFile asciiFile_, ansiFile_;
    FolderLocks folders_;
};

EarlyEnd MakeRun::ReportGameFile(const std::string& name, int error, const std::string& why, int code) const {
    ReportFileError(config_.gameDirectory + name, error, why);
    return code;
}

EarlyEnd UnknownVersion(const std::string& gameDirectory, std::uint8_t versionByte) {
    WinPrintCentred(kVersionRow, kUnknownAttr, "DREVIK version UNKNOWN! -- Press a key to exit.");
    // A scheduled run has no window to read: say it in its log as well.
    ScreenLogError("dvbullet: DREVIK version UNKNOWN! (byte " + std::to_string(versionByte) +
                   " at offset 4 of " + AbsoluteHostPath(gameDirectory + kOverlayFileName) + ")");
    KeyWaitTimed(kUnknownWaitTicks);
    WinCloseAll();
    return kExitUnknownVersion;
}

// The version is shown before the executable is looked at, so a missing
// executable is reported under it.
EarlyEnd MakeRun::Probe() {
    const OverlayProbe overlay = ProbeOverlay(config_.gameDirectory);
    if (overlay.status == ProbeStatus::NotOpened)
        return ReportGameFile(kOverlayFileName, overlay.error, overlay.why, kExitNoOverlay);
    if (overlay.status == ProbeStatus::ReadFailed)
        return ReportGameFile(kOverlayFileName, overlay.error, overlay.why, kExitUnreadable);
    if (overlay.gameVersion == 0) return UnknownVersion(config_.gameDirectory, overlay.versionByte);
    WinPrintCentred(kVersionRow, kVersionAttr, GameVersionText(overlay.gameVersion));
    const ExecutableProbe executable = ProbeExecutable(config_.gameDirectory, overlay.gameVersion);
    if (executable.status == ProbeStatus::NotOpened)
        return ReportGameFile(kExecutableFileName, executable.error, executable.why, kExitNoExecutable);
    if (executable.status == ProbeStatus::ReadFailed)
        return ReportGameFile(kExecutableFileName, executable.error, executable.why, kExitUnreadable);
    shipTypes_ = executable.shipTypes;
    totals_ = GameTotals{};
    return std::nullopt;
}

EarlyEnd MakeRun::OpenFiles() {
    GameFileFailure failure;
    if (OpenGameFiles(config_.gameDirectory, files_, failure)) return std::nullopt;
    return ReportGameFile(failure.name, failure.error, failure.why,
                          failure.name == kShipFileName ? kExitNoShipFile : kExitNoDataFile);
}

EarlyEnd MakeRun::EndIfReadFailed() {
    GameFileFailure failure;
    if (!FindReadFailure(files_, failure)) return std::nullopt;
    return ReportGameFile(failure.name, failure.error, failure.why, kExitUnreadable);
}

EarlyEnd MakeRun::BulletinFailed(const std::string& dosPath, const HostStatus& failure) {
    ReportFileError(dosPath, failure.error(), failure.reason());
    ansiFile_.Discard();
    asciiFile_.Discard();
    return kExitBulletinFailed;
}

// The run's end when a call on `file` failed with `status`.
EarlyEnd MakeRun::EndIfFailed(const BulletinFile& file, const HostStatus& status) {
    if (status) return std::nullopt;
    return BulletinFailed(file.path(), status);
}

EarlyEnd MakeRun::ResolveTarget(PlannedBulletin& bulletin) {
    // A bulletin must never take the place of what the run reads.
    HostResult<BulletinTarget> target = AcceptedBulletinTarget(bulletin.dosPath, programPath_);
    if (!target) return BulletinFailed(bulletin.dosPath, target.status());
    bulletin.target = std::move(*target);
    return std::nullopt;
}

EarlyEnd MakeRun::LockFolders(const PlannedBulletin& ansi, const PlannedBulletin& ascii) {
    std::string blocked;
    bool heldUp = false;
    const bool locked =
        folders_.Lock({ansi.target.folder, ascii.target.folder}, kFolderLockLimit, blocked, [&] {
            ShowStepHeldUp(ProgressStep::Initializing);
            heldUp = true;
        });
    if (heldUp) ShowStepGoingOn(ProgressStep::Initializing);
    if (!locked) {
        const PlannedBulletin& which = blocked == ansi.target.directory ? ansi : ascii;
        return BulletinFailed(
            which.dosPath,
            HostFailure(EWOULDBLOCK, "another run kept the folder " + blocked + " locked for " +
                                         std::to_string(kFolderLockLimit.count() / 1000) + " seconds"));
    }
    // What a run killed on the way left beside the targets; under the lock
    // no other run's files can be among them.
    std::vector<const BulletinTarget*> beside;
    for (const PlannedBulletin* bulletin : {&ansi, &ascii}) {
        if (!bulletin->target.exists || bulletin->target.regular) beside.push_back(&bulletin->target);
    }
    RemoveLeftoversOf(beside);
    return std::nullopt;
}

EarlyEnd MakeRun::CreateBulletins() {
    PlannedBulletin ansi{ansiFile_, config_.ansiBulletinPath, {}};
    PlannedBulletin ascii{asciiFile_, config_.asciiBulletinPath, {}};
    for (PlannedBulletin* bulletin : {&ansi, &ascii}) {
        if (EarlyEnd end = ResolveTarget(*bulletin)) return end;
    }
    if (EarlyEnd end = LockFolders(ansi, ascii)) return end;
    for (PlannedBulletin* bulletin : {&ansi, &ascii}) {
        if (const HostStatus created = bulletin->file.Create(bulletin->target, bulletin->dosPath); !created)
            return BulletinFailed(bulletin->dosPath, created);
    }
    // One file for both: the plain bulletin, created last, is the one kept.
    if (ansiFile_.SharesTargetWith(asciiFile_)) ansiFile_.Discard();
    return std::nullopt;
}

// Both bulletins are written out completely before either takes the place
// of the previous one, and if the second cannot follow the first, the first
// goes back to what it was: callers see both new bulletins or both old ones.
// Everything that can fail comes before the first rename, so the two
// renames follow each other with nothing between them, and an end by a
// signal between them finishes the second.
EarlyEnd MakeRun::InstallBulletins() {
    if (EarlyEnd end = EndIfFailed(ansiFile_, ansiFile_.Write(bulletins_.ansi.bytes()))) return end;
    if (EarlyEnd end = EndIfFailed(asciiFile_, asciiFile_.Write(bulletins_.ascii.bytes()))) return end;
    // Where the file system has no second names for a file, the first
    // bulletin cannot go back; it is put in place all the same.
    static_cast<void>(ansiFile_.KeepPrevious());
    if (EarlyEnd end = EndIfFailed(ansiFile_, ansiFile_.Prepare())) return end;
    if (EarlyEnd end = EndIfFailed(asciiFile_, asciiFile_.Prepare())) return end;
    BothOrNeither pair(ansiFile_, asciiFile_);
    if (const HostStatus installed = ansiFile_.Install(); !installed) {
        pair.Done();
        return BulletinFailed(ansiFile_.path(), installed);
    }
    if (const HostStatus installed = asciiFile_.Install(); !installed) {
        pair.Done();
        if (const HostStatus back = ansiFile_.PutPreviousBack(); !back)
            ScreenLogError("dvbullet: " + ansiFile_.hostPath() +
                           ": the new bulletin is in place and the previous one could not be put back (" +
                           std::strerror(back.error()) + ")");
        return BulletinFailed(asciiFile_.path(), installed);
    }
    pair.Done();
    ansiFile_.DropPrevious();
    folders_.Unlock();
    return std::nullopt;
}

std::string BulletinsWrittenLine(const BulletinFile& ascii, const BulletinFile& ansi) {
    const std::string plain = "dvbullet: wrote the plain bulletin " + ascii.hostPath();
    if (ansi.SharesTargetWith(ascii)) return plain + " (the ANSI bulletin has the same path)";
    return plain + " and the ANSI bulletin " + ansi.hostPath();
}

int MakeRun::Generate() {
    OpenProgressWindow();
    ShowStepCurrent(ProgressStep::Initializing);
    if (EarlyEnd end = Probe()) return *end;
    if (EarlyEnd end = OpenFiles()) return *end;
    if (EarlyEnd end = CreateBulletins()) return *end;
    ShowStepDone(ProgressStep::Initializing);
    ShowStepCurrent(ProgressStep::ScanningPlayers);
    ShowStepCurrent(ProgressStep::LookingInBank);
    WriteTraderStatistics({files_, shipTypes_}, CurrentClock().LocalNow(), bulletins_, totals_);
    if (EarlyEnd end = EndIfReadFailed()) return *end;
    ShowStepDone(ProgressStep::ScanningPlayers);
    ShowStepDone(ProgressStep::LookingInBank);
    ShowStepCurrent(ProgressStep::ScanningPlanets);
    ScanPlanets(files_, totals_);
    if (EarlyEnd end = EndIfReadFailed()) return *end;
    ShowStepDone(ProgressStep::ScanningPlanets);
    ShowStepCurrent(ProgressStep::ScanningSectors);
    ScanSectors(files_, totals_);
    if (EarlyEnd end = EndIfReadFailed()) return *end;
    ShowStepDone(ProgressStep::ScanningSectors);
    ShowStepCurrent(ProgressStep::FinishingUp);
    WriteGeneralSections(totals_, bulletins_);
    if (EarlyEnd end = InstallBulletins()) return *end;
    WinCloseAll();
    // The progress window is gone at once: say what was made, after the
    // terminal is given back. Without one a good run stays silent for cron.
    if (TerminalActive()) ScreenLogOutput(BulletinsWrittenLine(asciiFile_, ansiFile_));
    return 0;
}

}  // namespace

int RunMakeMode(const std::string& programPath) {
    // A sysop who sees a run wait (for another run's folder) can stop it;
    // the end by a signal keeps the previous bulletins.
    KeyInterruptsEnd(true);
    const LoadedConfig loaded = LoadConfig(programPath);
    if (loaded.error != 0) {
        const int code = ReportConfigFailure(kConfigCannotOpen, loaded.hostPath, loaded.error, loaded.why);
        if (InSystemProgramFolder(loaded.hostPath)) HintSetUpInAGameFolder(programPath);
        return code;
    }
    MakeRun run(loaded.config, programPath);
    return run.Generate();
}

}  // namespace dvbullet
