#pragma once
// DOS file access on a POSIX host. Paths keep DOS's form (backslashes, a
// drive letter, names in any case); handles are opened for reading and
// writing in untranslated mode, as the game and configuration files are.
#include <cstddef>
#include <cstdint>
#include <string>

using DosHandle = int;
constexpr DosHandle kNoHandle = -1;

// Turns a DOS path into the host path that names the same file: backslashes
// and slashes separate directories, a leading "C:" is dropped, and a
// component that does not exist as written takes the first entry of its
// directory that matches it without regard to ASCII case (an exact match
// wins). For a file about to be created, a last component without a match
// keeps the name as written.
std::string ResolveDosPath(const std::string& dosPath);

// Opens an existing file for reading and writing. On failure gives kNoHandle
// and sets `error` to the host's error number (never changed on success).
DosHandle DosOpen(const std::string& dosPath, int& error);

// Creates (or truncates) a file for reading and writing, readable and
// writable by everyone the umask allows.
DosHandle DosCreate(const std::string& dosPath, int& error);

// Reads up to `count` bytes at the current position; gives the count read
// (0 at the end of the file) or -1 on an error.
long DosRead(DosHandle handle, void* buffer, std::size_t count);

// Reads exactly `count` bytes at `offset`: a read that comes up short leaves
// the missing bytes zero. Gives the count actually read; the file position
// afterwards is unspecified.
long DosReadAt(DosHandle handle, std::int64_t offset, void* buffer, std::size_t count);

long DosWrite(DosHandle handle, const void* buffer, std::size_t count);
bool DosSeek(DosHandle handle, std::int64_t offset);
void DosClose(DosHandle handle);

// What DOS would have called a critical error: a device or share not ready,
// a write-protected medium.
bool IsCriticalError(int error);

enum class CriticalChoice { Retry, Fail, Abort };
enum class DosOperation { Open, Create, Read, Write };

// Asked when a call meets a critical error; the screen layer installs the
// prompt. Without a handler every critical error fails the call.
using CriticalErrorHandler = CriticalChoice (*)(DosOperation operation, int error);
void SetCriticalErrorHandler(CriticalErrorHandler handler);

// For calls made outside this layer (the bulletin files): true when a
// critical error was met and the operator asked to retry the call.
bool RetryAfterCriticalError(DosOperation operation, int error);

// Writes all `count` bytes to a descriptor opened outside this layer (a
// bulletin file at `hostPath`), with DosWrite's critical-error handling and
// fault seam. Gives `count`, or -1 with errno set.
long DosWriteDescriptor(int fd, const std::string& hostPath, const void* buffer, std::size_t count);

// Test seam: a hook that can make any call fail with an error of its choice
// before it reaches the host (return 0 to let the call through).
using DosFaultInjector = int (*)(DosOperation operation, const std::string& hostPath);
void SetDosFaultInjector(DosFaultInjector injector);

// The program's own path as DOS reports it: the full path by which it was
// started. A path with a slash is made absolute against the current
// directory without resolving symbolic links; a bare name (found through
// PATH) becomes the executable's own path.
std::string ProgramPathFromArgv0(const char* argv0);
