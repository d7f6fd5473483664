#include "host/file_identity.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "host/own_executable.h"

namespace dvbullet {

namespace {

FileIdentity IdentityOf(const struct stat& st) { return FileIdentity{st.st_dev, st.st_ino}; }

}  // namespace

bool IdentityOfPath(const std::string& hostPath, FileIdentity& identity) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) return false;
    identity = IdentityOf(st);
    return true;
}

bool IdentityOfDescriptor(int fd, FileIdentity& identity) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    identity = IdentityOf(st);
    return true;
}

namespace {

// The program's files, by the program path and by the names the host has
// for its executable (own_executable.h). They stay the same for the run, so
// they are looked up once for each program path.
const std::vector<FileIdentity>& ProgramIdentities(const std::string& programPath) {
    static std::string lookedUpFor;
    static std::vector<FileIdentity> identities;
    static bool lookedUp = false;
    if (lookedUp && lookedUpFor == programPath) return identities;
    identities.clear();
    std::vector<std::string> paths = OwnExecutableNames();
    paths.insert(paths.begin(), programPath);
    FileIdentity program;
    for (const std::string& path : paths) {
        if (!path.empty() && IdentityOfPath(path, program)) identities.push_back(program);
    }
    lookedUpFor = programPath;
    lookedUp = true;
    return identities;
}

}  // namespace

bool IsProgramFile(const FileIdentity& identity, const std::string& programPath) {
    const std::vector<FileIdentity>& program = ProgramIdentities(programPath);
    return std::find(program.begin(), program.end(), identity) != program.end();
}

}  // namespace dvbullet
