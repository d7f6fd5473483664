// Any bytes as "DVBULLET.CFG": both loads give the same fields by the load
// rules, and the save that follows keeps every field inside its slot and the
// bytes behind the record as they were.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "config/bulletin_config.h"
#include "fuzz_support.h"

using namespace dvbullet;

namespace {

struct Slot {
    std::size_t offset;
    std::size_t size;
};
constexpr Slot kSlots[] = {{0, kGameDirectorySlot},
                           {kGameDirectorySlot, kBulletinPathSlot},
                           {kGameDirectorySlot + kBulletinPathSlot, kBulletinPathSlot}};

// The stored text of one slot: up to its zero or its end; a short file reads
// as zeros.
std::string StoredText(const std::uint8_t* data, std::size_t size, Slot slot) {
    std::string text;
    for (std::size_t i = slot.offset; i < slot.offset + slot.size && i < size && data[i] != 0; ++i)
        text.push_back(static_cast<char>(data[i]));
    return text;
}

bool IsBlankOrControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// A loaded field is its stored text less a tail of codes 1 to 32; the game
// directory then ends in exactly one appended separator unless the trimmed
// text already ended in one.
void CheckLoaded(const std::string& stored, const std::string& loaded, bool isDirectory) {
    std::string text = loaded;
    if (isDirectory) {
        FUZZ_CHECK(!text.empty() && (text.back() == '\\' || text.back() == '/'),
                   "game directory does not end in a separator");
        const bool storedHasIt = text.size() <= stored.size() && stored.compare(0, text.size(), text) == 0;
        if (!storedHasIt) text.pop_back();
    }
    FUZZ_CHECK(text.size() <= stored.size() && stored.compare(0, text.size(), text) == 0,
               "loaded field is not a front part of the stored one");
    FUZZ_CHECK(std::all_of(stored.begin() + static_cast<std::ptrdiff_t>(text.size()), stored.end(),
                           IsBlankOrControl),
               "load removed more than trailing blanks");
    FUZZ_CHECK(text.empty() || !IsBlankOrControl(text.back()), "loaded field keeps a trailing blank");
}

int LowestFreeDescriptor() {
    const int fd = open("/dev/null", O_RDONLY);
    close(fd);
    return fd;
}

const std::string* Fields(const BulletinConfig& config, std::size_t i) {
    const std::string* fields[] = {&config.gameDirectory, &config.asciiBulletinPath,
                                   &config.ansiBulletinPath};
    return fields[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path configPath = ScratchDirectory() / "DVBULLET.CFG";
    const std::string programPath = (ScratchDirectory() / "DVBULLET.EXE").string();
    WriteBytes(configPath, data, size);
    // The folder a run has walked to stays held for the rest of the run, so
    // it is reached once before the descriptors are counted.
    static const bool folderHeld = (LoadConfig(programPath), true);
    (void)folderHeld;

    const int freeBefore = LowestFreeDescriptor();
    const LoadedConfig loadedConfig = LoadConfig(programPath);
    FUZZ_CHECK(loadedConfig.error == 0, "the make mode's load failed");
    FUZZ_CHECK(LowestFreeDescriptor() == freeBefore, "the make mode's load kept a descriptor");
    const BulletinConfig& loaded = loadedConfig.config;
    for (std::size_t i = 0; i < 3; ++i)
        CheckLoaded(StoredText(data, size, kSlots[i]), *Fields(loaded, i), i == 0);

    ConfigForEdit edit = OpenConfigForEdit(programPath);
    FUZZ_CHECK(edit.error == 0, "the configure mode's open failed");
    for (std::size_t i = 0; i < 3; ++i)
        FUZZ_CHECK(*Fields(edit.config, i) == *Fields(loaded, i), "the two loads differ");
    FUZZ_CHECK(SaveConfig(edit).ok(), "the save failed");
    FUZZ_CHECK(LowestFreeDescriptor() == freeBefore, "the save kept a descriptor");

    const Bytes saved = ReadBytes(configPath);
    FUZZ_CHECK(saved.size() == std::max(size, kConfigRecordSize), "save changed the file's length wrongly");
    FUZZ_CHECK(
        std::equal(saved.begin() + kConfigRecordSize, saved.end(), data + std::min(size, kConfigRecordSize)),
        "save changed bytes behind the record");
    for (std::size_t i = 0; i < 3; ++i) {
        const Slot slot = kSlots[i];
        const auto begin = saved.begin() + static_cast<std::ptrdiff_t>(slot.offset);
        const auto zero = std::find(begin, begin + static_cast<std::ptrdiff_t>(slot.size), 0);
        FUZZ_CHECK(zero != begin + static_cast<std::ptrdiff_t>(slot.size),
                   "saved field has no zero in its slot");
        // A text too long for its slot keeps the front that fits before the zero.
        const std::string& text = *Fields(loaded, i);
        FUZZ_CHECK(std::string(begin, zero) == text.substr(0, slot.size - 1),
                   "saved field is not the loaded text");
    }
    return 0;
}
