#include "host/end_handlers.h"
#include "host/process_start.h"
#include "screen/program_end.h"
#include "shell/dispatch.h"

int main(int argc, char** argv) {
    dvbullet::SecureStandardDescriptors();
    dvbullet::IgnoreWriteSignals();
    dvbullet::GuardAgainstPlantedRedirections();
    dvbullet::InstallTerminationHandler();
    // Ends through ProgramExit so the terminal is given back at the normal end too.
    dvbullet::RunToProgramEnd([&] { return dvbullet::RunProgram(argc, argv); });
}

#ifdef __SANITIZE_ADDRESS__
// Sanitizer builds: the terminal library loses the screen it began for a
// terminal type it does not know. That memory is not ours to free, and the
// run's standard error stays the program's own.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
// NOLINTEND(bugprone-reserved-identifier)
#endif
