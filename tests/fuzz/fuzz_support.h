#pragma once
// What the fuzz targets share: a scratch directory per process, whole-file
// reads and writes, and a check that stops the run with a message.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A failed property is a crash, so libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition, what)                                                             \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, what); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace fuzz_detail {
inline std::filesystem::path& ScratchPath() {
    static std::filesystem::path path;
    return path;
}
inline pid_t& ScratchOwner() {
    static pid_t owner = 0;
    return owner;
}
// Forked children inherit this handler; only the creator removes the directory.
inline void RemoveScratch() {
    if (getpid() != ScratchOwner()) return;
    std::error_code ignored;
    std::filesystem::remove_all(ScratchPath(), ignored);
}
}  // namespace fuzz_detail

// A fresh directory made once per process and removed at its end.
inline const std::filesystem::path& ScratchDirectory() {
    std::filesystem::path& path = fuzz_detail::ScratchPath();
    if (path.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dvfuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
        fuzz_detail::ScratchOwner() = getpid();
        std::atexit(fuzz_detail::RemoveScratch);
    }
    return path;
}

inline void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good(), "cannot write a scratch file");
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    WriteBytes(path, bytes.data(), bytes.size());
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
