#include "3_bulletin/bulletin_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "3_bulletin/unfinished_names.h"
#include "6_host/dos_file.h"
#include "6_host/termination.h"

namespace {

constexpr int kNameAttempts = 100;  // fresh names tried before giving up

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

long HostCall(DosOperation operation, const std::string& path, const std::function<int()>& call) {
    return DosHostCall(operation, path, [&] { return static_cast<long>(call()); });
}

// A folder marked append-only or immutable keeps its bulletin: the new one
// could be written but never take the old one's place.
int RefusalOfFolder(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;  // the create below tells what is wrong, if anything
    int flags = 0;
    const bool known = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    close(fd);
    return known && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0 ? EPERM : 0;
}

// Gives a file of this run a fresh unfinished name by `make` (which creates
// the name or fails with errno); the name is remembered for removal first,
// so no signal can leave it behind.
bool MakeUnfinishedName(const BulletinTarget& target, const std::function<long(const std::string&)>& make,
                        std::string& name, int& error) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = NewUnfinishedName(target);
        if (!RememberUnfinished(candidate)) {
            error = ENAMETOOLONG;
            return false;
        }
        if (make(candidate) >= 0) {
            name = std::move(candidate);
            return true;
        }
        const int failure = errno;
        ForgetUnfinished(candidate);
        if (failure != EEXIST) {
            error = failure;
            return false;
        }
    }
    error = EEXIST;
    return false;
}

}  // namespace

struct BulletinFile::State {
    BulletinTarget target;
    int fd = -1;
    bool inPlace = false;   // a device or a pipe, written directly
    bool unnamed = false;   // the new file has no name yet
    std::string namedPath;  // the new file's name beside the target, once it has one
    std::string keptPath;   // the previous bulletin's second name, while it is kept
    int error = 0;          // the first failure of a write or close
    bool finished = false;
    bool installed = false;
    bool discarded = false;

    const std::string& WritePath() const { return namedPath.empty() ? target.hostPath : namedPath; }

    // A device or a pipe: never renamed over. A pipe without a reader fails
    // at once (ENXIO) instead of waiting for one.
    bool OpenInPlace(int& failure) {
        const std::string& path = target.hostPath;
        fd = static_cast<int>(HostCall(
            DosOperation::Open, path, [&] { return open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); }));
        if (fd < 0 || fcntl(fd, F_SETFL, O_WRONLY) != 0) {
            failure = errno;
            return false;
        }
        inPlace = true;
        return true;
    }

    bool OpenNew(int& failure) {
        const std::string& dir = target.directory;
        fd = static_cast<int>(HostCall(DosOperation::Create, dir, [&] {
            return open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        }));
        if (fd >= 0) {
            unnamed = true;
            return true;
        }
        // A file system (or a kernel) without unnamed files: a hidden named one.
        if (errno != EOPNOTSUPP && errno != EISDIR) {
            failure = errno;
            return false;
        }
        return MakeUnfinishedName(
            target,
            [&](const std::string& name) {
                fd = static_cast<int>(HostCall(DosOperation::Create, name, [&] {
                    return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                }));
                return static_cast<long>(fd);
            },
            namedPath, failure);
    }

    // The target's permissions (and, for root, its owner), or the usual ones
    // for a file that did not exist.
    bool TakePermissions(int& failure) const {
        const mode_t mode = target.exists ? target.mode : (0666 & ~CurrentUmask());
        if (target.exists && geteuid() == 0 && fchown(fd, target.owner, target.group) != 0) {
            // Keeping the owner is a courtesy; the permission bits below matter.
        }
        if (fchmod(fd, mode) == 0) return true;
        failure = errno;
        return false;
    }

    bool Open(int& failure) {
        if (target.exists && !target.regular) return OpenInPlace(failure);
        // A bulletin marked read-only stays as it is, whoever runs the
        // program: replacing it by a rename would get round its permissions.
        if (IsReadOnlyTarget(target)) {
            failure = EACCES;
            return false;
        }
        if (target.exists && faccessat(AT_FDCWD, target.hostPath.c_str(), W_OK, AT_EACCESS) != 0) {
            failure = errno;
            return false;
        }
        if ((failure = RefusalOfFolder(target.directory)) != 0) return false;
        return OpenNew(failure) && TakePermissions(failure);
    }

    // Links the unnamed file under a hidden name, so it can be renamed into place.
    bool GiveName(int& failure) {
        const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
        return MakeUnfinishedName(
            target,
            [&](const std::string& name) {
                return HostCall(DosOperation::Rename, name, [&] {
                    int result =
                        linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
                    if (result != 0 && errno == ENOENT)
                        result = linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
                    return result;
                });
            },
            namedPath, failure);
    }

    void Close() {
        if (fd >= 0 && close(fd) != 0 && error == 0) error = errno;
        fd = -1;
    }

    void Remove(std::string& path) {
        if (path.empty()) return;
        unlink(path.c_str());
        ForgetUnfinished(path);
        path.clear();
    }
};

BulletinFile::BulletinFile() = default;
BulletinFile::~BulletinFile() { Discard(); }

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
    if (!state.target.exists || !state.keptPath.empty()) return true;
    const std::string& target = state.target.hostPath;
    return MakeUnfinishedName(
        state.target,
        [&](const std::string& name) {
            return HostCall(DosOperation::Rename, name, [&] { return link(target.c_str(), name.c_str()); });
        },
        state.keptPath, error);
}

bool BulletinFile::Install(int& error) {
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
    if (!state.inPlace) {
        const std::string& from = state.namedPath;
        const std::string& to = state.target.hostPath;
        if (HostCall(DosOperation::Rename, to, [&] { return rename(from.c_str(), to.c_str()); }) < 0) {
            error = errno;
            return false;
        }
        ForgetUnfinished(state.namedPath);
        state.namedPath.clear();
    }
    state.installed = true;
    return true;
}

void BulletinFile::PutPreviousBack() {
    if (!state_ || !state_->installed || state_->inPlace) return;
    State& state = *state_;
    const std::string& target = state.target.hostPath;
    if (!state.keptPath.empty()) {
        if (rename(state.keptPath.c_str(), target.c_str()) == 0) {
            ForgetUnfinished(state.keptPath);
            state.keptPath.clear();
        }
    } else if (!state.target.exists) {
        unlink(target.c_str());
    }
}

void BulletinFile::DropPrevious() {
    if (state_) state_->Remove(state_->keptPath);
}

void BulletinFile::Discard() {
    if (!state_ || state_->installed || state_->discarded) return;
    State& state = *state_;
    if (state.fd >= 0) close(state.fd);
    state.fd = -1;
    state.Remove(state.namedPath);
    state.Remove(state.keptPath);
    state.discarded = true;
}

bool BulletinFile::SharesTargetWith(const BulletinFile& other) const {
    if (!state_ || !other.state_) return false;
    const BulletinTarget& a = state_->target;
    const BulletinTarget& b = other.state_->target;
    if (a.hostPath == b.hostPath) return true;
    return a.exists && b.exists && a.identity == b.identity && !a.regular;
}

const std::string& BulletinFile::hostPath() const {
    static const std::string kNone;
    return state_ ? state_->target.hostPath : kNone;
}
