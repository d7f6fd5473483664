#include "3_bulletin/unfinished_names.h"

#include <random>
#include <string_view>

#include "6_host/dos_path.h"

namespace {

constexpr std::string_view kMark = ".dvbullet-";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;

std::string Prefix(const std::string& targetName) { return "." + targetName + std::string(kMark); }

bool IsSuffixLetter(char c) { return kLetters.find(c) != std::string_view::npos; }

}  // namespace

std::string NewUnfinishedName(const BulletinTarget& target) {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = Prefix(target.name);
    for (std::size_t i = 0; i < kSuffixLength; ++i) name += kLetters[pick(generator)];
    return JoinHostPath(target.directory, name);
}

bool IsUnfinishedNameOf(const std::string& entry, const std::string& targetName) {
    const std::string prefix = Prefix(targetName);
    if (entry.size() != prefix.size() + kSuffixLength || !entry.starts_with(prefix)) return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i)
        if (!IsSuffixLetter(entry[i])) return false;
    return true;
}
