#pragma once
// A seed from the host's entropy, for names that others must not guess.
#include <cstdint>

namespace dvbullet {

std::uint64_t HostRandomSeed();

}  // namespace dvbullet
