#include "host/program_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>

#include "host/acting_identity.h"

namespace dvbullet {

namespace {

std::string Absolute(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

// What the shell and execvp take: a regular file (links followed) that we
// may execute.
bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The path execvp searches when PATH is not set.
std::string DefaultSearchPath() {
    const std::size_t size = confstr(_CS_PATH, nullptr, 0);
    if (size == 0) return "/bin:/usr/bin";
    std::string path(size, '\0');
    confstr(_CS_PATH, path.data(), size);
    path.resize(size - 1);
    return path;
}

std::string OwnExecutable(const std::string& given) {
    std::error_code failed;
    std::string own = std::filesystem::read_symlink("/proc/self/exe", failed).string();
    return failed ? given : own;
}

// The names of `path` put before those still to be walked.
void SplitInto(const std::string& path, std::deque<std::string>& names) {
    std::deque<std::string> front;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) front.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    names.insert(names.begin(), front.begin(), front.end());
}

// Others than its owner may change it: anyone, or a group other than root's.
bool OthersMayWrite(const struct stat& st) {
    return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_gid != 0);
}

// What on the way to a program another account can change, and which one
// (none named where several can).
struct Changeable {
    std::string what;
    std::optional<std::uint32_t> account;
};

std::optional<Changeable> OwnedOrShared(const std::string& what, const struct stat& st, bool shared) {
    if (st.st_uid != 0) return Changeable{what, st.st_uid};
    if (shared) return Changeable{what, std::nullopt};
    return std::nullopt;
}

// Who besides root can change the way to `path` (absolute), followed as the
// kernel follows it. A name missing on the way is only as safe as the
// folder that lacks it.
std::optional<Changeable> ChangeableWay(const std::string& path) {
    std::deque<std::string> names;
    SplitInto(path, names);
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
        if (failed || ++hops > 40) return std::nullopt;
        SplitInto(target, names);
        if (target.starts_with('/')) folder.assign(1, '/');  // not = "/": g++ 12 warns falsely of an overlap
    }
    return std::nullopt;
}

std::string RefusalLine(const std::string& program, const Changeable& way) {
    const std::string who = way.account ? AccountName(*way.account) : "an account other than root";
    const std::string as = way.account ? AccountName(*way.account) : "ACCOUNT";
    return "not run as root from " + Absolute(program) + ": " + who + " can change " + way.what +
           " and put a program of its own there for root to run; run it as that account instead (crontab "
           "-u " +
           as +
           " -e), or put the link and its DVBULLET.CFG in a folder only root can change, such as "
           "/etc/dvbullet/drevik";
}

}  // namespace

std::string FindOnSearchPath(const std::string& name, const std::string& searchPath) {
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = searchPath.find(':', start);
        const std::string entry =
            searchPath.substr(start, colon == std::string::npos ? colon : colon - start);
        std::string candidate = entry;
        if (!candidate.empty()) candidate += '/';
        candidate += name;
        if (IsExecutableFile(candidate)) return Absolute(candidate);
        if (colon == std::string::npos) return "";
        start = colon + 1;
    }
}

std::string ProgramPathFromArgv0(const char* argv0, const char* searchPath) {
    const std::string given = argv0 ? argv0 : "";
    if (given.find('/') != std::string::npos) return Absolute(given);
    if (!given.empty()) {
        std::string found = FindOnSearchPath(given, searchPath ? searchPath : DefaultSearchPath());
        if (!found.empty()) return found;
    }
    return OwnExecutable(given);
}

std::string RootRunRefusal(const char* argv0, const char* searchPath) {
    if (geteuid() != 0) return "";
    const std::string given = argv0 ? argv0 : "";
    std::error_code ignored;
    if (given.find('/') != std::string::npos) {
        const std::string program = std::filesystem::absolute(given, ignored).string();
        const std::optional<Changeable> way = ChangeableWay(program);
        return way ? RefusalLine(program, *way) : "";
    }
    // Each entry searched until the program was found in one: an account
    // that can add a file to any of them chooses what root runs next time.
    const std::string search = searchPath ? searchPath : DefaultSearchPath();
    for (std::size_t start = 0; !given.empty() && start <= search.size();) {
        std::size_t colon = search.find(':', start);
        if (colon == std::string::npos) colon = search.size();
        const std::string entry = search.substr(start, colon - start);
        const std::string program =
            std::filesystem::absolute(entry.empty() ? "." : entry, ignored).string() + "/" + given;
        if (const std::optional<Changeable> way = ChangeableWay(program)) return RefusalLine(program, *way);
        if (IsExecutableFile(program)) return "";
        start = colon + 1;
    }
    const std::string own = OwnExecutable(given);
    const std::optional<Changeable> way = ChangeableWay(own);
    return way ? RefusalLine(own, *way) : "";
}

std::string RootRunRefusal(const char* argv0) { return RootRunRefusal(argv0, std::getenv("PATH")); }

std::string ProgramPathFromArgv0(const char* argv0) {
    // The one look at the environment: where the shell found the program.
    return ProgramPathFromArgv0(argv0, std::getenv("PATH"));
}

}  // namespace dvbullet
