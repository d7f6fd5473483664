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

// A game file that was opened but could not be read.
constexpr int kExitGameFileUnreadable = 93;

// Opens `name` in the configured game directory, only for reading: the run
// never writes the game's files; kNoHandle when it cannot be.
DosHandle OpenGameFile(const std::string& name);

// The same for a file the run cannot do without: a failure is reported with
// the path tried and ends the program with `exitCode`.
DosHandle OpenRequiredGameFile(const std::string& name, int exitCode);

// When a read of the game file `name` through `handle` failed (not merely
// came up short), reports its path and ends the program with 93.
void EndIfReadFailed(DosHandle handle, const std::string& name);
