/*
 * Writes new content to a separate file in the same folder and renames it over the entry, whose
 * old content keeps its name until then. Start opens the new file, Write fills it, Prepare gives
 * it a lasting name and Install renames it into place. KeepPrevious, called before Install, gives
 * the old file a second name, which PutPreviousBack renames back and DropPrevious removes. The
 * first failed write, flush, close or naming stays in error_ and stops Prepare and so Install.
 * Discard removes what was not installed.
 */
#include "host/file_replacement.h"

#include <cerrno>

#include "host/dos_file.h"
#include "host/end_handlers.h"
#include "host/fresh_name.h"
#include "host/host_call.h"
#include "host/host_file.h"
#include "host/replacement_names.h"

namespace dvbullet {

HostStatus RefusalOfReplacing(const HostEntry& entry) {
    const HostFolder& folder = *entry.folder;
    switch (entry.info.kind) {
        case HostFileKind::Missing: return HostFolderAllowsReplacing(folder);
        case HostFileKind::Regular: break;
        case HostFileKind::Directory: return HostFailure(EISDIR);
        default: return HostFailure(ESPIPE);
    }
    // A rename asks for rights on the folder, not on the file it replaces, so the file's own
    // protection is checked here: 0444 & 0222 is 0 and is refused, 0644 leaves 0200 and goes on.
    if ((entry.info.mode & 0222) == 0) return HostFailure(EACCES);
    if (HostStatus writable = HostWritableIn(folder, entry.name); !writable) return writable;
    return HostFolderAllowsReplacing(folder);
}

namespace {

// Makes a file of this run under a fresh unfinished name beside `entry` by
// `make`, which is given the name and is to be labelled `operation` at the
// fault seam; the name, remembered for removal first.
HostResult<std::string> MakeUnfinished(const HostEntry& entry, DosOperation operation,
                                       const std::function<HostStatus(const std::string&)>& make) {
    const HostFolder& folder = *entry.folder;
    return MakeFreshFile(
        folder, [&] { return NewUnfinishedName(entry.name); },
        [&](const std::string& name) {
            return DosHostCall(operation, PathIn(folder, name), [&] { return make(name); });
        });
}

}  // namespace

// After Install, Discard does nothing and DropPrevious removes the kept name; before it, Discard
// has already removed both.
FileReplacement::~FileReplacement() {
    Discard();
    DropPrevious();
}

std::string FileReplacement::WritePath() const {
    return newName_.empty() ? entry_.hostPath() : PathIn(*entry_.folder, newName_);
}

HostStatus FileReplacement::Start(const HostEntry& entry, const ReplacementAttributes& attributes,
                                  bool durable) {
    entry_ = entry;
    previous_ = entry.info.kind != HostFileKind::Missing;
    durable_ = durable;
    const HostFolder& folder = *entry_.folder;
    // Mode 0600 keeps the file to its owner until the attributes are given below.
    const HostResult<long> opened =
        DosHostCall(DosOperation::Create, folder.path, [&] { return HostOpenUnnamedIn(folder, 0600); });
    if (opened) {
        fd_ = static_cast<int>(*opened);
        unnamed_ = true;
    } else if (opened.error() == EOPNOTSUPP || opened.error() == EISDIR) {
        // A host, a file system or a kernel without unnamed files.
        if (HostStatus named = OpenNamed(); !named) return named;
    } else {
        return opened.status();
    }
    return HostGiveAttributes(fd_, entry_.hostPath(), attributes.mode, attributes.ownership);
}

HostStatus FileReplacement::OpenNamed() {
    const HostFolder& folder = *entry_.folder;
    HostResult<std::string> made = MakeUnfinished(entry_, DosOperation::Create, [&](const std::string& name) {
        const HostResult<long> created = HostCreateNewIn(folder, name, 0600);
        fd_ = static_cast<int>(created.valueOr(-1));
        return created.status();
    });
    if (!made) return made.status();
    newName_ = std::move(*made);
    // From here unnamed_ means that closing the file removes it. Where the host cannot do that it
    // is false, and Write may close the file at once.
    unnamed_ = HostSetRemovedOnClose(fd_, true).ok();
    return {};
}

HostStatus FileReplacement::Write(std::string_view bytes) {
    if (fd_ < 0) return HostFailure(error_ != 0 ? error_ : EBADF);
    if (error_ == 0) error_ = DosWriteDescriptor(fd_, WritePath(), bytes.data(), bytes.size()).error();
    // Flushed before the rename, so that the entry's name is not given to content still on its way
    // to the disk.
    if (durable_ && error_ == 0) error_ = HostFlush(fd_).error();
    if (!unnamed_) Close();  // an unnamed file needs its descriptor to get a name
    return HostStatusOfError(error_);
}

HostStatus FileReplacement::LinkUnnamed() {
    const HostFolder& folder = *entry_.folder;
    HostResult<std::string> linked = MakeUnfinished(entry_, DosOperation::Link, [&](const std::string& name) {
        return HostLinkUnnamedIn(folder, fd_, name);
    });
    if (linked) newName_ = std::move(*linked);
    return linked.status();
}

HostStatus FileReplacement::KeepPrevious() {
    // Once installed, the entry's name belongs to the new file, and a link would keep the wrong
    // one.
    if (!previous_ || !keptName_.empty() || installed_) return {};
    const HostFolder& folder = *entry_.folder;
    HostResult<std::string> kept = MakeUnfinished(entry_, DosOperation::Link, [&](const std::string& name) {
        return HostLinkIn(folder, entry_.name, name);
    });
    if (kept) keptName_ = std::move(*kept);
    return kept.status();
}

// An unnamed file is linked under an unfinished name, so it can be renamed
// into place; one named from the start keeps that name, its removal on
// closing called off.
HostStatus FileReplacement::Prepare() {
    if (installed_) return {};
    if (error_ != 0) return HostFailure(error_);
    if (unnamed_) {
        const HostStatus named = newName_.empty() ? LinkUnnamed() : HostSetRemovedOnClose(fd_, false);
        if (!named) error_ = named.error();
        // Cleared so that a second Prepare, such as the one in Install, does not name the file
        // again.
        unnamed_ = false;
        Close();
    }
    if (newName_.empty() && error_ == 0) error_ = EBADF;  // never started
    return HostStatusOfError(error_);
}

HostStatus FileReplacement::Install() {
    if (installed_) return {};
    if (HostStatus prepared = Prepare(); !prepared) return prepared;
    const HostFolder& folder = *entry_.folder;
    HostStatus renamed = DosHostCall(DosOperation::Rename, entry_.hostPath(),
                                     [&] { return HostRenameIn(folder, newName_, entry_.name); });
    if (!renamed) return renamed;
    // Forgotten only after the rename: a signal before it still removes the file, and one just
    // after finds the old name gone. A failed rename keeps newName_, so Install can be tried again
    // or Discard can clean up.
    ForgetUnfinished(folder, newName_);
    newName_.clear();
    installed_ = true;
    return {};
}

HostStatus FileReplacement::PutPreviousBack() {
    if (!installed_) return {};
    const HostFolder& folder = *entry_.folder;
    if (!keptName_.empty()) {
        HostStatus done = DosHostCall(DosOperation::Rename, entry_.hostPath(),
                                      [&] { return HostRenameIn(folder, keptName_, entry_.name); });
        if (done) {
            ForgetUnfinished(folder, keptName_);
            keptName_.clear();
        }
        return done;
    }
    // Nothing stood here before, so going back means removing the new file.
    if (!previous_)
        return DosHostCall(DosOperation::Remove, entry_.hostPath(),
                           [&] { return HostRemoveIn(folder, entry_.name); });
    return HostFailure(ENOTSUP);  // nothing was kept to put back: the file system has no second names
}

void FileReplacement::DropPrevious() { Remove(keptName_); }

void FileReplacement::Discard() {
    // The kept name stays, since PutPreviousBack may still need it.
    if (installed_) return;
    Close();
    Remove(newName_);
    Remove(keptName_);
}

void FileReplacement::Close() {
    if (fd_ >= 0) {
        const HostStatus closed = HostClose(fd_);
        // A close can report a write that failed late, but an earlier error is kept.
        if (error_ == 0) error_ = closed.error();
    }
    fd_ = -1;
}

void FileReplacement::Remove(std::string& name) {
    if (name.empty()) return;
    (void)HostRemoveIn(*entry_.folder, name);
    ForgetUnfinished(*entry_.folder, name);
    name.clear();
}

}  // namespace dvbullet
