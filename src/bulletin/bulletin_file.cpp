#include "bulletin/bulletin_file.h"

#include <cerrno>

#include "bulletin/bulletin_file_state.h"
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

bool MakeUnfinishedName(const BulletinTarget& target, const std::function<long(const std::string&)>& make,
                        std::string& name, int& error) {
    HostResult<std::string> made = MakeFreshFile(*target.folder, [&] { return NewUnfinishedName(target); }, make);
    if (!made) {
        error = made.error();
        return false;
    }
    name = std::move(*made);
    return true;
}

bool BulletinFile::State::Open(int& failure) {
    if (target.exists && !target.regular) return OpenInPlace(failure);
    // A bulletin marked read-only stays as it is, whoever runs the
    // program: replacing it by a rename would get round its permissions.
    if (IsReadOnlyTarget(target)) {
        failure = EACCES;
        return false;
    }
    if ((failure = RefusalOfPlacing(target)) != 0) return false;
    return OpenNew(failure);
}

void BulletinFile::State::Close() {
    if (fd >= 0 && !HostClose(fd) && error == 0) error = errno;
    fd = -1;
}

void BulletinFile::State::Remove(std::string& name) {
    if (name.empty()) return;
    HostRemoveIn(*target.folder, name);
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

bool BulletinFile::Create(const std::string& dosPath, int& error) {
    BulletinTarget target;
    if (!ResolveBulletinTarget(dosPath, target, error)) {
        Discard();
        dosPath_ = dosPath;
        return false;
    }
    return Create(target, dosPath, error);
}

bool BulletinFile::Create(const BulletinTarget& target, const std::string& dosPath, int& error) {
    Discard();
    state_ = std::make_unique<State>();
    dosPath_ = dosPath;
    state_->target = target;
    if (!state_->Open(error)) {
        NoteRefusal(dosPath, error, ActingRefusal(target.folder->actor, error));
        Discard();
        return false;
    }
    return true;
}

bool BulletinFile::Write(std::string_view bytes, int& error) {
    if (!state_) {
        error = EBADF;
        return false;
    }
    State& state = *state_;
    if (state.discarded) return true;
    if (!state.finished) {
        if (DosWriteDescriptor(state.fd, state.WritePath(), bytes.data(), bytes.size()) < 0)
            state.error = errno;
        if (!state.unnamed) state.Close();  // an unnamed file needs its descriptor to get a name
        state.finished = true;
    }
    if (state.error != 0) {
        error = state.error;
        return false;
    }
    return true;
}

bool BulletinFile::KeepPrevious(int& error) {
    if (!state_ || state_->discarded || state_->inPlace) return true;
    State& state = *state_;
    if (!state.target.exists || !state.keptName.empty()) return true;
    const HostFolder& folder = *state.target.folder;
    return MakeUnfinishedName(
        state.target,
        [&](const std::string& name) {
            return DosHostCall(DosOperation::Rename, PathIn(folder, name),
                               [&] { return HostLinkIn(folder, state.target.name, name); });
        },
        state.keptName, error);
}

bool BulletinFile::Prepare(int& error) {
    if (!state_) {
        error = EBADF;
        return false;
    }
    State& state = *state_;
    if (state.discarded || state.installed) return true;
    if (!state.finished || state.error != 0) {
        error = state.error != 0 ? state.error : EBADF;
        return false;
    }
    if (state.unnamed) {
        int failure = 0;
        if (!state.GiveName(failure)) state.error = failure;
        state.unnamed = false;
        state.Close();
        if (state.error != 0) {
            error = state.error;
            return false;
        }
    }
    return true;
}

bool BulletinFile::Install(int& error) {
    if (!Prepare(error)) return false;
    State& state = *state_;
    if (state.discarded || state.installed) return true;
    if (!state.inPlace) {
        const HostFolder& folder = *state.target.folder;
        if (DosHostCall(DosOperation::Rename, state.target.hostPath,
                        [&] { return HostRenameIn(folder, state.newName, state.target.name); }) < 0) {
            error = errno;
            return false;
        }
        ForgetUnfinished(folder, state.newName);
        state.newName.clear();
    }
    state.installed = true;
    return true;
}

bool BulletinFile::PutPreviousBack(int& error) {
    if (!state_ || !state_->installed || state_->inPlace) return true;
    State& state = *state_;
    const HostFolder& folder = *state.target.folder;
    const std::string& target = state.target.name;
    long done = 0;
    if (!state.keptName.empty()) {
        done = DosHostCall(DosOperation::Rename, state.target.hostPath,
                           [&] { return HostRenameIn(folder, state.keptName, target); });
        if (done == 0) {
            ForgetUnfinished(folder, state.keptName);
            state.keptName.clear();
        }
    } else if (!state.target.exists) {
        done = DosHostCall(DosOperation::Rename, state.target.hostPath,
                           [&] { return HostRemoveIn(folder, target); });
    } else {
        errno = ENOTSUP;  // nothing was kept to put back: the file system has no second names
        done = -1;
    }
    if (done == 0) return true;
    error = errno;
    return false;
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
