#include "host/process_start.h"
#include "host/termination.h"
#include "screen/tcxl_init.h"
#include "shell/dispatch.h"

int main(int argc, char** argv) {
    SecureStandardDescriptors();
    IgnoreWriteSignals();
    InstallTerminationHandler();
    // Ends through ProgramExit so the terminal is given back at the normal end too.
    ProgramExit(RunProgram(argc, argv));
}
