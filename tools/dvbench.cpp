// Runs a command many times without a terminal and prints the median wall
// time and the peak memory of its runs:
//   dvbench RUNS COMMAND [ARGUMENTS...]
// prints "median-microseconds peak-kibibytes". Standard input is /dev/null,
// output goes to /dev/null.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: dvbench RUNS COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<long> times;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        Sample s = RunOnce(argv + 2);
        if (s.status != 0) {
            std::fprintf(stderr, "dvbench: %s failed (status %d)\n", argv[2], s.status);
            return 1;
        }
        times.push_back(s.micros);
        peak = std::max(peak, s.peakKib);
    }
    std::sort(times.begin(), times.end());
    std::size_t mid = times.size() / 2;
    long median = times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
    std::printf("%ld %ld\n", median, peak);
    return 0;
}
