/*
 * Derives the program's path from argv[0] or, without a slash there, from the /proc link, falling
 * back to the bare name.
 */
#include "6_host/program_path.h"

#include <filesystem>

std::string ProgramPathFromArgv0(const char* argv0) {
    std::string given = argv0 ? argv0 : "";
    if (given.find('/') != std::string::npos) {
        std::error_code ignored;
        return std::filesystem::absolute(given, ignored).lexically_normal().string();
    }
    std::error_code failed;
    std::string own = std::filesystem::read_symlink("/proc/self/exe", failed).string();
    return failed ? given : own;
}
