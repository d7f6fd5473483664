#include "bulletin/generate_bulletins.h"

#include <string>

#include "bulletin/bulletin_stream.h"
#include "bulletin/general_sections.h"
#include "bulletin/progress_window.h"
#include "bulletin/trader_section.h"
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

void OpenGameFiles() {
    gameFiles.dataFile = OpenRequiredGameFile("DVDATA.DAT", kNoDataFileExit);
    gameFiles.shipFile = OpenRequiredGameFile("SHIPFILE.DAT", kNoShipFileExit);
    gameFiles.bankFile = OpenGameFile("ZADUVIVE.DAT");  // absent: no bank balances
}

[[noreturn]] void BulletinFailed(const BulletinStream& stream, int error) {
    ReportFileError(stream.path(), error);
    ansiBulletin.Discard();
    asciiBulletin.Discard();
    ProgramExit(kBulletinFailedExit);
}

void CreateBulletin(BulletinStream& stream, const std::string& path, BulletinStream::Mode mode) {
    int error = 0;
    if (!stream.Create(path, mode, error)) BulletinFailed(stream, error);
}

void CreateBulletins() {
    CreateBulletin(ansiBulletin, bulletinConfig.ansiBulletinPath, BulletinStream::Mode::Binary);
    CreateBulletin(asciiBulletin, bulletinConfig.asciiBulletinPath, BulletinStream::Mode::Text);
    // One file for both: the plain bulletin, created last, is the one kept.
    if (ansiBulletin.SharesTargetWith(asciiBulletin)) ansiBulletin.Discard();
}

// Both bulletins are written out completely before either takes the place
// of the previous one, so callers never see half a bulletin.
void InstallBulletins() {
    int error = 0;
    for (BulletinStream* stream : {&ansiBulletin, &asciiBulletin}) {
        if (!stream->Finish(error)) BulletinFailed(*stream, error);
    }
    for (BulletinStream* stream : {&ansiBulletin, &asciiBulletin}) {
        if (!stream->Install(error)) BulletinFailed(*stream, error);
    }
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
    ShowStepDone(ProgressStep::ScanningPlayers);
    ShowStepDone(ProgressStep::LookingInBank);
    ShowStepCurrent(ProgressStep::ScanningPlanets);
    ScanPlanets(gameTotals);
    ShowStepDone(ProgressStep::ScanningPlanets);
    ShowStepCurrent(ProgressStep::ScanningSectors);
    ScanSectors(gameTotals);
    ShowStepDone(ProgressStep::ScanningSectors);
    ShowStepCurrent(ProgressStep::FinishingUp);
    WriteGeneralSections();
    InstallBulletins();
    WinCloseAll();
}
