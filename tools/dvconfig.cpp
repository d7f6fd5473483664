// Writes a configuration record "DVBULLET.CFG" without the configure form:
//   dvconfig CONFIG-FILE GAME-DIRECTORY ASCII-BULLETIN ANSI-BULLETIN
// The texts are stored as the form would store them, each zero-terminated in
// its slot of the 200-byte record.
#include <cstdio>
#include <fstream>
#include <string>

#include "4_config/bulletin_config.h"

namespace {

// The configure form's fields are 55 characters wide; a game directory
// longer than that would not survive an edit, and a backslash is added to it
// on loading. Bulletin paths may use their whole slot.
constexpr std::size_t kGameDirectoryLimit = 55;
constexpr std::size_t kBulletinPathLimit = kBulletinPathSlot - 1;

bool Fits(const char* what, const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return true;
    std::fprintf(stderr, "dvconfig: the %s has %zu characters, at most %zu fit: %s\n", what, text.size(),
                 limit, text.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: dvconfig CONFIG-FILE GAME-DIRECTORY ASCII-BULLETIN ANSI-BULLETIN\n");
        return 2;
    }
    const std::string gameDirectory = argv[2], asciiPath = argv[3], ansiPath = argv[4];
    if (!Fits("game directory", gameDirectory, kGameDirectoryLimit) ||
        !Fits("ASCII bulletin path", asciiPath, kBulletinPathLimit) ||
        !Fits("ANSI bulletin path", ansiPath, kBulletinPathLimit)) {
        return 2;
    }
    std::string record(kConfigRecordSize, '\0');
    record.replace(0, gameDirectory.size(), gameDirectory);
    record.replace(kGameDirectorySlot, asciiPath.size(), asciiPath);
    record.replace(kGameDirectorySlot + kBulletinPathSlot, ansiPath.size(), ansiPath);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(record.data(), static_cast<std::streamsize>(record.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "dvconfig: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
