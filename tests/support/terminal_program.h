#pragma once
// What the terminal tests set up around the program: a scratch directory with
// the program linked in, a sample game, a configuration record.
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/tmux_session.h"

// A host directory path in the DOS form the program reads from its
// configuration ("/tmp/d/GAME" gives "\tmp\d\GAME\").
std::string DosDirectory(const std::string& hostDirectory);

// The 200 bytes of a configuration record: each text, then zero bytes to the
// end of its slot (60, 70, 70).
std::string ConfigRecord(const std::string& gameDirectory, const std::string& asciiPath,
                         const std::string& ansiPath);

// Writes a complete sample game into `hostDirectory` (created); throws when
// the sample writer fails.
void WriteSampleGame(const std::string& hostDirectory);

// The program, linked into `dir`, started with `args` in `dir` on tmux,
// under the terminal type `term`.
struct ProgramOnTerminal {
    explicit ProgramOnTerminal(const ScratchDir& dir, const std::vector<std::string>& args, int columns = 80,
                               int rows = 25, const std::string& term = "tmux-256color");
    TmuxSession session;
};
