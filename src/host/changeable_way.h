#pragma once
// Who besides root can change where a path leads: the question a run as
// root asks of what it would take on trust, its own program and the
// terminal descriptions curses reads.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace dvbullet {

// The names of a host path, in order; empty names (doubled or trailing
// separators) are left out.
std::deque<std::string> PathNamesOf(const std::string& path);

// What on the way another account can change, and which account (none
// named where several can: a folder that everyone, or a group other than
// root's, may write).
struct ChangeableEntry {
    std::string what;  // "the folder /srv/bbs", "the link /usr/local/bin/x", ...
    std::optional<std::uint32_t> account;
};

// The first thing on the way to `path` (absolute), followed as the kernel
// follows it, that an account other than root could change or replace:
// a folder, a link or the entry itself that is not root's, or that others
// may write (in a sticky folder, only a name that is missing or not root's
// counts). A name missing on the way is only as safe as the folder that
// lacks it. Nothing when only root could change any of it.
std::optional<ChangeableEntry> ChangeableWay(const std::string& path);

}  // namespace dvbullet
