#include "shell/dispatch.h"

#include <string>

#include "bulletin/generate_bulletins.h"
#include "config/bulletin_config.h"
#include "config/configure_form.h"
#include "host/program_path.h"
#include "screen/tcxl_init.h"
#include "screen/window.h"
#include "shell/command_line.h"
#include "shell/help_screen.h"

namespace {

void RunConfigureMode(std::string& programPath) {
    OpenConfigForEdit(programPath);
    RunConfigureForm();  // ends with SaveConfig
    WinCloseAll();
}

void RunMakeMode(std::string& programPath) {
    LoadConfig(programPath);
    GenerateBulletins();  // closes its own windows
}

}  // namespace

int RunProgram(int argc, char** argv) {
    std::string programPath = ProgramPathFromArgv0(argc > 0 ? argv[0] : nullptr);
    int slotCount = 0;
    const auto slots = FillArgumentSlots(argc, argv, slotCount);

    // No memory-manager search and no national-language case tables.
    tcxlOptions &= ~(kOptionExpandedMemory | kOptionNationalLanguage);
    TcxlInit();

    const ModeFlags modes = MatchKeywords(slots, slotCount);
    if (modes.help) ShowHelpScreen();
    if (modes.configure) {
        RunConfigureMode(programPath);
    } else if (modes.make) {
        RunMakeMode(programPath);
    }
    return 0;
}
