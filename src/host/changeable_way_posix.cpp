#include "host/changeable_way.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <utility>
#include <vector>

namespace dvbullet {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit

// Others than its owner may change it: anyone, or a group other than root's.
bool OthersMayWrite(const struct stat& st) {
    return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_gid != 0);
}

std::optional<ChangeableEntry> OwnedOrShared(const std::string& what, const struct stat& st, bool shared) {
    if (st.st_uid != 0) return ChangeableEntry{what, st.st_uid};
    if (shared) return ChangeableEntry{what, std::nullopt};
    return std::nullopt;
}

}  // namespace

std::deque<std::string> PathNamesOf(const std::string& path) {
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

namespace {

// What the walk has asked of each entry it passed, by its path (one with no
// link in it): a folder's own facts are those of its entry in the folder
// before, and a way that a link sends back through folders already passed
// (as a link to a sibling folder does) asks the system only of the rest.
// All of it was found to be root's alone, so nobody else could have changed
// it since.
class SeenEntries {
public:
    // The facts of `path` without following a link at it; false when it is
    // missing (or cannot be asked).
    bool Lookup(const std::string& path, struct stat& st) {
        for (const auto& [seenPath, seen] : seen_) {
            if (seenPath == path) {
                st = seen;
                return true;
            }
        }
        if (lstat(path.c_str(), &st) != 0) return false;
        seen_.emplace_back(path, st);
        return true;
    }

private:
    std::vector<std::pair<std::string, struct stat>> seen_;
};

// The target of the link at `path`; empty when it cannot be read (a target
// as long as the buffer is one the kernel would not follow either).
std::string LinkTarget(const std::string& path) {
    std::array<char, 4096> target;
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return "";
    return std::string(target.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::optional<ChangeableEntry> ChangeableWay(const std::string& path) {
    std::deque<std::string> names = PathNamesOf(path);
    std::string folder = "/";
    SeenEntries seen;
    for (int hops = 0; !names.empty();) {
        const std::string name = names.front();
        names.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            folder = std::filesystem::path(folder).parent_path().string();
            continue;
        }
        const std::string entry = (folder == "/" ? "" : folder) + "/" + name;
        struct stat dir, st;
        // The root folder is no link: lstat of it is its stat.
        if (!seen.Lookup(folder, dir)) return std::nullopt;
        const bool exists = seen.Lookup(entry, st);
        // In a sticky folder others may add names, but change only their own.
        const bool sticky = (dir.st_mode & S_ISVTX) != 0;
        if (auto found =
                OwnedOrShared("the folder " + folder, dir, OthersMayWrite(dir) && (!sticky || !exists)))
            return found;
        if (!exists) return std::nullopt;
        const bool link = S_ISLNK(st.st_mode);
        const char* kind = link ? "the link " : S_ISDIR(st.st_mode) ? "the folder " : "the file ";
        if (auto found = OwnedOrShared(kind + entry, st, !link && names.empty() && OthersMayWrite(st)))
            return found;
        if (!link) {
            folder = entry;
            continue;
        }
        const std::string target = LinkTarget(entry);
        if (target.empty() || ++hops > kMaxLinkHops) return std::nullopt;
        const std::deque<std::string> more = PathNamesOf(target);
        names.insert(names.begin(), more.begin(), more.end());
        if (target.starts_with('/')) folder.assign(1, '/');  // not = "/": g++ 12 warns falsely of an overlap
    }
    return std::nullopt;
}

}  // namespace dvbullet
