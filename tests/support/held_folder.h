#pragma once
// A folder held open as a run holds its bulletins' folders.
#include <string>

#include "host/dos_walk.h"

using namespace dvbullet;

// The folder at `path` (a DOS or host path), or null when it cannot be reached.
inline HostFolderRef HeldFolder(const std::string& path) {
    HostEntry entry;
    int error = 0;
    return ResolveDosEntry(path + "/", entry, error) ? entry.folder : nullptr;
}
