#pragma once
#include "host/dos_file.h"

// The open game files of a bulletin run; the bank file may be absent.
struct GameFiles {
    DosHandle dataFile = kNoHandle;  // DVDATA.DAT
    DosHandle shipFile = kNoHandle;  // SHIPFILE.DAT
    DosHandle bankFile = kNoHandle;  // ZADUVIVE.DAT, kNoHandle when absent
};

extern GameFiles gameFiles;
