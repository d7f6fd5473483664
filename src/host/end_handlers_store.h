#pragma once
// What the host's end handlers (end_handlers_posix.cpp, end_handlers_windows.cpp)
// share: the held texts and the unfinished files, kept in fixed storage that
// a handler reads without taking locks or memory, and the host's own calls
// they are written and removed with.
#include <cstddef>
#include <string>

namespace dvbullet {

struct HostFolder;

// Finishes or undoes two renames under way (paired_rename.h), then removes
// every unfinished file still remembered, and forgets it.
void RemoveUnfinished();

// All of `length` bytes to the descriptor `fd` as the host writes text to
// it; safe in a signal handler.
void WriteAllTo(int fd, const char* bytes, std::size_t length);
// Removes the file `name` of the folder open as `folderFd` (a full path
// where that is -1); safe in a signal handler.
void RemoveHostFile(int folderFd, const char* name);
// `name` of `folder` as the handlers' host calls below take it: relative to
// the folder's handle, or the full path where the host has no folder
// handles.
std::string HandlerNameIn(const HostFolder& folder, const std::string& name);

// True when the file `name` of the folder open as `folderFd` (a full path
// where that is -1) is there; safe in a signal handler.
bool HostFileThere(int folderFd, const char* name);
// Renames `from` over `to` in that folder; false on a failure. Safe in a
// signal handler.
bool RenameHostFile(int folderFd, const char* from, const char* to);

}  // namespace dvbullet
