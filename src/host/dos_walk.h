#pragma once
// A DOS path resolved to an entry of a folder held open (host_folder.h).
#include <string>

#include "host/host_folder.h"
#include "host/host_result.h"

namespace dvbullet {

struct HostEntry {
    HostFolderRef folder;
    std::string name;   // as the folder has it (matched without regard to case)
    HostFileInfo info;  // what it is (POSIX; Missing where not looked at)
    std::string hostPath() const { return PathIn(*folder, name); }
};

// Resolves `dosPath` as ResolveDosPath does (dos_path.h), following every
// symbolic link, the last one too: a dangling one gives the missing entry it
// points at. On a POSIX host the walk goes one name at a time from the root
// folder (a relative path from the working folder), each step through the
// handle of the folder before it and with the identity the run acts with
// there. A run as root acts, from the first folder or link of another
// account on, as that account, and refuses a way through the files of two
// such accounts, and a link in a folder that others than its owner may
// change, unless the owner made it. The error (and a refusal noted,
// refusal_note.h) when the entry cannot be reached.
HostResult<HostEntry> ResolveDosEntry(const std::string& dosPath);

// The entry a new file is to take the place of (a bulletin's target), with
// what is there looked at: on a POSIX host ResolveDosEntry's. On Windows
// the path is made full, followed through its links to the file they name,
// and a new file's folder made canonical; what is there is a regular file
// (mode 0444 with the read-only attribute, else 0666, and its identity), a
// device (CharDevice) or a named pipe (Fifo, never opened to be looked at:
// that would take the place of the client its server waits for). A folder
// is EISDIR there, and a new file's folder that is none ENOTDIR.
HostResult<HostEntry> ResolveDosTarget(const std::string& dosPath);

}  // namespace dvbullet
