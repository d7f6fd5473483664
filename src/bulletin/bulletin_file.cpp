#include "bulletin/bulletin_file.h"

#include <cerrno>

#include "bulletin/bulletin_file_state.h"
#include "bulletin/folder_lock.h"
#include "bulletin/unfinished_names.h"
#include "host/acting_identity.h"
#include "host/dos_file.h"
#include "host/dos_path.h"
#include "host/end_handlers.h"
#include "host/fresh_name.h"
#include "host/host_file.h"
#include "host/host_folder.h"
#include "host/paired_rename.h"
#include "host/refusal_note.h"

namespace dvbullet {

HostResult<std::string> MakeUnfinishedName(const BulletinTarget& target,
                                           const std::function<HostStatus(const std::string&)>& make) {
    return MakeFreshFile(
        *target.folder, [&] { return NewUnfinishedName(target); }, make);
}

HostStatus BulletinFile::State::Open() {
    if (target.exists && !target.regular) return OpenInPlace();
    // A bulletin marked read-only stays as it is, whoever runs the
    // program: replacing it by a rename would get round its permissions.
    if (IsReadOnlyTarget(target)) return HostFailure(EACCES);
    if (const HostStatus refusal = RefusalOfPlacing(target); !refusal) return refusal;
    return OpenNew();
}

void BulletinFile::State::Close() {
    if (fd >= 0) {
        const HostStatus closed = HostClose(fd);
        if (error == 0) error = closed.error();
    }
    fd = -1;
}

void BulletinFile::State::Remove(std::string& name) {
    if (name.empty()) return;
    (void)HostRemoveIn(*target.folder, name);
    ForgetUnfinished(*target.folder, name);
    name.clear();
}

BulletinFile::BulletinFile() = default;
// A previous bulletin still kept when the file goes is one no end needs
// any more: both are new, or it was put back already.
BulletinFile::~BulletinFile() {
    Discard();
    DropPrevious();
}

HostStatus BulletinFile::Create(const std::string& dosPath) {
    const HostResult<BulletinTarget> target = ResolveBulletinTarget(dosPath);
    if (!target) {
        Discard();
        dosPath_ = dosPath;
        return target.status();
    }
    return Create(*target, dosPath);
}

HostStatus BulletinFile::Create(const BulletinTarget& target, const std::string& dosPath) {
    Discard();
    state_ = std::make_unique<State>();
    dosPath_ = dosPath;
    state_->target = target;
    const HostStatus opened = state_->Open();
    if (!opened) {
        const std::string& refusal = state_->refusal;
        NoteRefusal(dosPath, opened.error(),
                    refusal.empty() ? ActingRefusal(target.folder->actor, opened.error()) : refusal);
        Discard();
    }
    return opened;
}

HostStatus BulletinFile::Write(std::string_view bytes) {
    if (!state_) return HostFailure(EBADF);
    State& state = *state_;
    if (state.discarded) return {};
    if (!state.finished) {
        // A pipe's reader that takes nothing holds the run up no longer
        // than another run's lock would.
        const long written =
            state.inPlace ? DosWriteDescriptorWithin(state.fd, state.WritePath(), bytes.data(), bytes.size(),
                                                     kFolderLockLimit)
                          : DosWriteDescriptor(state.fd, state.WritePath(), bytes.data(), bytes.size());
        if (written < 0) state.error = errno;
        if (state.error == ETIMEDOUT)
            NoteRefusal(dosPath_, ETIMEDOUT,
                        "what reads it did not take the bulletin within " +
                            std::to_string(kFolderLockLimit.count() / 1000) + " seconds");
        if (!state.unnamed) state.Close();  // an unnamed file needs its descriptor to get a name
        state.finished = true;
    }
    return state.error != 0 ? HostFailure(state.error) : HostStatus();
}

HostStatus BulletinFile::KeepPrevious() {
    if (!state_ || state_->discarded || state_->inPlace) return {};
    State& state = *state_;
    if (!state.target.exists || !state.keptName.empty()) return {};
    const HostFolder& folder = *state.target.folder;
    HostResult<std::string> kept = MakeUnfinishedName(state.target, [&](const std::string& name) {
        return DosHostCall(DosOperation::Rename, PathIn(folder, name),
                           [&] { return HostLinkIn(folder, state.target.name, name); });
    });
    if (kept) state.keptName = std::move(*kept);
    return kept.status();
}

HostStatus BulletinFile::Prepare() {
    if (!state_) return HostFailure(EBADF);
    State& state = *state_;
    if (state.discarded || state.installed) return {};
    if (!state.finished || state.error != 0) return HostFailure(state.error != 0 ? state.error : EBADF);
    if (state.unnamed) {
        if (const HostStatus named = state.GiveName(); !named) state.error = named.error();
        state.unnamed = false;
        state.Close();
        if (state.error != 0) return HostFailure(state.error);
    }
    return {};
}

HostStatus BulletinFile::Install() {
    if (const HostStatus prepared = Prepare(); !prepared) return prepared;
    State& state = *state_;
    if (state.discarded || state.installed) return {};
    if (!state.inPlace) {
        const HostFolder& folder = *state.target.folder;
        const HostStatus renamed = DosHostCall(DosOperation::Rename, state.target.hostPath, [&] {
            return HostRenameIn(folder, state.newName, state.target.name);
        });
        if (!renamed) return renamed;
        ForgetUnfinished(folder, state.newName);
        state.newName.clear();
    }
    state.installed = true;
    return {};
}

HostStatus BulletinFile::PutPreviousBack() {
    if (!state_ || !state_->installed || state_->inPlace) return {};
    State& state = *state_;
    const HostFolder& folder = *state.target.folder;
    const std::string& target = state.target.name;
    if (!state.keptName.empty()) {
        const HostStatus done = DosHostCall(DosOperation::Rename, state.target.hostPath,
                                            [&] { return HostRenameIn(folder, state.keptName, target); });
        if (done) {
            ForgetUnfinished(folder, state.keptName);
            state.keptName.clear();
        }
        return done;
    }
    if (!state.target.exists)
        return DosHostCall(DosOperation::Rename, state.target.hostPath,
                           [&] { return HostRemoveIn(folder, target); });
    return HostFailure(ENOTSUP);  // nothing was kept to put back: the file system has no second names
}

BothOrNeither::BothOrNeither(const BulletinFile& first, const BulletinFile& second) {
    const BulletinFile::State* a = first.state_.get();
    const BulletinFile::State* b = second.state_.get();
    if (!a || !b || a->discarded || b->discarded || a->inPlace || b->inPlace) return;
    armed_ = ArmPairedRename({a->target.folder.get(), a->newName, a->target.name}, a->keptName,
                             a->target.exists, {b->target.folder.get(), b->newName, b->target.name});
}

BothOrNeither::~BothOrNeither() {
    if (armed_) FinishPairedRename();
}

void BothOrNeither::Done() {
    if (armed_) DisarmPairedRename();
    armed_ = false;
}

void BulletinFile::DropPrevious() {
    if (state_) state_->Remove(state_->keptName);
}

void BulletinFile::Discard() {
    if (!state_ || state_->installed || state_->discarded) return;
    State& state = *state_;
    state.Close();
    state.Remove(state.newName);
    state.Remove(state.keptName);
    state.discarded = true;
}

bool BulletinFile::SharesTargetWith(const BulletinFile& other) const {
    if (!state_ || !other.state_) return false;
    const BulletinTarget& a = state_->target;
    const BulletinTarget& b = other.state_->target;
    if (SameHostPath(a.hostPath, b.hostPath)) return true;
    return a.exists && b.exists && a.identity == b.identity && !(a.identity == FileIdentity{}) && !a.regular;
}

const std::string& BulletinFile::hostPath() const {
    static const std::string kNone;
    return state_ ? state_->target.hostPath : kNone;
}

}  // namespace dvbullet
