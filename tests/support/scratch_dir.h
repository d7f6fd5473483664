#pragma once
// A fresh directory per test, removed afterwards, with small file helpers.
#include <filesystem>
#include <string>
#include <vector>

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // `name` in the directory, after the host's own separator.
    std::string operator/(const std::string& name) const {
        return path_ + static_cast<char>(std::filesystem::path::preferred_separator) + name;
    }

    // Puts a symbolic link to the built program in this directory and gives its
    // path, so the program looks for its configuration here.
    std::string LinkProgram(const std::string& name = "dvbullet") const;

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The names in a directory, in byte order.
std::vector<std::string> Entries(const std::string& dir);
// Replaces the byte at `offset` of a file.
void PatchByte(const std::string& path, long offset, unsigned char value);
