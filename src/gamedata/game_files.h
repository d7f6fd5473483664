#pragma once
#include <string>

#include "host/dos_file.h"

// The open game files of a bulletin run; the bank file may be absent.
struct GameFiles {
    DosHandle dataFile = kNoHandle;  // DVDATA.DAT
    DosHandle shipFile = kNoHandle;  // SHIPFILE.DAT
    DosHandle bankFile = kNoHandle;  // ZADUVIVE.DAT, kNoHandle when absent
};

extern GameFiles gameFiles;

// Opens `name` in the configured game directory for reading and writing, as
// every game file is opened; kNoHandle when it cannot be.
DosHandle OpenGameFile(const std::string& name);

// The same for a file the run cannot do without: a failure is reported with
// the path tried and ends the program with `exitCode`.
DosHandle OpenRequiredGameFile(const std::string& name, int exitCode);
