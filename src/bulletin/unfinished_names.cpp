#include "bulletin/unfinished_names.h"

#include <cstdint>
#include <string_view>

#include "host/fresh_name.h"
#include "host/host_folder.h"

namespace dvbullet {

namespace {

// ".dvb", eight hex digits that stand for the bulletin's name, "-" and six
// letters: as long whatever the bulletin's name, so that it fits wherever
// that name fits, and still tells whose it is.
constexpr std::string_view kMark = ".dvb";

std::string Prefix(const std::string& targetName) {
    std::uint32_t hash = 2166136261u;  // FNV-1a: the same digits on every host
    for (const char c : targetName) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    constexpr char kDigits[] = "0123456789abcdef";
    std::string prefix(kMark);
    for (int shift = 28; shift >= 0; shift -= 4) prefix += kDigits[(hash >> shift) & 0xF];
    return prefix + '-';
}

// The form of earlier versions, ".NAME.dvbullet-" and six letters, which a
// killed run of one may have left.
std::string EarlierPrefix(const std::string& targetName) { return "." + targetName + ".dvbullet-"; }

bool HasPrefixAndEnd(const std::string& entry, const std::string& prefix) {
    return entry.starts_with(prefix) && IsRandomNameEnd(std::string_view(entry).substr(prefix.size()));
}

}  // namespace

std::string NewUnfinishedName(const BulletinTarget& target) { return Prefix(target.name) + RandomNameEnd(); }

bool IsUnfinishedNameOf(const std::string& entry, const std::string& targetName) {
    return HasPrefixAndEnd(entry, Prefix(targetName)) || HasPrefixAndEnd(entry, EarlierPrefix(targetName));
}

void RemoveLeftoversOf(const BulletinTarget& target) {
    HostRemoveFilesIn(*target.folder,
                      [&](const std::string& name) { return IsUnfinishedNameOf(name, target.name); });
}

}  // namespace dvbullet
