#include "screen/tcxl_init.h"
#include "shell/dispatch.h"

// Ends through ProgramExit so the terminal is given back at the normal end too.
int main(int argc, char** argv) { ProgramExit(RunProgram(argc, argv)); }
