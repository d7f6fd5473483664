#include "host/dos_replace.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

#include "host/acting_identity.h"
#include "host/dos_file.h"
#include "host/dos_replace_host.h"
#include "host/end_handlers.h"
#include "host/fresh_name.h"
#include "host/host_call.h"
#include "host/host_file.h"
#include "host/host_folder.h"
#include "host/refusal_note.h"

namespace dvbullet {

namespace {

// What the new file's name beside `entry` starts with; six letters follow.
std::string NewFilePrefix(const HostEntry& entry) { return '.' + entry.name + ".new-"; }

// Removes the new files a killed replace of `entry` left beside it (named
// as CreateBeside names them, unchanged for a minute: a replace at work
// takes milliseconds, so none of them is another one's at work).
void RemoveStaleLeftovers(const HostEntry& entry) {
    constexpr std::int64_t kStaleSeconds = 60;
    const std::string prefix = NewFilePrefix(entry);
    HostRemoveFilesIn(
        *entry.folder,
        [&](const std::string& name) {
            return name.starts_with(prefix) && IsRandomNameEnd(std::string_view(name).substr(prefix.size()));
        },
        kStaleSeconds);
}

// A new hidden file beside `entry`, open as `fd`: its name, or the error
// when none can be made.
HostResult<std::string> CreateBeside(const HostEntry& entry, long& fd) {
    if (const HostStatus refusal = RefusalOfReplacing(entry); !refusal) return refusal;
    const std::string prefix = NewFilePrefix(entry);
    return MakeFreshFile(
        *entry.folder, [&] { return prefix + RandomNameEnd(); },
        [&](const std::string& candidate) {
            const HostResult<long> made =
                DosHostCall(DosOperation::Create, PathIn(*entry.folder, candidate), [&] {
                    return HostOpenIn(*entry.folder, candidate, DosAccess::ReadWrite, HostCreation::New);
                });
            fd = made.valueOr(-1);
            return made.status();
        });
}

}  // namespace

HostStatus DosReplaceFile(const std::string& dosPath, const std::string& bytes) {
    // Where the bytes really go: through a link to the file it names.
    const HostResult<HostEntry> resolved = ResolveDosEntry(dosPath);
    if (!resolved) return resolved.status();
    const HostEntry& entry = *resolved;
    const HostFolder& folder = *entry.folder;
    RemoveStaleLeftovers(entry);
    long opened = -1;
    const HostResult<std::string> created = CreateBeside(entry, opened);
    if (!created) {
        NoteRefusal(dosPath, created.error(), ActingRefusal(folder.actor, created.error()));
        return created.status();
    }
    const std::string& newName = *created;
    const int fd = static_cast<int>(opened);
    HostStatus done = KeepWhatIsReplaced(fd, entry);
    if (done && DosWriteDescriptor(fd, PathIn(folder, newName), bytes.data(), bytes.size()) < 0)
        done = HostFailureFromErrno();
    if (done) done = HostFlush(fd);
    if (const HostStatus closed = HostClose(fd); done) done = closed;
    if (done)
        done = DosHostCall(DosOperation::Rename, entry.hostPath(),
                           [&] { return HostRenameIn(folder, newName, entry.name); });
    if (!done) (void)HostRemoveIn(folder, newName);
    ForgetUnfinished(folder, newName);
    return done;
}

}  // namespace dvbullet
