// Any 23-byte entry of the executable's ship-type list: the name is the raw
// one up to its first zero byte, its control bytes shown as "?"; the plain
// form only deletes colour codes from it, and the ANSI form is that name
// with at most one sequence put in per code, and no other control byte.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "gamedata/installation_probe.h"

using namespace dvbullet;

namespace {

constexpr std::size_t kEntrySize = 23;
constexpr std::size_t kNameCharacters = 22;
constexpr std::size_t kCodeCount = 17;
constexpr std::size_t kLongestSequence = 12;  // ESC "[0;5;34;40m", ESC "[0;33;40;1m"

bool IsSubsequence(const std::string& part, const std::string& whole) {
    std::size_t at = 0;
    for (char c : whole)
        if (at < part.size() && part[at] == c) ++at;
    return at == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, kEntrySize> entry{};
    std::copy_n(data, std::min(size, entry.size()), entry.begin());
    // The name is the first L characters behind the length byte, at most all 22.
    const std::size_t length = std::min<std::size_t>(entry[0], kNameCharacters);
    const std::string given(entry.begin() + 1, entry.begin() + 1 + static_cast<std::ptrdiff_t>(length));
    std::string raw = given.substr(0, given.find('\0'));
    for (char& c : raw)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = '?';

    const ShipTypeName forms = ShipNameForms(given);
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; };
    FUZZ_CHECK(std::none_of(forms.plainName.begin(), forms.plainName.end(), isControl),
               "a control byte in the plain form");
    FUZZ_CHECK(std::count_if(forms.ansiName.begin(), forms.ansiName.end(), isControl) ==
                   std::count(forms.ansiName.begin(), forms.ansiName.end(), '\x1b'),
               "a control byte other than a sequence's ESC in the ANSI form");
    FUZZ_CHECK(forms.plainName.size() <= raw.size(), "plain form longer than the raw name");
    FUZZ_CHECK(raw.size() - forms.plainName.size() <= 2 * kCodeCount,
               "plain form deleted more than the codes");
    FUZZ_CHECK((raw.size() - forms.plainName.size()) % 2 == 0, "plain form deleted half a code");
    FUZZ_CHECK(IsSubsequence(forms.plainName, raw), "plain form is not the raw name less some characters");

    const auto escapes = [](const std::string& text) { return std::count(text.begin(), text.end(), '\x1b'); };
    const auto added = escapes(forms.ansiName) - escapes(raw);
    FUZZ_CHECK(added >= 0 && added <= static_cast<long>(kCodeCount),
               "ANSI form holds a wrong count of sequences");
    FUZZ_CHECK(forms.ansiName.size() <= raw.size() + kCodeCount * (kLongestSequence - 2),
               "ANSI form longer than one sequence per code allows");
    FUZZ_CHECK(added > 0 || forms.ansiName == raw, "ANSI form changed without putting in a sequence");
    FUZZ_CHECK(added > 0 || forms.plainName == raw, "plain form deleted a code the ANSI form kept");
    return 0;
}
