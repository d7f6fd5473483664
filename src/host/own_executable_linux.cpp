#include "host/own_executable.h"

#include <filesystem>

namespace dvbullet {

namespace {

constexpr char kOwnExecutable[] = "/proc/self/exe";

}  // namespace

std::string OwnExecutablePath() {
    std::error_code failed;
    std::string own = std::filesystem::read_symlink(kOwnExecutable, failed).string();
    return failed ? std::string() : own;
}

std::vector<std::string> OwnExecutableNames() {
    std::vector<std::string> names;
    if (std::string own = OwnExecutablePath(); !own.empty()) names.push_back(std::move(own));
    names.emplace_back(kOwnExecutable);
    return names;
}

}  // namespace dvbullet
