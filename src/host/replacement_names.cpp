#include "host/replacement_names.h"

#include <algorithm>
#include <string_view>

#include "host/fresh_name.h"

namespace dvbullet {

namespace {

// ".dvb", eight hex digits that stand for the file's name, "-" and six
// letters: as long whatever the file's name, so that it fits wherever that
// name fits, and still tells whose it is.
constexpr std::string_view kMark = ".dvb";

std::string Prefix(const std::string& targetName) {
    std::uint32_t hash = 2166136261u;  // FNV-1a: the same digits on every host
    for (const char c : targetName) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    constexpr char kDigits[] = "0123456789abcdef";
    std::string prefix(kMark);
    for (int shift = 28; shift >= 0; shift -= 4) prefix += kDigits[(hash >> shift) & 0xF];
    return prefix + '-';
}

// The forms of earlier versions, which a killed run of one may have left:
// ".NAME.dvbullet-" (a bulletin's) and ".NAME.new-" (a configuration's),
// each with six letters.
std::vector<std::string> Prefixes(const std::string& targetName) {
    return {Prefix(targetName), '.' + targetName + ".dvbullet-", '.' + targetName + ".new-"};
}

bool HasPrefixAndEnd(const std::string& entry, const std::string& prefix) {
    return entry.starts_with(prefix) && IsRandomNameEnd(std::string_view(entry).substr(prefix.size()));
}

}  // namespace

std::string NewUnfinishedName(const std::string& targetName) { return Prefix(targetName) + RandomNameEnd(); }

bool IsUnfinishedNameOf(const std::string& entry, const std::string& targetName) {
    const std::vector<std::string> prefixes = Prefixes(targetName);
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& prefix) { return HasPrefixAndEnd(entry, prefix); });
}

void RemoveUnfinishedIn(const HostFolder& folder, const std::vector<std::string>& targetNames,
                        std::int64_t unchangedSeconds) {
    std::vector<std::string> prefixes;
    for (const std::string& name : targetNames) {
        for (std::string& prefix : Prefixes(name)) prefixes.push_back(std::move(prefix));
    }
    HostRemoveFilesIn(
        folder,
        [&](const std::string& name) {
            return std::any_of(prefixes.begin(), prefixes.end(),
                               [&](const std::string& prefix) { return HasPrefixAndEnd(name, prefix); });
        },
        unchangedSeconds);
}

}  // namespace dvbullet
