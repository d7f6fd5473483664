#pragma once
// A small file written whole: the new bytes go to a new file beside it,
// which takes its place by a rename once they are all on the disk, so a
// reader finds either the old file or the new one, never half of either.
#include <string>

#include "host/host_result.h"

namespace dvbullet {

// Replaces the file at `dosPath` (created when missing) by `bytes`. A
// symbolic link is followed and stays; an existing file keeps its
// permission bits (and, for root, its owner); a new one is readable and
// writable by everyone the umask allows. A file no one may write (the
// host's form of DOS's read-only attribute), one this user may not write,
// and anything but a regular file are refused. The error, with the file as
// it was, when it cannot be done.
HostStatus DosReplaceFile(const std::string& dosPath, const std::string& bytes);

}  // namespace dvbullet
