/*
 * Works out the absolute path the program was started by, and words the refusal for a run as root
 * whose program another account could swap. Both follow the same order: a name with a slash is
 * already a path, a bare name is looked up along the search path, and the executable's own path is
 * the fallback. The refusal walks the search path itself instead of calling the lookup, because it
 * has to judge the folders passed over on the way as well as the one that holds the program.
 */
#include "host/program_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "host/acting_identity.h"
#include "host/changeable_way.h"
#include "host/own_executable.h"

namespace dvbullet {

namespace {

// Tidied by text alone, without following links: "../a/./b" from /srv/bbs gives /srv/a/b. A
// failure gives an empty string, not an exception.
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
    // The size confstr gives counts the closing null byte: 14 for "/bin:/usr/bin", whose 13
    // characters are what the resize keeps.
    std::string path(size, '\0');
    confstr(_CS_PATH, path.data(), size);
    path.resize(size - 1);
    return path;
}

std::string OwnExecutable(const std::string& given) {
    std::string own = OwnExecutablePath();
    return own.empty() ? given : own;
}

std::string RefusalLine(const std::string& program, const ChangeableEntry& way) {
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
        // An empty entry means the working folder, so "/bin::/usr/bin" tries the bare name between
        // the two folders.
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
    if (!ActsForOwners()) return "";
    const std::string given = argv0 ? argv0 : "";
    std::error_code ignored;
    if (given.find('/') != std::string::npos) {
        // Not tidied as Absolute does it: where "a" is a link, "a/../b" can lead elsewhere than
        // "b".
        const std::string program = std::filesystem::absolute(given, ignored).string();
        const std::optional<ChangeableEntry> way = ChangeableWay(program);
        return way ? RefusalLine(program, *way) : "";
    }
    // Each entry searched until the program was found in one: an account
    // that can add a file to any of them chooses what root runs next time.
    const std::string search = searchPath ? searchPath : DefaultSearchPath();
    // The bound takes in start == size, so that the empty entry after the last colon of "/bin:" is
    // judged too; after the last entry start is size + 1.
    for (std::size_t start = 0; !given.empty() && start <= search.size();) {
        std::size_t colon = search.find(':', start);
        if (colon == std::string::npos) colon = search.size();
        const std::string entry = search.substr(start, colon - start);
        const std::string program =
            std::filesystem::absolute(entry.empty() ? "." : entry, ignored).string() + "/" + given;
        // Judged before looking whether the program is there, since a folder without it counts as
        // well.
        if (const std::optional<ChangeableEntry> way = ChangeableWay(program))
            return RefusalLine(program, *way);
        // The search ends at the first hit, so later entries have no say in what runs.
        if (IsExecutableFile(program)) return "";
        start = colon + 1;
    }
    const std::string own = OwnExecutable(given);
    const std::optional<ChangeableEntry> way = ChangeableWay(own);
    return way ? RefusalLine(own, *way) : "";
}

std::string RootRunRefusal(const char* argv0) { return RootRunRefusal(argv0, std::getenv("PATH")); }

std::string ProgramPathFromArgv0(const char* argv0) {
    // The one look at the environment: where the shell found the program.
    return ProgramPathFromArgv0(argv0, std::getenv("PATH"));
}

}  // namespace dvbullet
