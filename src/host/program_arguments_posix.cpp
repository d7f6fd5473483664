/*
 * Passes arguments and text through byte for byte.
 */
#include "host/program_arguments.h"

#include <cstdio>

namespace dvbullet {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    // With an argc of 0 there is no program name to skip, and the range is empty.
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

bool ArgumentAsDosPath(const std::string& argument, std::string& dosPath) {
    dosPath = argument;
    return true;
}

void WriteOutputText(const std::string& utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stdout); }

}  // namespace dvbullet
