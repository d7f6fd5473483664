#pragma once
// Names of the files a run keeps beside a file it replaces while it works:
// the new file once it has a name, and the previous one kept until the new
// one is in place. They are hidden and carry the program's mark, so that
// what a run killed on the way left behind can be told apart and removed.
#include <cstdint>
#include <string>
#include <vector>

#include "host/host_folder.h"

namespace dvbullet {

// A fresh name of that form for a file beside the one called `targetName`,
// in its folder; it may exist.
std::string NewUnfinishedName(const std::string& targetName);

// True for a name of that form (or of an earlier version's) for the file
// called `targetName`.
bool IsUnfinishedNameOf(const std::string& entry, const std::string& targetName);

// Removes the run's own regular files of that form in `folder` beside any
// of the files `targetNames`, unchanged for at least `unchangedSeconds`
// (HostRemoveFilesIn), in one listing of the folder.
void RemoveUnfinishedIn(const HostFolder& folder, const std::vector<std::string>& targetNames,
                        std::int64_t unchangedSeconds = 0);

}  // namespace dvbullet
