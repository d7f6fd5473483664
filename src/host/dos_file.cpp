#include "host/dos_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "host/acting_identity.h"
#include "host/clock.h"
#include "host/dos_walk.h"
#include "host/host_file.h"
#include "host/host_folder.h"

namespace dvbullet {

namespace {

// What the layer keeps of an open handle. Reads go through a read-ahead
// block, as DOS's disk buffers did: a record costs one call here, and a run
// through a game file a handful of system calls instead of one per record.
constexpr std::size_t kReadAheadSize = std::size_t{32} * 1024;
constexpr std::int64_t kPageSize = 4096;  // of the host's file cache
constexpr std::size_t kBatchRead = 1024;  // records by the dozen, as a pass reads them
struct OpenFile {
    std::string hostPath;       // for faults injected into reads and writes
    std::int64_t position = 0;  // where the next read or write goes
    // Room for the read-ahead, made once and never cleared: only the first
    // blockLength bytes, the file's from blockStart on, mean anything.
    std::unique_ptr<unsigned char[]> block;
    std::size_t blockLength = 0;
    std::int64_t blockStart = 0;
    bool readAhead = true;
    int readError = 0;  // the first read that failed
};
// Indexed by the handle, a small number the host gives out lowest first:
// found in a step for every record read, and never moved while open.
std::vector<std::unique_ptr<OpenFile>> openFiles;
std::vector<FileIdentity> filesOpened;  // every file a handle was opened on

OpenFile* Find(DosHandle handle) {
    const auto at = static_cast<std::size_t>(handle);
    return handle >= 0 && at < openFiles.size() ? openFiles[at].get() : nullptr;
}

// One read or write system call, retried as the critical-error handler
// says: a count, or -1 with errno set, which the caller keeps with the
// handle and gives back as its result.
template <typename Syscall>
long TransferCall(DosOperation operation, const std::string& hostPath, Syscall syscall) {
    const HostResult<long> moved =
        DosHostCall(operation, hostPath, [&] { return HostResultOfCall(static_cast<long>(syscall())); });
    if (moved) return *moved;
    errno = moved.error();
    return -1;
}

// Fills the read-ahead block that holds `at`; false, errno set, on a read
// error. For a record read alone a block lies at a multiple of its size, so
// records read in any order (the traders' ships in the order of their rank)
// come from the block read once, as a whole ship or bank file does. A read
// of a batch is a pass going on forward: its block starts at the page the
// batch starts in, and a pass that starts inside a block read before (the
// sectors after the traders) does not read that block again from its start.
// One call fills it: a read of a file that comes up short has met the
// file's end, and no second call is made to hear that. Were one cut short
// for another reason, a later read past what came fills the block again.
bool FillBlock(DosHandle handle, OpenFile& file, std::int64_t at, std::size_t count) {
    if (!file.block) file.block = std::make_unique_for_overwrite<unsigned char[]>(kReadAheadSize);
    const std::int64_t alignment =
        count >= kBatchRead ? kPageSize : static_cast<std::int64_t>(kReadAheadSize);
    const std::int64_t offset = at - at % alignment;
    file.blockLength = 0;
    file.blockStart = offset;
    const long n = TransferCall(DosOperation::Read, file.hostPath,
                                [&] { return HostReadAt(handle, file.block.get(), kReadAheadSize, offset); });
    if (n < 0) return false;
    file.blockLength = static_cast<std::size_t>(n);
    return true;
}

// Reads at the handle's position and moves it on; -1 on an error, whatever
// was read before it. Once a read has failed (the operator answered Fail),
// the handle stays failed: a pass does not ask again for every record.
long ReadFromPosition(DosHandle handle, OpenFile& file, unsigned char* bytes, std::size_t count) {
    if (file.readError != 0) {
        errno = file.readError;
        return -1;
    }
    if (!file.readAhead) {
        const long n = TransferCall(DosOperation::Read, file.hostPath,
                                    [&] { return HostReadAt(handle, bytes, count, file.position); });
        if (n < 0) {
            file.readError = errno;
            return -1;
        }
        file.position += n;
        return n;
    }
    std::size_t done = 0;
    while (done < count) {
        const std::int64_t at = file.position;
        const auto inBlock = [&] {
            return at >= file.blockStart &&
                   at < file.blockStart + static_cast<std::int64_t>(file.blockLength);
        };
        if (!inBlock()) {
            if (!FillBlock(handle, file, at, count)) {
                if (file.readError == 0) file.readError = errno;
                return -1;
            }
            if (!inBlock()) break;  // the file ends before `at`
        }
        auto from = static_cast<std::size_t>(at - file.blockStart);
        std::size_t n = std::min(count - done, file.blockLength - from);
        std::copy_n(file.block.get() + from, n, bytes + done);
        done += n;
        file.position += static_cast<std::int64_t>(n);
    }
    return static_cast<long>(done);
}

// Whether the block read ahead holds all `count` bytes from `offset`, as it
// does for nearly every record: those are copied without the read loop.
bool HoldsWhole(const OpenFile& file, std::int64_t offset, std::size_t count) {
    if (file.readError != 0 || file.blockLength == 0 || offset < file.blockStart) return false;
    const auto from = static_cast<std::uint64_t>(offset - file.blockStart);
    return count <= file.blockLength && from <= file.blockLength - count;
}

// Resolves `dosPath` and opens what it names without waiting on a pipe, as
// one call: a folder on the way that is not ready is a critical error of the
// open. Then makes sure it is a file the handle may use as asked.
HostResult<DosHandle> OpenDos(const std::string& dosPath, DosAccess access, HostCreation creation) {
    HostEntry entry;
    const HostResult<long> fd = DosHostCall(DosOperation::Open, dosPath, [&]() -> HostResult<long> {
        HostResult<HostEntry> resolved = ResolveDosEntry(dosPath);
        if (!resolved) return resolved.status();
        entry = std::move(*resolved);
        return HostOpenIn(*entry.folder, entry.name, access, creation);
    });
    if (!fd)
        return entry.folder ? WithReason(fd.status(), ActingRefusal(entry.folder->actor, fd.error()))
                            : fd.status();
    const auto handle = static_cast<DosHandle>(*fd);
    FileIdentity identity;
    std::string why;
    if (const HostStatus refusal = HostRefusal(handle, access, identity, why); !refusal) {
        (void)HostClose(handle);
        return WithReason(refusal, why);
    }
    auto file = std::make_unique<OpenFile>();
    file->hostPath = entry.hostPath();
    const auto at = static_cast<std::size_t>(handle);
    if (at >= openFiles.size()) openFiles.resize(at + 1);
    openFiles[at] = std::move(file);
    if (!(identity == FileIdentity{})) filesOpened.push_back(identity);  // a device on Windows has none
    return handle;
}

}  // namespace

HostResult<DosHandle> DosOpen(const std::string& dosPath, DosAccess access) {
    return OpenDos(dosPath, access, HostCreation::Existing);
}

HostResult<DosHandle> DosCreate(const std::string& dosPath) {
    return OpenDos(dosPath, DosAccess::ReadWrite, HostCreation::New);
}

HostResult<long> DosRead(DosHandle handle, void* buffer, std::size_t count) {
    OpenFile* file = Find(handle);
    if (!file) return HostFailure(EBADF);
    const long n = ReadFromPosition(handle, *file, static_cast<unsigned char*>(buffer), count);
    if (n < 0) return HostFailureFromErrno();
    return n;
}

HostResult<long> DosReadAt(DosHandle handle, std::int64_t offset, void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    OpenFile* file = Find(handle);
    if (file && HoldsWhole(*file, offset, count)) {
        std::memcpy(bytes, file->block.get() + (offset - file->blockStart), count);
        file->position = offset + static_cast<std::int64_t>(count);
        return static_cast<long>(count);
    }
    long n = -1;
    int error = EBADF;
    if (file && offset >= 0) {
        file->position = offset;
        n = ReadFromPosition(handle, *file, bytes, count);
        error = errno;
    }
    // Zeros where the read came up short, or everywhere when it failed.
    std::fill(bytes + (n > 0 ? n : 0), bytes + count, 0);
    if (n < 0) return HostFailure(error);
    return n;
}

namespace {

// Writes all `count` bytes, `writeFrom(done)` writing what is left after the
// first `done`; -1 with errno set on a failure.
template <typename WriteFrom>
long WriteAll(const std::string& hostPath, std::size_t count, WriteFrom writeFrom) {
    std::size_t done = 0;
    while (done < count) {
        long n = TransferCall(DosOperation::Write, hostPath, [&] { return writeFrom(done); });
        if (n < 0) return -1;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

}  // namespace

void DosReadWithoutReadAhead(DosHandle handle) {
    if (OpenFile* file = Find(handle)) {
        file->readAhead = false;
        file->blockLength = 0;
    }
}

HostStatus DosWrite(DosHandle handle, const void* buffer, std::size_t count) {
    OpenFile* file = Find(handle);
    if (!file) return HostFailure(EBADF);
    file->blockLength = 0;  // what was read ahead may be stale now
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    long written = WriteAll(file->hostPath, count, [&](std::size_t done) {
        return HostWriteAt(handle, bytes + done, count - done,
                           file->position + static_cast<std::int64_t>(done));
    });
    if (written < 0) return HostFailureFromErrno();
    file->position += written;
    return {};
}

HostStatus DosWriteDescriptor(int fd, const std::string& hostPath, const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    const long written = WriteAll(
        hostPath, count, [&](std::size_t done) { return HostWrite(fd, bytes + done, count - done); });
    return written < 0 ? HostFailureFromErrno() : HostStatus();
}

HostStatus DosWriteDescriptorWithin(int fd, const std::string& hostPath, const void* buffer,
                                    std::size_t count, std::chrono::milliseconds limit) {
    constexpr std::chrono::milliseconds kRoomPause{10};
    Clock& clock = CurrentClock();
    const Clock::TimePoint deadline = clock.Now() + limit;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    const long written = WriteAll(hostPath, count, [&](std::size_t done) {
        for (;;) {
            const long n = HostWrite(fd, bytes + done, count - done);
            if (n >= 0 || errno != EAGAIN) return n;
            if (clock.Now() >= deadline) {
                errno = ETIMEDOUT;
                return -1L;
            }
            clock.Pause(kRoomPause);
        }
    });
    return written < 0 ? HostFailureFromErrno() : HostStatus();
}

HostStatus DosSeek(DosHandle handle, std::int64_t offset) {
    OpenFile* file = Find(handle);
    if (!file) return HostFailure(EBADF);
    if (offset < 0) return HostFailure(EINVAL);
    file->position = offset;
    return {};
}

HostStatus DosClose(DosHandle handle) {
    if (handle < 0 || !Find(handle)) return HostFailure(EBADF);
    openFiles[static_cast<std::size_t>(handle)].reset();
    return HostClose(handle);
}

const std::string& DosHostPath(DosHandle handle) {
    static const std::string kNone;
    const OpenFile* file = Find(handle);
    return file ? file->hostPath : kNone;
}

int DosReadError(DosHandle handle) {
    const OpenFile* file = Find(handle);
    return file ? file->readError : 0;
}

bool IsFileOpenedThisRun(const FileIdentity& identity) {
    return std::find(filesOpened.begin(), filesOpened.end(), identity) != filesOpened.end();
}

}  // namespace dvbullet
