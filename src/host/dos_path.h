#pragma once
// DOS paths on the host. Paths keep DOS's form (backslashes, a drive
// letter, names in any case); the host names the same file its own way.
#include <string>

namespace dvbullet {

// The host path that names the same file as a DOS path, for the lines that
// name it and for dvconfig and the configure form, which name files without
// opening them. The files themselves are reached by ResolveDosEntry
// (dos_walk.h), which matches each name by the same rule.
//
// On a POSIX host the path is first DosPathOnHost's, then each name that
// does not exist as written takes the first entry of its folder that
// matches it without regard to ASCII case (an exact match wins); a name
// without a match, as a file about to be created has, keeps the form
// written, and so does the rest of a path whose folder is missing. A
// relative path stays relative, a trailing separator stays, and a last name
// that is a link is named itself. Where a folder on the way cannot be
// opened or listed (an unreadable folder is no empty one: no name in it is
// known) the path is DosPathOnHost's as a whole.
//
// On Windows a DOS path is a host path: the drive letter is kept, slashes
// become backslashes, and names match in any case by the file system's own
// rules.
std::string ResolveDosPath(const std::string& dosPath);

// The host path a DOS path names, as the lines on standard error name it:
// resolved as above and made absolute from the working folder, so that a
// run from cron or the Task Scheduler says where it looked.
std::string AbsoluteHostPath(const std::string& dosPath);

// A DOS path as the host names files, before any folder is looked at. On a
// POSIX host: separators as slashes, a leading "C:" dropped, and, where
// names are UTF-8, a path in code page 437 (as the configure form stores
// it) made UTF-8; one that is valid UTF-8 already (a host path, or one an
// earlier dvconfig stored) stays the host's own. On Windows it stays as it
// is: the Win32 calls take it through WidePath.
std::string DosPathOnHost(const std::string& dosPath);

// True when the host path names a folder, through links: written with or
// without a separator at its end, and however long.
bool IsHostFolder(const std::string& hostPath);

// The host path of `name` in the host folder `directory`.
std::string JoinHostPath(const std::string& directory, const std::string& name);

// True when two host paths are the same path: byte for byte on a POSIX host,
// without regard to case on Windows.
bool SameHostPath(const std::string& a, const std::string& b);

}  // namespace dvbullet
