#pragma once
// DOS file handles on the host, in untranslated (binary) mode. The Dos*
// calls are what the program uses: DOS paths, handles, read-ahead, the
// critical-error prompt and the fault seam. The Host* calls beneath them
// (host_file.h, host_folder.h) are the host's own calls, with nothing of
// DOS in them.
// Paths are DOS paths (dos_path.h). A handle names a regular file (on
// Windows a device too): a folder, a pipe, a socket or, on a POSIX host, a
// device in a file's place cannot be opened, and an open never waits for a
// pipe's other end.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/file_identity.h"
#include "host/host_call.h"
#include "host/host_result.h"

namespace dvbullet {

using DosHandle = int;
constexpr DosHandle kNoHandle = -1;

enum class DosAccess { ReadOnly, ReadWrite };

// Opens an existing file: its handle, or the host's error number. A regular
// file that no one may write (the host's form of DOS's read-only attribute)
// cannot be opened for writing, whoever runs the program.
HostResult<DosHandle> DosOpen(const std::string& dosPath, DosAccess access);

// Creates a new file for reading and writing, readable and writable by
// everyone the umask allows; a file that is there already is never
// touched (EEXIST).
HostResult<DosHandle> DosCreate(const std::string& dosPath);

// Reads up to `count` bytes at the current position; gives the count read
// (0 at the end of the file), or the error.
HostResult<long> DosRead(DosHandle handle, void* buffer, std::size_t count);

// Reads `count` bytes at `offset`: a read that comes up short leaves the
// missing bytes zero. Gives the count actually read, or the error (the
// buffer all zeros) when the read failed. The position afterwards is
// unspecified.
HostResult<long> DosReadAt(DosHandle handle, std::int64_t offset, void* buffer, std::size_t count);

// Reads through `handle` from now on take just the bytes asked for, past
// the read-ahead: for a file of which a few bytes are looked at, once.
void DosReadWithoutReadAhead(DosHandle handle);
// Writes all `count` bytes at the current position; the error when it
// cannot.
HostStatus DosWrite(DosHandle handle, const void* buffer, std::size_t count);
// Moves the position to `offset` (EINVAL for one before the start).
HostStatus DosSeek(DosHandle handle, std::int64_t offset);
// Closes the handle; the error the host reports (on some file systems the
// first news of a failed write).
HostStatus DosClose(DosHandle handle);

// The error of the first read through `handle` that failed, 0 when none
// has: a caller may read a whole pass and look once at its end. Every later
// read through the handle fails with it at once.
int DosReadError(DosHandle handle);

// The host path a handle was opened by.
const std::string& DosHostPath(DosHandle handle);

// True when this run has opened the file `identity` names through a handle:
// the configuration and the game's files.
bool IsFileOpenedThisRun(const FileIdentity& identity);

// Writes all `count` bytes to a descriptor opened outside the handles (a
// bulletin file at `hostPath`), with the handles' critical-error handling
// and fault seam; the error when it cannot.
HostStatus DosWriteDescriptor(int fd, const std::string& hostPath, const void* buffer, std::size_t count);
// The same for a descriptor that does not wait (a pipe or a device written
// in place): where its reader takes nothing, it waits for room through the
// run's clock, at most `limit` for the whole of it, then fails with ETIMEDOUT.
HostStatus DosWriteDescriptorWithin(int fd, const std::string& hostPath, const void* buffer,
                                    std::size_t count, std::chrono::milliseconds limit);

}  // namespace dvbullet
