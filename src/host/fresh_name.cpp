#include "host/fresh_name.h"

#include <cerrno>
#include <random>

#include "host/end_handlers.h"

namespace dvbullet {

namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kEndLength = 6;
constexpr int kNameAttempts = 100;  // fresh names tried before giving up

}  // namespace

std::string RandomNameEnd() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string end;
    for (std::size_t i = 0; i < kEndLength; ++i) end += kLetters[pick(generator)];
    return end;
}

bool IsRandomNameEnd(std::string_view text) {
    return text.size() == kEndLength && text.find_first_not_of(kLetters) == std::string_view::npos;
}

HostResult<std::string> MakeFreshFile(const HostFolder& folder, const std::function<std::string()>& nextName,
                                      const std::function<long(const std::string&)>& make) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = nextName();
        if (!RememberUnfinished(folder, candidate)) return HostFailure(ENAMETOOLONG);
        if (make(candidate) >= 0) return candidate;
        const int failure = errno;
        ForgetUnfinished(folder, candidate);
        if (failure != EEXIST) return HostFailure(failure);
    }
    return HostFailure(EEXIST);
}

}  // namespace dvbullet
