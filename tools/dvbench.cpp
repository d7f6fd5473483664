// Runs commands many times, interleaved (each round runs every command
// once, in turn), without a terminal, and prints the median wall time and
// the peak memory of each one's runs:
//   dvbench RUNS COMMAND [ARGUMENTS...] [-- COMMAND [ARGUMENTS...]]...
// prints one line "median-microseconds peak-kibibytes" per command, in the
// order given. Running them in turn spreads what the machine does meanwhile
// over all of them alike. Standard input is /dev/null, output goes to
// /dev/null; a run that fails ends the benchmark.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Sample {
    long micros = 0;
    long peakKib = 0;
    int status = 0;
};

Sample RunOnce(char** command) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execv(command[0], command);
        _exit(127);
    }
    Sample sample;
    rusage usage{};
    if (child < 0 || wait4(child, &sample.status, 0, &usage) < 0) sample.status = -1;
    sample.micros = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count());
    sample.peakKib = usage.ru_maxrss;
    return sample;
}

struct Command {
    std::vector<char*> argv;  // null-terminated
    std::vector<long> times;
    long peakKib = 0;
};

// The commands between the "--" separators.
std::vector<Command> SplitCommands(int argc, char** argv) {
    std::vector<Command> commands(1);
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
        } else {
            commands.back().argv.push_back(argv[i]);
        }
    }
    for (Command& command : commands) command.argv.push_back(nullptr);
    return commands;
}

long Median(std::vector<long> times) {
    std::sort(times.begin(), times.end());
    const std::size_t mid = times.size() / 2;
    return times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "Usage: dvbench RUNS COMMAND [ARGUMENTS...] [-- COMMAND [ARGUMENTS...]]...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Command> commands = SplitCommands(argc - 2, argv + 2);
    for (const Command& command : commands) {
        if (command.argv.size() < 2) {
            std::fprintf(stderr, "dvbench: an empty command\n");
            return 2;
        }
    }
    for (int round = 0; round < runs; ++round) {
        for (Command& command : commands) {
            const Sample s = RunOnce(command.argv.data());
            if (s.status != 0) {
                std::fprintf(stderr, "dvbench: %s failed (status %d)\n", command.argv[0], s.status);
                return 1;
            }
            command.times.push_back(s.micros);
            command.peakKib = std::max(command.peakKib, s.peakKib);
        }
    }
    for (const Command& command : commands) std::printf("%ld %ld\n", Median(command.times), command.peakKib);
    return 0;
}
