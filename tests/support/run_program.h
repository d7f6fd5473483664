#pragma once
// Running the built program the way a scheduled job does: no terminal,
// standard input from /dev/null, output captured.
#include <functional>
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;  // exit status, or -1 when a signal ended it
    int signal = 0;     // the signal that ended it, 0 if none
    std::string out;    // standard output
    std::string err;    // standard error
};

struct RunOptions {
    std::string workDir;        // current directory of the child; empty: unchanged
    bool unprivileged = false;  // run as an ordinary user (needs root; see CanDropPrivileges)
    long dataLimitKiB = 0;      // the child's room for data (ulimit -d); 0: unchanged
};

// Runs `body` in a child process set up as RunProgram's child is; a body
// that returns ends the child with 0, its output flushed.
ProgramResult RunInChild(const std::function<void()>& body, const RunOptions& options = {});

// Runs `program` with argv[0] = `argv0` (the path the program sees as its
// own) and the given arguments.
ProgramResult RunProgram(const std::string& program, const std::string& argv0,
                         const std::vector<std::string>& args, const RunOptions& options = {});

// True when the tests run as root, where permission refusals need a child
// that drops to an ordinary user.
bool RunningAsRoot();

// The uid/gid an unprivileged child runs as.
int UnprivilegedUid();
int UnprivilegedGid();
