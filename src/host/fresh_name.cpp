#include "host/fresh_name.h"

#include <cerrno>
#include <cstdint>

#include "host/end_handlers.h"
#include "host/random_seed.h"

namespace dvbullet {

namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kEndLength = 6;
constexpr int kNameAttempts = 100;  // fresh names tried before giving up

}  // namespace

// The ends cannot be guessed without the host's seed, so no one can plant
// the names a run will try; what follows from the seed needs only a 64-bit
// mix (splitmix64), far cheaper to start than a twister.
std::string RandomNameEnd() {
    static std::uint64_t state = HostRandomSeed();
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t mixed = state;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
    mixed ^= mixed >> 31;
    std::string end(kEndLength, ' ');
    for (char& letter : end) {
        letter = kLetters[mixed % kLetters.size()];
        mixed /= kLetters.size();
    }
    return end;
}

bool IsRandomNameEnd(std::string_view text) {
    return text.size() == kEndLength && text.find_first_not_of(kLetters) == std::string_view::npos;
}

HostResult<std::string> MakeFreshFile(const HostFolder& folder, const std::function<std::string()>& nextName,
                                      const std::function<HostStatus(const std::string&)>& make) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = nextName();
        if (!RememberUnfinished(folder, candidate)) return HostFailure(ENAMETOOLONG);
        const HostStatus made = make(candidate);
        if (made) return candidate;
        const int failure = made.error();
        ForgetUnfinished(folder, candidate);
        if (failure != EEXIST) return HostFailure(failure);
    }
    return HostFailure(EEXIST);
}

}  // namespace dvbullet
