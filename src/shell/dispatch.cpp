#include "shell/dispatch.h"

#include <algorithm>
#include <string>

#include "bulletin/bulletin_stream.h"
#include "bulletin/bulletin_target.h"
#include "bulletin/generate_bulletins.h"
#include "bulletin/progress_window.h"
#include "config/bulletin_config.h"
#include "config/configure_form.h"
#include "host/dos_path.h"
#include "host/program_path.h"
#include "screen/tcxl_init.h"
#include "screen/window.h"
#include "shell/command_line.h"
#include "shell/file_error_report.h"
#include "shell/help_screen.h"

namespace {

constexpr int kScreenFailureExit = 255;

// The terminal must hold the tallest window the chosen modes can open.
void NeedRowsFor(const ModeFlags& modes) {
    int rows = 0;
    const char* neededBy = "";
    auto atLeast = [&](int windowRows, const char* opener) {
        if (windowRows > rows) {
            rows = windowRows;
            neededBy = opener;
        }
    };
    if (modes.help) atLeast(kHelpWindowRows, "the help");
    if (modes.configure) {
        atLeast(kConfigureWindowRows, "the configure form");
    } else if (modes.make) {
        atLeast(std::max(kProgressWindowRows, kFileErrorReportRows), "the progress window");
    }
    SetRowsNeeded(rows, neededBy);
}

void RunHelpMode() {
    // Without a screen the text goes where a pager, cron's mail or an event
    // log can show it.
    if (TerminalActive()) ShowHelpScreen();
    else ScreenWriteOutput(HelpText());
}

// Ending as if Esc were pressed would rewrite the configuration unseen.
void RefuseATerminalThatCannotShowTheForm() {
    const std::string problem = TerminalTypeProblem();
    if (problem.empty()) return;
    ScreenLogError("dvbullet: the configure form cannot be shown: " + problem);
    ProgramExit(kScreenFailureExit);
}

void RunConfigureMode(std::string& programPath) {
    RefuseATerminalThatCannotShowTheForm();
    OpenConfigForEdit(programPath);
    RunConfigureForm();  // ends with SaveConfig
    WinCloseAll();
}

// Where a bulletin went on this host (a link followed to its file).
std::string HostPathOf(const BulletinStream& stream) {
    BulletinTarget target;
    int error = 0;
    return ResolveBulletinTarget(stream.path(), target, error) ? target.hostPath
                                                               : ResolveDosPath(stream.path());
}

std::string BulletinsWrittenLine() {
    const std::string plain = "dvbullet: wrote the plain bulletin " + HostPathOf(asciiBulletin);
    if (ansiBulletin.SharesTargetWith(asciiBulletin))
        return plain + " (the ANSI bulletin has the same path)\n";
    return plain + " and the ANSI bulletin " + HostPathOf(ansiBulletin) + "\n";
}

void RunMakeMode(std::string& programPath) {
    LoadConfig(programPath);
    GenerateBulletins();  // closes its own windows
    // The progress window is gone at once: say what was made, after the
    // terminal is given back. Without one a good run stays silent for cron.
    if (TerminalActive()) ScreenWriteOutput(BulletinsWrittenLine());
}

}  // namespace

int RunProgram(int argc, char** argv) {
    std::string programPath = ProgramPathFromArgv0(argc > 0 ? argv[0] : nullptr);
    int slotCount = 0;
    const auto slots = FillArgumentSlots(argc, argv, slotCount);
    const ModeFlags modes = MatchKeywords(slots, slotCount);

    // No memory-manager search and no national-language case tables.
    tcxlOptions &= ~(kOptionExpandedMemory | kOptionNationalLanguage);
    NeedRowsFor(modes);
    TcxlInit();

    if (modes.help) RunHelpMode();
    if (modes.configure) {
        RunConfigureMode(programPath);
    } else if (modes.make) {
        RunMakeMode(programPath);
    }
    return 0;
}
