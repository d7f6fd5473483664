/*
 * Judges a configuration's place by its path: the folder is tidied as text and looked up in a
 * fixed list, then again with its links resolved.
 */
#include "config/system_folders.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace dvbullet {

namespace {

constexpr std::array<std::string_view, 8> kSystemProgramFolders = {
    "/usr/local/sbin", "/usr/local/bin", "/usr/sbin",  "/usr/bin",
    "/sbin",           "/bin",           "/usr/games", "/usr/local/games",
};

}  // namespace

bool IsSystemProgramFolder(const std::string& folder) {
    const std::filesystem::path path(folder);
    if (!path.is_absolute()) return false;
    // Works on the text alone: "/usr//bin/../bin/" becomes "/usr/bin/", and the loop drops the
    // last slash but spares a bare "/".
    std::string normal = path.lexically_normal().generic_string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return std::find(kSystemProgramFolders.begin(), kSystemProgramFolders.end(), normal) !=
           kSystemProgramFolders.end();
}

bool InSystemProgramFolder(const std::string& hostPath) {
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::absolute(hostPath, failed).parent_path();
    if (failed) return false;
    if (IsSystemProgramFolder(folder.string())) return true;
    // Catches a folder that leads to a listed one only through a link; trailing parts that do not
    // exist are no error.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, failed);
    return !failed && IsSystemProgramFolder(resolved.string());
}

bool MayMakeConfigAt(const std::string& hostPath) {
    std::error_code ignored;
    // Looks at the link itself, so a dangling one counts as present.
    return std::filesystem::exists(std::filesystem::symlink_status(hostPath, ignored)) ||
           !InSystemProgramFolder(hostPath);
}

}  // namespace dvbullet
