#pragma once
// A folder held open as a run holds its bulletins' folders.
#include <string>

#include "host/dos_walk.h"

using namespace dvbullet;

// The folder at `path` (a DOS or host path), or null when it cannot be reached.
inline HostFolderRef HeldFolder(const std::string& path) {
    const HostResult<HostEntry> resolved = ResolveDosEntry(path + "/");
    return resolved ? resolved->folder : nullptr;
}
