/*
 * Sets up a terminal test's files and starts the program among them. ProgramOnTerminal gets the
 * command line from the scratch directory and passes it to a TmuxSession working in that same
 * directory; the other functions build the configuration record and sample game a test may put
 * there.
 */
#include "support/terminal_program.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/run_program.h"

namespace {

// Cuts at size - 1 so that a zero byte ends even the longest text: in a slot of 60, a text of 64
// characters keeps 59.
std::string Slot(const std::string& text, size_t size) {
    std::string slot = text.substr(0, size - 1);
    slot.resize(size, '\0');
    return slot;
}

std::vector<std::string> ProgramArgv(const ScratchDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {dir.LinkProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace

std::string DosDirectory(const std::string& hostDirectory) {
    std::string dos = hostDirectory;
    for (char& c : dos)
        if (c == '/') c = '\\';
    // An empty path becomes a single backslash; a path that came with its final slash gets no
    // second one.
    if (dos.empty() || dos.back() != '\\') dos += '\\';
    return dos;
}

std::string ConfigRecord(const std::string& gameDirectory, const std::string& asciiPath,
                         const std::string& ansiPath) {
    return Slot(gameDirectory, 60) + Slot(asciiPath, 70) + Slot(ansiPath, 70);
}

void WriteSampleGame(const std::string& hostDirectory) {
    std::filesystem::create_directories(hostDirectory);
    ProgramResult result = RunProgram(DVSAMPLE_PATH, "dvsample", {hostDirectory});
    if (result.exitCode != 0) throw std::runtime_error("dvsample failed: " + result.out + result.err);
}

ProgramOnTerminal::ProgramOnTerminal(const ScratchDir& dir, const std::vector<std::string>& args, int columns,
                                     int rows, const std::string& term)
    : session(ProgramArgv(dir, args), dir.path(), columns, rows, term) {}
