/*
 * Carries one bulletin from a resolved target to its final place, in the order Create, Write,
 * Prepare, Install. The flags in the shared State steer every step: `inPlace` skips the renaming,
 * while `discarded` and `installed` turn later steps into successes that do nothing. `failure`
 * keeps the status of the writing and preparing, so an early error comes back from each later
 * step. BothOrNeither reads the states of two such files to arm the handlers that cover their pair
 * of renames.
 */
#include "bulletin/bulletin_file.h"

#include <cerrno>

#include "bulletin/bulletin_file_state.h"
#include "bulletin/bulletin_locks.h"
#include "host/acting_identity.h"
#include "host/dos_file.h"
#include "host/dos_path.h"
#include "host/paired_rename.h"

namespace dvbullet {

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
        // Even when the path cannot be resolved, the earlier bulletin is dropped and path() names
        // the new one, so a report shows what was asked for.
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
    HostStatus opened = state_->Open();
    if (!opened) {
        opened = WithReason(opened, ActingRefusal(target.folder->actor, opened.error()));
        // The state stays, marked discarded: hostPath() still answers, and a later Write or
        // Install returns success without doing anything. Only the status returned here tells of
        // the error.
        Discard();
    }
    return opened;
}

HostStatus BulletinFile::Write(std::string_view bytes) {
    if (!state_) return HostFailure(EBADF);
    State& state = *state_;
    if (state.discarded) return {};
    if (!state.finished) {
        // Set before the attempt, so a second Write never adds bytes, even after a failed first
        // one; it just returns the stored status.
        state.finished = true;
        if (!state.inPlace) {
            state.failure = state.replacement.Write(bytes);
            return state.failure;
        }
        // A pipe's reader that takes nothing holds the run up no longer
        // than another run's lock would.
        state.failure = DosWriteDescriptorWithin(state.fd, state.target.hostPath, bytes.data(), bytes.size(),
                                                 kFolderLockLimit);
        if (state.failure.error() == ETIMEDOUT)
            state.failure =
                HostFailure(ETIMEDOUT, "what reads it did not take the bulletin within " +
                                           std::to_string(kFolderLockLimit.count() / 1000) + " seconds");
        // Close puts its own error into `failure` only if the write succeeded, so the first error
        // is the one returned.
        state.Close();
    }
    return state.failure;
}

HostStatus BulletinFile::KeepPrevious() {
    if (!state_ || state_->discarded || state_->inPlace) return {};
    return state_->replacement.KeepPrevious();
}

HostStatus BulletinFile::Prepare() {
    if (!state_) return HostFailure(EBADF);
    State& state = *state_;
    if (state.discarded || state.installed) return {};
    if (!state.finished) return HostFailure(EBADF);
    if (!state.failure || state.inPlace) return state.failure;
    state.failure = state.replacement.Prepare();
    return state.failure;
}

HostStatus BulletinFile::Install() {
    // Runs even if the caller has prepared already. A failed rename below leaves `installed`
    // unset, so Discard can still remove the new file.
    if (HostStatus prepared = Prepare(); !prepared) return prepared;
    State& state = *state_;
    if (state.discarded || state.installed) return {};
    if (!state.inPlace) {
        if (HostStatus renamed = state.replacement.Install(); !renamed) return renamed;
    }
    state.installed = true;
    return {};
}

HostStatus BulletinFile::PutPreviousBack() {
    if (!state_ || !state_->installed || state_->inPlace) return {};
    return state_->replacement.PutPreviousBack();
}

BothOrNeither::BothOrNeither(const BulletinFile& first, const BulletinFile& second) {
    const BulletinFile::State* a = first.state_.get();
    const BulletinFile::State* b = second.state_.get();
    // Leaves `armed_` false, which makes Done and the destructor do nothing.
    if (!a || !b || a->discarded || b->discarded || a->inPlace || b->inPlace) return;
    armed_ = ArmPairedRename({a->target.folder.get(), a->replacement.newName(), a->target.name},
                             a->replacement.keptName(), a->target.exists,
                             {b->target.folder.get(), b->replacement.newName(), b->target.name});
}

BothOrNeither::~BothOrNeither() {
    if (armed_) FinishPairedRename();
}

void BothOrNeither::Done() {
    if (armed_) DisarmPairedRename();
    armed_ = false;
}

void BulletinFile::DropPrevious() {
    if (state_) state_->replacement.DropPrevious();
}

void BulletinFile::Discard() {
    if (!state_ || state_->installed || state_->discarded) return;
    State& state = *state_;
    state.Close();
    state.replacement.Discard();
    state.discarded = true;
}

bool BulletinFile::SharesTargetWith(const BulletinFile& other) const {
    if (!state_ || !other.state_) return false;
    const BulletinTarget& a = state_->target;
    const BulletinTarget& b = other.state_->target;
    if (SameHostPath(a.hostPath, b.hostPath)) return true;
    // Two names of one device or pipe count as shared. Two hard links to one regular file do not,
    // since each rename replaces only its own name. An identity left at its default matches
    // nothing.
    return a.exists && b.exists && a.identity == b.identity && !(a.identity == FileIdentity{}) && !a.regular;
}

const std::string& BulletinFile::hostPath() const {
    static const std::string kNone;
    return state_ ? state_->target.hostPath : kNone;
}

}  // namespace dvbullet
