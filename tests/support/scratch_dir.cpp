/*
 * Makes a directory with a random name for a test, offers helpers to fill and inspect it, and
 * removes it with its contents when the ScratchDir object ends. The constructor throws if it gets
 * no directory, so path_ names a created one for the object's whole life. Files are opened in
 * binary mode, so that line endings pass unchanged.
 */
#include "support/scratch_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// A name no other test has taken ("dvtest." and six letters), made on every
// host alike.
ScratchDir::ScratchDir() {
    constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::mt19937_64 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        std::string name = "dvtest.";
        // The minus one leaves out the string's closing zero, so the index runs over the 62
        // letters and digits.
        for (int i = 0; i < 6; ++i) name += kLetters[pick() % (sizeof kLetters - 1)];
        const fs::path candidate = fs::temp_directory_path() / name;
        std::error_code failed;
        // A name already taken gives false, and the loop draws another.
        if (fs::create_directory(candidate, failed)) path_ = candidate.string();
    }
    if (path_.empty()) throw std::runtime_error("cannot make a scratch directory");
    // Open to the ordinary user that permission tests run as, but sticky: a
    // run as root refuses a program link that another account could swap.
    fs::permissions(path_, fs::perms::all | fs::perms::sticky_bit);
}

ScratchDir::~ScratchDir() {
    // With an error code to fill, remove_all reports failure there and does not throw from the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::LinkProgram(const std::string& name) const {
    std::string link = *this / name;
    std::filesystem::create_symlink(DVBULLET_PATH, link);
    return link;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) {
    std::error_code unknown;
    // Looks at a link itself, so one whose target is gone still counts as existing.
    return fs::exists(fs::symlink_status(path, unknown));
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void PatchByte(const std::string& path, long offset, unsigned char value) {
    // Opening for both reading and writing keeps the other bytes; writing alone would empty the
    // file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.put(static_cast<char>(value));
    if (!file) throw std::runtime_error("cannot patch " + path);
}
