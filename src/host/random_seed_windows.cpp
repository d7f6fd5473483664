#include "host/random_seed.h"

#include <random>

namespace dvbullet {

// The C++ library's random device draws on the system's generator here.
std::uint64_t HostRandomSeed() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

}  // namespace dvbullet
