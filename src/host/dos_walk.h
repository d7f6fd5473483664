#pragma once
// A DOS path resolved to an entry of a folder held open (host_folder.h).
#include <cstdint>
#include <optional>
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

// What a caller needs of the entry it resolves, besides where it is.
enum class DosEntryUse {
    Reach,    // a file to open, or a folder to hold
    Replace,  // a file a new one is to take the place of (a bulletin's)
};

// The entry `dosPath` names, each name matched as ResolveDosPath matches it
// (dos_path.h), following every symbolic link, the last one too: a dangling
// one gives the missing entry it points at.
//
// On a POSIX host the walk goes one name at a time from the root folder (a
// relative path from the working folder), each step through the handle of
// the folder before it and with the identity the run acts with there, and
// looks at what each entry is, whatever `use` asks. A run as root acts,
// from the first folder or link of another account on, as that account,
// and refuses a way through the files of two such accounts, and a link in a
// folder that others than its owner may change, unless the owner made it. A
// relative link, as an absolute one, is followed with its owner's rights.
// In a folder that others than its owner may change, a file with more than
// one name is used only by a run acting as the account that owns it (root
// never owns one there for itself): another account may have given it that
// name. The error, with the reason for a refusal, when the entry cannot be
// reached.
//
// On Windows, which follows links and checks each call itself, an entry to
// reach is its folder's path and its name, not looked at (Missing). One to
// replace is looked at: the path is made full, followed through its links
// to the file they name, and a new file's folder made canonical; what is
// there is a regular file (mode 0444 with the read-only attribute, else
// 0666, and its identity), a device (CharDevice) or a named pipe (Fifo,
// never opened to be looked at: that would take the place of the client its
// server waits for). A folder is EISDIR there, and a new file's folder that
// is none ENOTDIR.
HostResult<HostEntry> ResolveDosEntry(const std::string& dosPath, DosEntryUse use = DosEntryUse::Reach);

// Who besides root could change the file at `dosPath` (followed as
// ResolveDosEntry does): the one account that owns the file or a folder or
// link on the way, and whether more than one could (a folder or the file
// that anyone may write, or a group one of root's, or the files of two
// accounts). Only a run as root asks; elsewhere nobody but the run's own
// account is named. The walk's error when the file cannot be reached.
struct PathChangers {
    bool several = false;
    std::optional<std::uint32_t> account;
};
HostResult<PathChangers> WhoMayChange(const std::string& dosPath);

// From now on every walk of a run as root starts with the rights of
// `account`, as if the root folder were that account's: the paths come
// from a file it could change, so they may lead only where it may go.
// Nothing for root's own (0) or none; a run that is not root ignores it.
void StartWalksAs(std::optional<std::uint32_t> account);

// Lets go of every folder the run's walks hold, so that the next walk looks
// at each name again (a test or a fuzz case that builds a new tree where
// the last one stood).
void ForgetWalkedFolders();

}  // namespace dvbullet
