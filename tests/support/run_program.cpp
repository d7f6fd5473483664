/*
 * Runs a function or a program in a forked child and gives back its exit status, the signal that
 * ended it and what it printed. RunProgram is RunInChild with a body that calls execve, so both
 * get the same set-up of descriptors, folder, user and data limit. The parent reads both pipes to
 * their end before it waits, since a child stuck on a full pipe could not exit. A failed folder
 * change, user change or limit ends the child with 127, 126 or 125, which reaches the caller as an
 * ordinary exit code.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int kNobody = 65534;

// Takes from whichever pipe has data. Reading one to its end first could hang: the child may be
// blocked writing to the other.
void ReadBoth(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? out : err).append(buffer, static_cast<size_t>(n));
            } else {
                // poll passes over a negative descriptor, so a finished pipe drops out while the
                // other goes on.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

bool RunningAsRoot() { return geteuid() == 0; }
int UnprivilegedUid() { return kNobody; }
int UnprivilegedGid() { return kNobody; }

ProgramResult RunInChild(const std::function<void()>& body, const RunOptions& options) {
    std::fflush(nullptr);  // nothing of the parent's is written twice
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) _exit(127);
        if (options.unprivileged) {
            // The order matters: once setuid has given up root, the groups can no longer be
            // changed.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
        }
        if (options.dataLimitKiB > 0) {
            const rlim_t bytes = static_cast<rlim_t>(options.dataLimitKiB) * 1024;
            const rlimit limit{bytes, bytes};
            if (setrlimit(RLIMIT_DATA, &limit) != 0) _exit(125);
        }
        body();
        std::fflush(nullptr);
        // _exit skips the exit handlers and static destructors copied from the parent, and stdio's
        // flush too, hence the fflush before it.
        _exit(0);
    }
    // While the parent holds a write end, its reads would not see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    ProgramResult result;
    ReadBoth(outPipe[0], errPipe[0], result.out, result.err);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

ProgramResult RunProgram(const std::string& program, const std::string& argv0,
                         const std::vector<std::string>& args, const RunOptions& options) {
    return RunInChild(
        [&] {
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(argv0.c_str()));
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            // execve finds the end of the arguments by this null.
            argv.push_back(nullptr);
            char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
            execve(program.c_str(), argv.data(), envp);
            // Say why, as a bare 127 would not: most often the build folder
            // is out of the ordinary user's reach.
            const int failure = errno;
            std::fprintf(stderr, "cannot start %s as user %d: %s%s\n", program.c_str(),
                         static_cast<int>(getuid()), std::strerror(failure),
                         options.unprivileged && failure == EACCES
                             ? " (the build folder and every folder above it must let others in, mode 755)"
                             : "");
            std::fflush(stderr);
            _exit(127);
        },
        options);
}
