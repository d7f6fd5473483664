/*
 * Names the running program through the link the kernel keeps to it.
 */
#include "host/own_executable.h"

#include <limits.h>
#include <unistd.h>

#include <array>

namespace dvbullet {

namespace {

constexpr char kOwnExecutable[] = "/proc/self/exe";

}  // namespace

std::string OwnExecutablePath() {
    // Read as the link it is, in one call.
    std::array<char, PATH_MAX> link;
    const ssize_t length = readlink(kOwnExecutable, link.data(), link.size());
    // readlink adds no null and cuts a long target silently, so a full buffer counts as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return {};
    return std::string(link.data(), static_cast<std::size_t>(length));
}

std::vector<std::string> OwnExecutableNames() {
    std::vector<std::string> names;
    if (std::string own = OwnExecutablePath(); !own.empty()) names.push_back(std::move(own));
    // Added even when the link could not be read, so this list is never empty.
    names.emplace_back(kOwnExecutable);
    return names;
}

}  // namespace dvbullet
