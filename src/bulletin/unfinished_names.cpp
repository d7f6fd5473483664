#include "bulletin/unfinished_names.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "host/dos_path.h"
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

namespace {

bool SameFolder(const BulletinTarget& a, const BulletinTarget& b) {
    if (a.folder == b.folder) return true;
    const FileIdentity& identity = a.folder->identity;
    return identity == FileIdentity{} ? SameHostPath(a.directory, b.directory)
                                      : identity == b.folder->identity;
}

}  // namespace

void RemoveLeftoversOf(const std::vector<const BulletinTarget*>& targets) {
    for (std::size_t first = 0; first < targets.size(); ++first) {
        const BulletinTarget& target = *targets[first];
        std::vector<std::string> prefixes;
        bool listed = false;
        for (std::size_t other = 0; other < targets.size(); ++other) {
            if (!SameFolder(target, *targets[other])) continue;
            listed = listed || other < first;
            prefixes.push_back(Prefix(targets[other]->name));
            prefixes.push_back(EarlierPrefix(targets[other]->name));
        }
        if (listed) continue;  // with the folder of an earlier target
        HostRemoveFilesIn(*target.folder, [&](const std::string& name) {
            return std::any_of(prefixes.begin(), prefixes.end(),
                               [&](const std::string& prefix) { return HasPrefixAndEnd(name, prefix); });
        });
    }
}

}  // namespace dvbullet
