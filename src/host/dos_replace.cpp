#include "host/dos_replace.h"

#include <cstdint>

#include "host/acting_identity.h"
#include "host/dos_walk.h"
#include "host/file_replacement.h"
#include "host/replacement_names.h"

namespace dvbullet {

namespace {

// The permission bits, and for root the owner; a new file has what the
// umask gives it. A set-user or set-group bit is not copied: the kernel
// drops them on any write that is not root's, and the new bytes are no
// program.
ReplacementAttributes KeptOf(const HostEntry& entry) {
    if (entry.info.kind == HostFileKind::Missing) return {HostUsualFileMode(), std::nullopt};
    return {entry.info.mode & 01777, HostOwnership{entry.info.owner, entry.info.group}};
}

// The new file beside `entry`, or why there can be none (for the identity
// the run acts with, what it may not do).
HostStatus StartBeside(const HostEntry& entry, FileReplacement& replacement) {
    HostStatus started = RefusalOfReplacing(entry);
    if (started) started = replacement.Start(entry, KeptOf(entry), true);
    return WithReason(started, ActingRefusal(entry.folder->actor, started.error()));
}

}  // namespace

HostStatus DosReplaceFile(const std::string& dosPath, const std::string& bytes) {
    // Where the bytes really go: through a link to the file it names.
    const HostResult<HostEntry> resolved = ResolveDosEntry(dosPath, DosEntryUse::Replace);
    if (!resolved) return resolved.status();
    const HostEntry& entry = *resolved;
    // What a killed replace left beside it, unchanged for a minute: a
    // replace at work takes milliseconds, so none of them is another one's
    // at work.
    constexpr std::int64_t kStaleSeconds = 60;
    RemoveUnfinishedIn(*entry.folder, {entry.name}, kStaleSeconds);
    FileReplacement replacement;
    if (HostStatus started = StartBeside(entry, replacement); !started) return started;
    if (HostStatus written = replacement.Write(bytes); !written) return written;
    return replacement.Install();
}

}  // namespace dvbullet
