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
std::map<DosHandle, std::string> openPaths;  // for faults injected into reads and writes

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
        if (!IsCriticalError(error) || !criticalHandler) return result;
        if (criticalHandler(operation, error) != CriticalChoice::Retry) {
            errno = error;
            return result;
        }
    }
}

std::string PathOf(DosHandle handle) {
    auto found = openPaths.find(handle);
    return found == openPaths.end() ? std::string() : found->second;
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
    openPaths[static_cast<DosHandle>(fd)] = hostPath;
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
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        long n = WithCriticalErrors(DosOperation::Read, PathOf(handle), [&] {
            ssize_t result;
            do {
                result = read(handle, bytes + done, count - done);
            } while (result < 0 && errno == EINTR);
            return static_cast<long>(result);
        });
        if (n < 0) return done > 0 ? static_cast<long>(done) : -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

long DosReadAt(DosHandle handle, std::int64_t offset, void* buffer, std::size_t count) {
    // The seek and the read of one record in one call; no caller relies on
    // the file position afterwards.
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::fill(bytes, bytes + count, 0);
    if (handle < 0 || offset < 0) return 0;
    std::size_t done = 0;
    while (done < count) {
        long n = WithCriticalErrors(DosOperation::Read, PathOf(handle), [&] {
            ssize_t result;
            do {
                result = pread(handle, bytes + done, count - done, static_cast<off_t>(offset + done));
            } while (result < 0 && errno == EINTR);
            return static_cast<long>(result);
        });
        if (n < 0) {
            std::fill(bytes, bytes + count, 0);
            return 0;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

long DosWrite(DosHandle handle, const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        long n = WithCriticalErrors(DosOperation::Write, PathOf(handle), [&] {
            ssize_t result;
            do {
                result = write(handle, bytes + done, count - done);
            } while (result < 0 && errno == EINTR);
            return static_cast<long>(result);
        });
        if (n < 0) return -1;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

bool DosSeek(DosHandle handle, std::int64_t offset) {
    return handle >= 0 && lseek(handle, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

void DosClose(DosHandle handle) {
    if (handle < 0) return;
    openPaths.erase(handle);
    close(handle);
}

bool IsCriticalError(int error) {
    return error == EIO || error == ENXIO || error == ENOMEDIUM || error == EROFS;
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
