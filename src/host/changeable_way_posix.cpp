#include "host/changeable_way.h"

#include <sys/stat.h>

#include <filesystem>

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

std::optional<ChangeableEntry> ChangeableWay(const std::string& path) {
    std::deque<std::string> names = PathNamesOf(path);
    std::string folder = "/";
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
        if (stat(folder.c_str(), &dir) != 0) return std::nullopt;
        const bool exists = lstat(entry.c_str(), &st) == 0;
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
        std::error_code failed;
        const std::string target = std::filesystem::read_symlink(entry, failed).string();
        if (failed || ++hops > kMaxLinkHops) return std::nullopt;
        const std::deque<std::string> more = PathNamesOf(target);
        names.insert(names.begin(), more.begin(), more.end());
        if (target.starts_with('/')) folder.assign(1, '/');  // not = "/": g++ 12 warns falsely of an overlap
    }
    return std::nullopt;
}

}  // namespace dvbullet
