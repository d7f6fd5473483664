#pragma once
// A game installation carved from one fuzz input. The format is sparse, so
// that a few input bytes reach the far places of the big files (the name list
// past byte 84630, planets past record 1552):
//   byte 0       flags: bit i (0 to 4) leaves game file i out; the other
//                bits mean nothing
//   bytes 1-15   the sizes of the five files, 3 bytes each, little-endian,
//                modulo one more than the file's largest size
//   then patches a file number (modulo 5), an offset (3 bytes, little-endian,
//                modulo the file's size), a count (1 byte) and that many
//                bytes, written at the offset and cut at the file's end
// Header bytes missing at the input's end read as zero; a patch cut short by
// the end puts in the bytes that are there.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace carving {

// DREVIK.OVR, DREVIK.EXE, DVDATA.DAT, SHIPFILE.DAT and ZADUVIVE.DAT.
enum FileNumber : std::size_t { kOverlay, kExecutable, kData, kShips, kBank, kFileCount };

// Room for everything the program reads, and a little more where that is
// cheap: the name list of either version, all 1702 data records, the ship
// and bank entries of traders up to 149.
inline constexpr std::array<std::size_t, kFileCount> kLargestSizes = {
    16, 85398 + std::size_t{16} * 23 + 32, std::size_t{1702} * 126, std::size_t{150} * 115,
    std::size_t{150} * 6};

inline constexpr std::size_t kHeaderSize = 1 + 3 * kFileCount;
inline constexpr std::size_t kPatchHeaderSize = 5;

using Bytes = std::vector<std::uint8_t>;

// The files are views of room made once at the largest sizes and kept
// zero but where the last input's patches went, which the next carving
// clears again: a fuzzer carving thousands of games a second then neither
// allocates nor clears a fifth of a megabyte each time.
class CarvedGame {
public:
    std::array<bool, kFileCount> present{};
    std::array<std::span<const std::uint8_t>, kFileCount> files;

    void Carve(const std::uint8_t* data, std::size_t size);

private:
    struct Patch {
        std::size_t file, offset, count;
    };
    std::array<Bytes, kFileCount> room_;
    std::vector<Patch> patched_;
};

inline std::size_t Read24(const std::uint8_t* at) {
    return static_cast<std::size_t>(at[0]) | static_cast<std::size_t>(at[1]) << 8 |
           static_cast<std::size_t>(at[2]) << 16;
}

inline void CarvedGame::Carve(const std::uint8_t* data, std::size_t size) {
    for (const Patch& p : patched_)
        std::fill_n(room_[p.file].begin() + static_cast<std::ptrdiff_t>(p.offset), p.count, 0);
    patched_.clear();
    std::array<std::uint8_t, kHeaderSize> header{};
    std::copy_n(data, std::min(size, kHeaderSize), header.begin());
    for (std::size_t f = 0; f < kFileCount; ++f) {
        room_[f].resize(kLargestSizes[f]);
        present[f] = (header[0] & (1u << f)) == 0;
        files[f] = std::span(room_[f]).first(Read24(&header[1 + 3 * f]) % (kLargestSizes[f] + 1));
    }

    std::size_t at = kHeaderSize;
    while (at + kPatchHeaderSize <= size) {
        const std::size_t f = data[at] % kFileCount;
        const std::size_t length = files[f].size();
        const std::size_t offset = length == 0 ? 0 : Read24(&data[at + 1]) % length;
        const std::size_t count = data[at + 4];
        at += kPatchHeaderSize;
        const std::size_t available = std::min({count, size - at, length - offset});
        std::copy_n(data + at, available, room_[f].begin() + static_cast<std::ptrdiff_t>(offset));
        patched_.push_back({f, offset, available});
        at += std::min(count, size - at);
    }
}

// The other way, for seeds: sizes and patches to input bytes.
class Carver {
public:
    void LeaveOut(FileNumber file) { flags_ |= static_cast<std::uint8_t>(1u << file); }
    void SetSize(FileNumber file, std::size_t size) { sizes_[file] = size; }
    // Bytes at an offset; runs longer than one patch are split.
    void Put(FileNumber file, std::size_t offset, const Bytes& bytes) {
        for (std::size_t done = 0; done < bytes.size(); done += 255) {
            const std::size_t count = std::min<std::size_t>(255, bytes.size() - done);
            const std::size_t where = offset + done;
            patches_.insert(
                patches_.end(),
                {static_cast<std::uint8_t>(file), static_cast<std::uint8_t>(where & 0xFF),
                 static_cast<std::uint8_t>(where >> 8 & 0xFF), static_cast<std::uint8_t>(where >> 16 & 0xFF),
                 static_cast<std::uint8_t>(count)});
            patches_.insert(patches_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(done),
                            bytes.begin() + static_cast<std::ptrdiff_t>(done + count));
        }
    }
    Bytes Encode() const {
        Bytes out{flags_};
        for (std::size_t size : sizes_) {
            out.insert(out.end(),
                       {static_cast<std::uint8_t>(size & 0xFF), static_cast<std::uint8_t>(size >> 8 & 0xFF),
                        static_cast<std::uint8_t>(size >> 16 & 0xFF)});
        }
        out.insert(out.end(), patches_.begin(), patches_.end());
        return out;
    }

private:
    std::uint8_t flags_ = 0;
    std::array<std::size_t, kFileCount> sizes_{};
    Bytes patches_;
};

}  // namespace carving
