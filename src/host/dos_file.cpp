#include "host/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <vector>

namespace {

CriticalErrorHandler criticalHandler = nullptr;
DosFaultInjector faultInjector = nullptr;
// What the layer keeps of an open handle. Reads go through a read-ahead
// block, as DOS's disk buffers did: a record costs one call here, and a run
// through a game file a handful of system calls instead of one per record.
constexpr std::size_t kReadAheadSize = std::size_t{32} * 1024;
struct OpenFile {
    std::string hostPath;              // for faults injected into reads and writes
    std::int64_t position = 0;         // where the next read or write goes
    std::vector<unsigned char> block;  // bytes of the file from blockStart on
    std::int64_t blockStart = 0;
};
std::map<DosHandle, OpenFile> openFiles;

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// The first entry of `directory` (in byte order) that equals `name` but for
// ASCII case; `name` itself when there is none.
std::string MatchEntry(const std::string& directory, const std::string& name) {
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return name;
    std::vector<std::string> matches;
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (SameIgnoringCase(candidate, name)) matches.push_back(candidate);
    }
    closedir(dir);
    if (matches.empty()) return name;
    return *std::min_element(matches.begin(), matches.end());
}

std::string Join(const std::string& prefix, const std::string& component) {
    if (prefix.empty()) return component;
    if (prefix.back() == '/') return prefix + component;
    return prefix + "/" + component;
}

// Runs a host call again while the critical-error handler says Retry.
// `call` gives the result, negative on failure with errno set.
template <typename Call>
long WithCriticalErrors(DosOperation operation, const std::string& hostPath, Call call) {
    for (;;) {
        int injected = faultInjector ? faultInjector(operation, hostPath) : 0;
        long result;
        if (injected != 0) {
            errno = injected;
            result = -1;
        } else {
            result = call();
        }
        if (result >= 0) return result;
        int error = errno;
        if (!RetryAfterCriticalError(operation, error)) {
            errno = error;
            return result;
        }
    }
}

OpenFile* Find(DosHandle handle) {
    auto found = openFiles.find(handle);
    return found == openFiles.end() ? nullptr : &found->second;
}

// One read or write system call, retried as the critical-error handler says.
template <typename Syscall>
long TransferCall(DosOperation operation, const std::string& hostPath, Syscall syscall) {
    return WithCriticalErrors(operation, hostPath, [&] {
        ssize_t result;
        do {
            result = syscall();
        } while (result < 0 && errno == EINTR);
        return static_cast<long>(result);
    });
}

// Fills the read-ahead block from `offset`; false on a read error.
bool FillBlock(DosHandle handle, OpenFile& file, std::int64_t offset) {
    file.block.resize(kReadAheadSize);
    file.blockStart = offset;
    std::size_t got = 0;
    while (got < kReadAheadSize) {
        long n = TransferCall(DosOperation::Read, file.hostPath, [&] {
            return pread(handle, file.block.data() + got, kReadAheadSize - got,
                         static_cast<off_t>(offset + got));
        });
        if (n < 0) {
            file.block.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    file.block.resize(got);
    return true;
}

// Reads at the handle's position and moves it on; -1 on an error before any
// byte was read.
long ReadFromPosition(DosHandle handle, OpenFile& file, unsigned char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        std::int64_t at = file.position;
        bool inBlock =
            at >= file.blockStart && at < file.blockStart + static_cast<std::int64_t>(file.block.size());
        if (!inBlock) {
            if (!FillBlock(handle, file, at)) return done > 0 ? static_cast<long>(done) : -1;
            if (file.block.empty()) break;  // end of the file
        }
        auto from = static_cast<std::size_t>(at - file.blockStart);
        std::size_t n = std::min(count - done, file.block.size() - from);
        std::copy_n(file.block.data() + from, n, bytes + done);
        done += n;
        file.position += static_cast<std::int64_t>(n);
    }
    return static_cast<long>(done);
}

DosHandle OpenWith(DosOperation operation, const std::string& dosPath, int flags, int& error) {
    std::string hostPath = ResolveDosPath(dosPath);
    long fd = WithCriticalErrors(operation, hostPath, [&] {
        int result;
        do {
            result = open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
        } while (result < 0 && errno == EINTR);
        return static_cast<long>(result);
    });
    if (fd < 0) {
        error = errno;
        return kNoHandle;
    }
    OpenFile file;
    file.hostPath = hostPath;
    openFiles[static_cast<DosHandle>(fd)] = std::move(file);
    return static_cast<DosHandle>(fd);
}

}  // namespace

