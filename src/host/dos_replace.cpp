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

// A new hidden file beside `entry`, open; -1 with `error` set when none can
// be made.
long CreateBeside(const HostEntry& entry, std::string& newName, int& error) {
    const std::string prefix = NewFilePrefix(entry);
    long fd = -1;
    const bool made = MakeFreshFile(
        *entry.folder, [&] { return prefix + RandomNameEnd(); },
        [&](const std::string& candidate) {
            return fd = DosHostCall(DosOperation::Create, PathIn(*entry.folder, candidate), [&] {
                       return HostOpenIn(*entry.folder, candidate, DosAccess::ReadWrite, HostCreation::New);
                   });
        },
        newName, error);
    return made ? fd : -1;
}

}  // namespace

bool DosReplaceFile(const std::string& dosPath, const std::string& bytes, int& error) {
    // Where the bytes really go: through a link to the file it names.
    HostEntry entry;
    if (!ResolveDosEntry(dosPath, entry, error)) return false;
    const HostFolder& folder = *entry.folder;
    RemoveStaleLeftovers(entry);
    std::string newName;
    const long opened = (error = RefusalOfReplacing(entry)) != 0 ? -1 : CreateBeside(entry, newName, error);
    if (opened < 0) {
        NoteRefusal(dosPath, error, ActingRefusal(folder.actor, error));
        return false;
    }
    const int fd = static_cast<int>(opened);
    bool done = KeepWhatIsReplaced(fd, entry) &&
                DosWriteDescriptor(fd, PathIn(folder, newName), bytes.data(), bytes.size()) >= 0 &&
                HostFlush(fd);
    int failure = errno;
    if (!HostClose(fd) && done) {
        done = false;
        failure = errno;
    }
    if (done && DosHostCall(DosOperation::Rename, entry.hostPath(),
                            [&] { return HostRenameIn(folder, newName, entry.name); }) != 0) {
        done = false;
        failure = errno;
    }
    if (!done) HostRemoveIn(folder, newName);
    ForgetUnfinished(folder, newName);
    if (!done) error = failure;
    return done;
}

}  // namespace dvbullet
