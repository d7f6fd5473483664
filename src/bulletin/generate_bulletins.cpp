#include "bulletin/generate_bulletins.h"

#include <cerrno>
#include <string>

#include "bulletin/bulletin_stream.h"
#include "bulletin/bulletin_target.h"
#include "bulletin/folder_lock.h"
#include "bulletin/general_sections.h"
#include "bulletin/progress_window.h"
#include "bulletin/trader_section.h"
#include "bulletin/unfinished_names.h"
#include "config/bulletin_config.h"
#include "gamedata/game_files.h"
#include "gamedata/game_passes.h"
#include "gamedata/game_totals.h"
#include "gamedata/installation_probe.h"
#include "screen/tcxl_init.h"
#include "screen/window.h"
#include "shell/file_error_report.h"

namespace {

constexpr int kNoDataFileExit = 99;
constexpr int kNoShipFileExit = 98;
constexpr int kBulletinFailedExit = 95;

FolderLocks bulletinFolders;

void OpenGameFiles() {
    gameFiles.dataFile = OpenRequiredGameFile("DVDATA.DAT", kNoDataFileExit);
    gameFiles.shipFile = OpenRequiredGameFile("SHIPFILE.DAT", kNoShipFileExit);
    gameFiles.bankFile = OpenGameFile("ZADUVIVE.DAT");  // absent: no bank balances
}

void EndIfGameReadFailed() {
    EndIfReadFailed(gameFiles.dataFile, "DVDATA.DAT");
    EndIfReadFailed(gameFiles.shipFile, "SHIPFILE.DAT");
    EndIfReadFailed(gameFiles.bankFile, "ZADUVIVE.DAT");
}

[[noreturn]] void BulletinFailed(const std::string& dosPath, int error, const std::string& detail = "") {
    ReportFileError(dosPath, error, detail);
    ansiBulletin.Discard();
    asciiBulletin.Discard();
    ProgramExit(kBulletinFailedExit);
}

struct PlannedBulletin {
    BulletinStream& stream;
    const std::string& dosPath;
    BulletinStream::Mode mode;
    BulletinTarget target;
};

// A bulletin must never take the place of what the run reads: the game's
// files, the configuration, the program itself.
bool IsProgramInput(const BulletinTarget& target) {
    if (!target.exists) return false;
    FileIdentity program;
    return IsFileOpenedThisRun(target.identity) || (IdentityOfProgram(program) && program == target.identity);
}

void ResolveTarget(PlannedBulletin& bulletin) {
    int error = 0;
    if (!ResolveBulletinTarget(bulletin.dosPath, bulletin.target, error))
        BulletinFailed(bulletin.dosPath, error);
    if (IsProgramInput(bulletin.target))
        BulletinFailed(bulletin.dosPath, EACCES, "the program reads this file; no bulletin may replace it");
}

void LockFolders(PlannedBulletin& ansi, PlannedBulletin& ascii) {
    std::string blocked;
    if (!bulletinFolders.Lock({ansi.target.directory, ascii.target.directory}, kFolderLockLimit, blocked)) {
        const PlannedBulletin& which = blocked == ansi.target.directory ? ansi : ascii;
        BulletinFailed(which.dosPath, EWOULDBLOCK,
                       "another run kept the folder " + blocked + " locked for " +
                           std::to_string(kFolderLockLimit.count() / 1000) + " seconds");
    }
    // What a run killed on the way left beside the targets; under the lock
    // no other run's files can be among them.
    for (const PlannedBulletin* bulletin : {&ansi, &ascii}) {
        if (!bulletin->target.exists || bulletin->target.regular) RemoveLeftoversOf(bulletin->target);
    }
}

void CreateBulletins() {
    PlannedBulletin ansi{ansiBulletin, bulletinConfig.ansiBulletinPath, BulletinStream::Mode::Binary, {}};
    PlannedBulletin ascii{asciiBulletin, bulletinConfig.asciiBulletinPath, BulletinStream::Mode::Text, {}};
    ResolveTarget(ansi);
    ResolveTarget(ascii);
    LockFolders(ansi, ascii);
    for (PlannedBulletin* bulletin : {&ansi, &ascii}) {
        int error = 0;
        if (!bulletin->stream.Create(bulletin->target, bulletin->dosPath, bulletin->mode, error))
            BulletinFailed(bulletin->dosPath, error);
    }
    // One file for both: the plain bulletin, created last, is the one kept.
    if (ansiBulletin.SharesTargetWith(asciiBulletin)) ansiBulletin.Discard();
}

// Both bulletins are written out completely before either takes the place
// of the previous one, and if the second cannot follow the first, the first
// goes back to what it was: callers see both new bulletins or both old ones.
void InstallBulletins() {
    int error = 0;
    for (BulletinStream* stream : {&ansiBulletin, &asciiBulletin}) {
        if (!stream->Finish(error)) BulletinFailed(stream->path(), error);
    }
    // Where the file system has no second names for a file, the first
    // bulletin cannot go back; it is put in place all the same.
    ansiBulletin.KeepPrevious(error);
    if (!ansiBulletin.Install(error)) BulletinFailed(ansiBulletin.path(), error);
    if (!asciiBulletin.Install(error)) {
        ansiBulletin.PutPreviousBack();
        BulletinFailed(asciiBulletin.path(), error);
    }
    ansiBulletin.DropPrevious();
    bulletinFolders.Unlock();
}

}  // namespace

void GenerateBulletins() {
    OpenProgressWindow();
    ShowStepCurrent(ProgressStep::Initializing);
    ProbeInstallation();
    OpenGameFiles();
    CreateBulletins();
    ShowStepDone(ProgressStep::Initializing);
    ShowStepCurrent(ProgressStep::ScanningPlayers);
    ShowStepCurrent(ProgressStep::LookingInBank);
    WriteTraderStatistics();
    EndIfGameReadFailed();
    ShowStepDone(ProgressStep::ScanningPlayers);
    ShowStepDone(ProgressStep::LookingInBank);
    ShowStepCurrent(ProgressStep::ScanningPlanets);
    ScanPlanets(gameTotals);
    EndIfGameReadFailed();
    ShowStepDone(ProgressStep::ScanningPlanets);
    ShowStepCurrent(ProgressStep::ScanningSectors);
    ScanSectors(gameTotals);
    EndIfGameReadFailed();
    ShowStepDone(ProgressStep::ScanningSectors);
    ShowStepCurrent(ProgressStep::FinishingUp);
    WriteGeneralSections();
    InstallBulletins();
    WinCloseAll();
}