std::string ResolveDosPath(const std::string& dosPath) {
    std::string path = dosPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        path.erase(0, 2);

    std::string resolved = (!path.empty() && path[0] == '/') ? "/" : "";
    std::size_t start = resolved.size();
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string component = path.substr(start, end - start);
        if (!component.empty()) {
            std::string exact = Join(resolved, component);
            if (component == "." || component == ".." || Exists(exact)) resolved = exact;
            else resolved = Join(resolved, MatchEntry(resolved, component));
        }
        if (end == path.size()) break;
        start = end + 1;
    }
    // A trailing separator names a directory; keep it so the host agrees.
    if (!path.empty() && path.back() == '/' && !resolved.empty() && resolved.back() != '/') resolved += '/';
    return resolved;
}

DosHandle DosOpen(const std::string& dosPath, int& error) {
    return OpenWith(DosOperation::Open, dosPath, O_RDWR, error);
}

DosHandle DosCreate(const std::string& dosPath, int& error) {
    return OpenWith(DosOperation::Create, dosPath, O_RDWR | O_CREAT | O_TRUNC, error);
}

long DosRead(DosHandle handle, void* buffer, std::size_t count) {
    OpenFile* file = Find(handle);
    if (!file) return -1;
    return ReadFromPosition(handle, *file, static_cast<unsigned char*>(buffer), count);
}

long DosReadAt(DosHandle handle, std::int64_t offset, void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::fill(bytes, bytes + count, 0);
    if (!DosSeek(handle, offset)) return 0;
    long n = ReadFromPosition(handle, *Find(handle), bytes, count);
    if (n < 0) {
        std::fill(bytes, bytes + count, 0);
        return 0;
    }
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

long DosWrite(DosHandle handle, const void* buffer, std::size_t count) {
    OpenFile* file = Find(handle);
    if (!file) return -1;
    file->block.clear();  // what was read ahead may be stale now
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    long written = WriteAll(file->hostPath, count, [&](std::size_t done) {
        return pwrite(handle, bytes + done, count - done, static_cast<off_t>(file->position + done));
    });
    if (written > 0) file->position += written;
    return written;
}

long DosWriteDescriptor(int fd, const std::string& hostPath, const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    return WriteAll(hostPath, count, [&](std::size_t done) { return write(fd, bytes + done, count - done); });
}

bool DosSeek(DosHandle handle, std::int64_t offset) {
    OpenFile* file = Find(handle);
    if (!file || offset < 0) return false;
    file->position = offset;
    return true;
}

void DosClose(DosHandle handle) {
    if (handle < 0) return;
    openFiles.erase(handle);
    close(handle);
}

bool IsCriticalError(int error) {
    return error == EIO || error == ENXIO || error == ENOMEDIUM || error == EROFS;
}

bool RetryAfterCriticalError(DosOperation operation, int error) {
    return IsCriticalError(error) && criticalHandler &&
           criticalHandler(operation, error) == CriticalChoice::Retry;
}

void SetCriticalErrorHandler(CriticalErrorHandler handler) { criticalHandler = handler; }
void SetDosFaultInjector(DosFaultInjector injector) { faultInjector = injector; }

std::string ProgramPathFromArgv0(const char* argv0) {
    std::string given = argv0 ? argv0 : "";
    if (given.find('/') != std::string::npos) {
        std::error_code ignored;
        return std::filesystem::absolute(given, ignored).lexically_normal().string();
    }
    std::error_code failed;
    std::string own = std::filesystem::read_symlink("/proc/self/exe", failed).string();
    return failed ? given : own;
}
