// Any bytes a terminal may send: decoding ends, uses every byte once the
// input is final, and gives only key codes the keyboard knows, whether the
// bytes come at once, in two parts or one at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "screen/key_decoder.h"
#include "screen/keyboard.h"

using namespace dvbullet;

namespace {

bool IsKeyCode(int key) {
    return (key >= 1 && key <= 26) || (key >= 0x20 && key <= 0xFF && key != 0x7F) ||
           (key >= KeyEnter && key <= KeyOther);
}

void CheckKeys(const std::vector<int>& keys, std::size_t bytesUsed) {
    FUZZ_CHECK(keys.size() <= bytesUsed, "more keys than bytes");
    for (int key : keys) FUZZ_CHECK(IsKeyCode(key), "a code that is no key");
}

// Decodes `parts` one after the other as they would arrive, the last one final.
void DecodeInParts(const std::vector<std::string>& parts) {
    std::string pending;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        pending += parts[i];
        const std::size_t before = pending.size();
        const bool final = i + 1 == parts.size();
        const std::vector<int> keys = DecodeKeys(pending, final);
        FUZZ_CHECK(pending.size() <= before, "decoding added bytes");
        CheckKeys(keys, before - pending.size());
    }
    FUZZ_CHECK(pending.empty(), "bytes left over after the final decode");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the terminal's Backspace and where to split.
    SetBackspaceByte((data[0] & 1) != 0 ? 0x08 : 0x7F);
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    DecodeInParts({bytes});
    const std::size_t split = bytes.empty() ? 0 : (data[0] >> 1) % (bytes.size() + 1);
    DecodeInParts({bytes.substr(0, split), bytes.substr(split)});
    std::vector<std::string> single;
    for (char byte : bytes) single.emplace_back(1, byte);
    single.emplace_back();  // the wait for more ran out: the final decode
    DecodeInParts(single);
    return 0;
}
