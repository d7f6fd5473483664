/*
 * Decides whether a host path lies in a folder where packaged programs are installed, and so
 * whether a configuration may be created there. The path's folder is tested first as written, then
 * with its links resolved, against a list fetched once from the host. Folder and list entries are
 * brought to the same textual form before they are compared, so that test itself never touches the
 * disk.
 */
#include "config/system_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace dvbullet {

namespace {

bool IsAbsolute(const std::string& path, bool windows) {
    if (!windows) return path.starts_with('/');
    // A drive needs its separator: "C:\x" is absolute, but "C:x" depends on that drive's current
    // directory.
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    return drive || path.starts_with("\\\\");
}

// A path in one form for comparing: "." and ".." taken out, one slash
// between names and none at the end, and on Windows in lower case. Only
// what is written is looked at, so any bytes will do.
std::string Comparable(const std::string& path, bool windows) {
    const char* separators = windows ? "/\\" : "/";
    std::vector<std::string> names;
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find_first_of(separators, at);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(at, end - at);
        // ".." goes no higher than the root, nor than a drive.
        if (name == "..") {
            // On Windows the first name is kept, so "C:\..\Temp" becomes "c:/temp".
            if (names.size() > (windows ? 1u : 0u)) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        at = end + 1;
    }
    std::string normal = windows ? "" : "/";
    for (std::size_t i = 0; i < names.size(); ++i) normal += (i > 0 ? "/" : "") + names[i];
    if (windows)
        std::transform(normal.begin(), normal.end(), normal.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return normal;
}

bool IsOrIsBeneath(const std::string& folder, const std::string& system, bool beneathToo) {
    if (folder == system) return true;
    if (!beneathToo || !folder.starts_with(system)) return false;
    // The match must end at a name boundary: "/usr/bin2" starts with "/usr/bin" but is not beneath
    // it. Only the root ends in a slash itself.
    return system.back() == '/' || folder[system.size()] == '/';
}

const SystemProgramFolderList& HostList() {
    static const SystemProgramFolderList kSystem = HostSystemProgramFolders();
    return kSystem;
}

}  // namespace

bool IsSystemProgramFolder(const std::string& folder, const SystemProgramFolderList& system) {
    if (!IsAbsolute(folder, system.windowsPaths)) return false;
    const std::string normal = Comparable(folder, system.windowsPaths);
    return std::any_of(system.folders.begin(), system.folders.end(), [&](const std::string& one) {
        return IsOrIsBeneath(normal, Comparable(one, system.windowsPaths), system.beneathToo);
    });
}

bool IsSystemProgramFolder(const std::string& folder) { return IsSystemProgramFolder(folder, HostList()); }

bool InSystemProgramFolder(const std::string& hostPath) {
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::absolute(hostPath, failed).parent_path();
    if (failed) return false;
    if (IsSystemProgramFolder(folder.string())) return true;
    // Unlike canonical, this accepts a folder whose last parts do not exist yet.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, failed);
    return !failed && IsSystemProgramFolder(resolved.string());
}

bool MayMakeConfigAt(const std::string& hostPath) {
    std::error_code ignored;
    // symlink_status does not follow the link, so a dangling one counts as present.
    return std::filesystem::exists(std::filesystem::symlink_status(hostPath, ignored)) ||
           !InSystemProgramFolder(hostPath);
}

}  // namespace dvbullet
