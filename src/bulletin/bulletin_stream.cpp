#include "bulletin/bulletin_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "bulletin/bulletin_target.h"
#include "bulletin/section_format.h"
#include "bulletin/unfinished_files.h"
#include "host/dos_file.h"

BulletinStream asciiBulletin;
BulletinStream ansiBulletin;

namespace {

// Written out in pieces of this size, so a bulletin of any length costs
// little memory.
constexpr std::size_t kFlushSize = std::size_t{16} * 1024;

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A DOS text stream stores every line end as CR LF.
void AppendStored(std::string& out, std::string_view text, BulletinStream::Mode mode) {
    if (mode == BulletinStream::Mode::Binary) {
        out.append(text);
        return;
    }
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
        out.append(text.substr(start, nl - start));
        out.append("\r\n");
        start = nl + 1;
    }
    out.append(text.substr(start));
}

}  // namespace

struct BulletinStream::State {
    BulletinTarget target;
    std::string newPath;  // empty when the target is written in place
    int fd = -1;
    std::string pending;
    int error = 0;  // the first failure of a write or close
    bool finished = false;
    bool installed = false;
    bool discarded = false;

    void FlushPending() {
        const std::string& path = newPath.empty() ? target.hostPath : newPath;
        if (error == 0 && DosWriteDescriptor(fd, path, pending.data(), pending.size()) < 0) error = errno;
        pending.clear();
    }

    // Opens the new file beside the target, with the target's permissions (or
    // the usual ones for a file that did not exist), or the target itself when
    // it is a device or a pipe, which must not be renamed over.
    bool Open(int& error) {
        if (target.exists && !target.regular) {
            // A pipe whose reader has gone must fail the write, not end the run.
            std::signal(SIGPIPE, SIG_IGN);
            do {
                fd = open(target.hostPath.c_str(), O_WRONLY | O_CLOEXEC);
            } while (fd < 0 && (errno == EINTR || RetryAfterCriticalError(DosOperation::Open, errno)));
            if (fd < 0) error = errno;
            return fd >= 0;
        }
        // A bulletin the operator cannot write (marked read-only) stays as it
        // is: replacing it by a rename would get round its permissions.
        if (target.exists && faccessat(AT_FDCWD, target.hostPath.c_str(), W_OK, AT_EACCESS) != 0) {
            error = errno;
            return false;
        }
        std::string pattern = target.directory + "/." + target.name + ".XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        do {
            std::copy(pattern.begin(), pattern.end(), name.begin());  // a failed try may have changed it
            fd = mkostemp(name.data(), O_CLOEXEC);
        } while (fd < 0 && (errno == EINTR || RetryAfterCriticalError(DosOperation::Create, errno)));
        if (fd < 0) {
            error = errno;
            return false;
        }
        newPath = name.data();
        RememberUnfinished(newPath);
        mode_t mode = target.exists ? target.mode : (0666 & ~CurrentUmask());
        if (target.exists && geteuid() == 0 && fchown(fd, target.owner, target.group) != 0) {
            // Keeping the owner is a courtesy; the permission bits below matter.
        }
        if (fchmod(fd, mode) != 0) {
            error = errno;
            return false;
        }
        return true;
    }
};

BulletinStream::~BulletinStream() {
    Discard();
    delete state_;
}

bool BulletinStream::Create(const std::string& dosPath, Mode mode, int& error) {
    Discard();
    delete state_;
    state_ = nullptr;
    inMemory_ = false;
    memory_.clear();
    mode_ = mode;
    dosPath_ = dosPath;
    auto* state = new State;
    state_ = state;
    if (!ResolveBulletinTarget(dosPath, state->target, error) || !state->Open(error)) {
        Discard();
        return false;
    }
    state->pending.reserve(kFlushSize + 256);
    return true;
}

void BulletinStream::OpenInMemory(Mode mode) {
    Discard();
    delete state_;
    state_ = nullptr;
    mode_ = mode;
    dosPath_.clear();
    memory_.clear();
    inMemory_ = true;
}

void BulletinStream::Write(std::string_view text) {
    if (inMemory_) {
        AppendStored(memory_, text, mode_);
        return;
    }
    if (!state_ || state_->discarded || state_->finished) return;
    AppendStored(state_->pending, text, mode_);
    if (state_->pending.size() >= kFlushSize) state_->FlushPending();
}

void BulletinStream::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatTextList(format, args);
    va_end(args);
    Write(text);
}

bool BulletinStream::Finish(int& error) {
    if (inMemory_) return true;
    if (!state_) {
        error = EBADF;
        return false;
    }
    State& state = *state_;
    if (state.discarded) return true;
    if (!state.finished) {
        state.FlushPending();
        if (close(state.fd) != 0 && state.error == 0) state.error = errno;
        state.fd = -1;
        state.finished = true;
    }
    if (state.error != 0) {
        error = state.error;
        return false;
    }
    return true;
}

bool BulletinStream::Install(int& error) {
    if (inMemory_) return true;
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
    if (!state.newPath.empty()) {
        if (rename(state.newPath.c_str(), state.target.hostPath.c_str()) != 0) {
            error = errno;
            return false;
        }
        ForgetUnfinished(state.newPath);
    }
    state.installed = true;
    return true;
}

void BulletinStream::Discard() {
    if (!state_ || state_->installed || state_->discarded) return;
    State& state = *state_;
    if (state.fd >= 0) close(state.fd);
    state.fd = -1;
    if (!state.newPath.empty()) {
        unlink(state.newPath.c_str());
        ForgetUnfinished(state.newPath);
    }
    state.pending.clear();
    state.pending.shrink_to_fit();
    state.discarded = true;
}

bool BulletinStream::SharesTargetWith(const BulletinStream& other) const {
    if (!state_ || !other.state_ || inMemory_ || other.inMemory_) return false;
    const BulletinTarget& a = state_->target;
    const BulletinTarget& b = other.state_->target;
    if (a.hostPath == b.hostPath) return true;
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode && !a.regular;
}
