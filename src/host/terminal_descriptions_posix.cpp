#include "host/terminal_descriptions.h"

#include <cstdio>
#include <cstdlib>

#include "host/acting_identity.h"
#include "host/changeable_way.h"

namespace dvbullet {

namespace {

// True when only root could change where `path` leads and what is there;
// a relative one starts from a working folder that may be anyone's.
bool OnlyRootControls(const std::string& path) { return path.starts_with('/') && !ChangeableWay(path); }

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
