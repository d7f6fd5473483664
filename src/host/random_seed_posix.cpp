#include "host/random_seed.h"

#include <sys/random.h>
#include <unistd.h>

#include <chrono>

namespace dvbullet {

// getentropy asks the kernel alone; the C++ library's random device first
// probes the processor's own generator, which under a hypervisor costs a
// run more than the names it seeds.
std::uint64_t HostRandomSeed() {
    std::uint64_t seed = 0;
    if (getentropy(&seed, sizeof seed) == 0) return seed;
    // No entropy to be had (a kernel without getrandom): the clock and the
    // process still keep two runs' names apart.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(getpid()) << 40);
}

}  // namespace dvbullet
