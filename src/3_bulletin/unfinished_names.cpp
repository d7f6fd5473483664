/*
 * Makes and recognises hidden temporary names through one shared prefix, so both sides agree on
 * the pattern.
 */
#include "3_bulletin/unfinished_names.h"

#include <string_view>

#include "6_host/fresh_name.h"

namespace {

constexpr std::string_view kMark = ".dvbullet-";

std::string Prefix(const std::string& targetName) { return "." + targetName + std::string(kMark); }

}  // namespace

std::string NewUnfinishedName(const BulletinTarget& target) { return Prefix(target.name) + RandomNameEnd(); }

bool IsUnfinishedNameOf(const std::string& entry, const std::string& targetName) {
    // For "A.TXT" this is ".A.TXT.dvbullet-"; testing it first keeps the substr below within the
    // entry.
    const std::string prefix = Prefix(targetName);
    return entry.starts_with(prefix) && IsRandomNameEnd(std::string_view(entry).substr(prefix.size()));
}
