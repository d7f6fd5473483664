#pragma once
// The host's part of replacing a small file whole (dos_replace_posix.cpp,
// dos_replace_windows.cpp).
#include "host/dos_walk.h"

namespace dvbullet {

// Why the file `entry` may not be replaced, success when it may or when
// there is none: a folder (EISDIR), anything but a regular file (ESPIPE),
// one with the read-only attribute or that this user may not write
// (EACCES).
HostStatus RefusalOfReplacing(const HostEntry& entry);

// Gives the new file open as `fd` what it is to keep of the file `entry`
// that it replaces, where the rename would not keep it.
HostStatus KeepWhatIsReplaced(int fd, const HostEntry& entry);

}  // namespace dvbullet
