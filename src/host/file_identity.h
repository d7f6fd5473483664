#pragma once
// Which file a path or a handle names, whatever the way to it: links
// followed, names in any case.
#include <cstdint>
#include <string>

namespace dvbullet {

// The device and the file's number on it: on Windows the volume's serial
// number and the file index.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// False when the host path names nothing (or cannot be looked at).
bool IdentityOfPath(const std::string& hostPath, FileIdentity& identity);
bool IdentityOfDescriptor(int fd, FileIdentity& identity);

// True when `identity` is the program's own executable: the file its
// program path names (links followed) or the one the host runs.
bool IsProgramFile(const FileIdentity& identity, const std::string& programPath);

}  // namespace dvbullet
