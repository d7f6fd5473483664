#include "shell/dispatch.h"

#include <algorithm>
#include <string>

#include "host/exit_codes.h"
#include "host/program_path.h"
#include "modes/configure_form.h"
#include "modes/help_screen.h"
#include "modes/make_mode.h"
#include "modes/progress_window.h"
#include "screen/file_error_report.h"
#include "screen/program_end.h"
#include "screen/screen_start.h"
#include "shell/command_line.h"

namespace dvbullet {

namespace {

// The terminal must hold the tallest window the chosen modes can open.
RowsNeeded RowsFor(const ModeFlags& modes) {
    int rows = 0;
    const char* neededBy = "";
    auto atLeast = [&](int windowRows, const char* opener) {
        if (windowRows > rows) {
            rows = windowRows;
            neededBy = opener;
        }
    };
    if (modes.help) atLeast(kHelpWindow.rows, "the help");
    if (modes.configure) {
        atLeast(kConfigureWindow.rows, "the configure form");
    } else if (modes.make) {
        atLeast(std::max(kProgressWindow.rows, kFileErrorReportWindow.rows), "the progress window");
    }
    return RowsNeeded{rows, neededBy};
}

void RunHelpMode() {
    // Without a screen the text goes where a pager, cron's mail or an event
    // log can show it.
    if (TerminalActive()) ShowHelpScreen();
    else ScreenWriteOutput(HelpText());
}

}  // namespace

int RunProgram(int argc, char** argv) {
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    // Root refuses a way to the program that another account could change,
    // before anything else is done.
    if (const std::string refusal = RootRunRefusal(argv0); !refusal.empty()) {
        ScreenLogError("dvbullet: " + refusal);
        return kExitConfigFile;
    }
    const std::string programPath = ProgramPathFromArgv0(argv0);
    int slotCount = 0;
    const auto slots = FillArgumentSlots(argc, argv, slotCount);
    const ModeFlags modes = MatchKeywords(slots, slotCount);

    // The screen searches for no memory manager and has no national case
    // tables (ASCII letters alone fold), so no start-up option needs
    // switching off.
    TcxlInit(RowsFor(modes));

    if (modes.help) RunHelpMode();
    if (modes.configure) return RunConfigureMode(programPath);
    if (modes.make) return RunMakeMode(programPath);
    return 0;
}

}  // namespace dvbullet
