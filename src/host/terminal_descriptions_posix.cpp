#include "host/terminal_descriptions.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "host/acting_identity.h"

namespace dvbullet {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit

bool OthersMayWrite(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// A folder whose entries no one but root may rename or remove: root's, and
// writable by no one else, or sticky (where each entry stays its owner's).
// Only in the first kind may no one else add a name.
bool OnlyRootChangesRootsEntries(const struct stat& folder) {
    return folder.st_uid == 0 && (!OthersMayWrite(folder) || (folder.st_mode & S_ISVTX) != 0);
}

std::deque<std::string> NamesOf(const std::string& path) {
    std::deque<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// One absolute path walked from the root folder, one name at a time, links
// read rather than followed.
class RootOnlyWalk {
public:
    ~RootOnlyWalk() {
        if (folder_ >= 0) close(folder_);
    }
    bool Run(const std::string& path);

private:
    enum class Step { On, Done, Refused };
    Step Next(const std::string& name);
    Step Read(const std::string& name);
    bool Go(int fd) {
        if (folder_ >= 0) close(folder_);
        folder_ = fd;
        return fd >= 0;
    }

    int folder_ = -1;
    int hops_ = 0;
    std::deque<std::string> names_;
};

// Looks at `name` in the folder reached, which must be root's alone.
RootOnlyWalk::Step RootOnlyWalk::Next(const std::string& name) {
    struct stat here, entry;
    if (fstat(folder_, &here) != 0 || !OnlyRootChangesRootsEntries(here)) return Step::Refused;
    if (fstatat(folder_, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        // Missing: nothing else can take its place where no one else may add a name.
        const bool closed = (errno == ENOENT || errno == ENOTDIR) && !OthersMayWrite(here);
        return closed ? Step::Done : Step::Refused;
    }
    if (entry.st_uid != 0) return Step::Refused;
    if (S_ISLNK(entry.st_mode)) return Read(name);
    if (S_ISDIR(entry.st_mode))
        return Go(static_cast<int>(
                   openat(folder_, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)))
                   ? Step::On
                   : Step::Refused;
    // A file ends the way: nothing lies under it.
    return OthersMayWrite(entry) ? Step::Refused : Step::Done;
}

RootOnlyWalk::Step RootOnlyWalk::Read(const std::string& name) {
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t n = readlinkat(folder_, name.c_str(), target.data(), target.size());
    if (n <= 0 || ++hops_ > kMaxLinkHops) return Step::Refused;
    const std::string text(target.data(), static_cast<std::size_t>(n));
    const std::deque<std::string> more = NamesOf(text);
    names_.insert(names_.begin(), more.begin(), more.end());
    if (!text.starts_with('/')) return Step::On;
    return Go(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)) ? Step::On : Step::Refused;
}

// True when only root could change where `path` leads and what is there.
bool RootOnlyWalk::Run(const std::string& path) {
    if (!path.starts_with('/')) return false;  // from a working folder that may be anyone's
    names_ = NamesOf(path);
    if (!Go(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC))) return false;
    while (!names_.empty()) {
        const std::string name = names_.front();
        names_.pop_front();
        const Step step = Next(name);
        if (step != Step::On) return step == Step::Done;
    }
    struct stat last;
    return fstat(folder_, &last) == 0 && last.st_uid == 0 && !OthersMayWrite(last);
}

bool OnlyRootControls(const std::string& path) { return RootOnlyWalk().Run(path); }

// True when only root controls the description of `type` under `folder`,
// in either of the terminal library's layouts (a folder named for the first
// letter, or for its code in hexadecimal).
bool HoldsOnlyRootsDescription(const std::string& folder, const std::string& type) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(type[0]));
    return OnlyRootControls(folder + "/" + type[0] + "/" + type) &&
           OnlyRootControls(folder + "/" + hex + "/" + type);
}

// TERMINFO_DIRS less the folders that are not root's alone; an empty entry
// (the system's own folders) stays.
std::string RootsOwnFolders(const std::string& list, const std::string& type) {
    std::string kept;
    bool first = true;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::string folder = list.substr(start, end - start);
        if (folder.empty() || HoldsOnlyRootsDescription(folder, type)) {
            if (!first) kept += ':';
            kept += folder;
            first = false;
        }
        start = end + 1;
    }
    return kept;
}

}  // namespace

void KeepRootsOwnTerminalDescriptions(const std::string& type) {
    if (!ActsForOwners() || type.empty() || type.find('/') != std::string::npos) return;
    if (const char* folder = std::getenv("TERMINFO"); folder && !HoldsOnlyRootsDescription(folder, type))
        unsetenv("TERMINFO");
    if (const char* home = std::getenv("HOME");
        home && !HoldsOnlyRootsDescription(std::string(home) + "/.terminfo", type))
        unsetenv("HOME");
    if (const char* list = std::getenv("TERMINFO_DIRS")) {
        const std::string kept = RootsOwnFolders(list, type);
        if (kept != list) setenv("TERMINFO_DIRS", kept.c_str(), 1);
    }
}

}  // namespace dvbullet
