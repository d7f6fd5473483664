#pragma once
// The calls on a folder's entries that only POSIX hosts have: what an entry
// is, the folder's names, and the handles a walk holds folders by. Each has
// a form for Linux (host_folder_linux.cpp) and one for any other POSIX host
// (host_folder_portable.cpp) where Linux's own calls do the work better.
#include <functional>
#include <string>

#include "host/host_folder.h"

namespace dvbullet {

// What the entry is: Missing when there is none.
HostResult<HostFileInfo> HostInfoIn(const HostFolder& folder, const std::string& name);
// Gives `each` the folder's names ("." and ".." left out) in the
// host's order, until it says false, through one buffer of a fixed size:
// a folder of any size costs no more memory than a small one. Only the
// first kMostNamesListed names are looked at, so that a folder filled with
// names cannot hold a run up for long. The error when the folder cannot be
// listed.
constexpr long kMostNamesListed = 1L << 20;
HostStatus HostListFolder(const HostFolder& folder, const std::function<bool(const std::string& name)>& each);
// The entry a DOS name takes in `folder`, a link not followed: the one
// named `name` exactly when there is one ("." and ".." always), else the
// first in byte order (among the names listed) that equals it but for ASCII
// case, else none: Missing, with `name` as written for a file to be made.
// Every DOS path is matched to the host's names by this one rule. The error
// when the entry cannot be looked at, or the folder listed: an unreadable
// folder is no empty one.
struct HostNamedEntry {
    std::string name;  // as the folder has it
    HostFileInfo info;
};
HostResult<HostNamedEntry> HostEntryNamedIn(const HostFolder& folder, const std::string& name);
// The folder opened for reading (to lock it, or ask its attributes).
HostResult<long> HostOpenFolderItself(const HostFolder& folder);
// The flags of open() for a folder's handle that a walk goes on from: one
// that only reaches its entries on Linux (O_PATH), so that a folder the run
// may search but not list is walked through; elsewhere a search-only one
// where the host has it (O_SEARCH), else one opened for reading.
int HostFolderHandleFlags();

}  // namespace dvbullet
