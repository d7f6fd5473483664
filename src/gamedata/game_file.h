#pragma once
// One of the game's files as the passes read it: through an open DOS handle
// (a bulletin run), or from bytes already in memory (a whole game held by a
// caller). Either way what the file does not hold reads as zeros, so a file
// cut short never leaves bytes of an earlier read behind.
#include <cstddef>
#include <cstdint>
#include <span>

#include "host/dos_file.h"

namespace dvbullet {

class GameFile {
public:
    GameFile() = default;  // absent, as the bank file may be
    explicit GameFile(DosHandle handle) : handle_(handle) {}
    explicit GameFile(std::span<const std::uint8_t> bytes) : bytes_(bytes), inMemory_(true) {}

    bool present() const { return inMemory_ || handle_ != kNoHandle; }

    // `count` bytes at `offset`, zeros where the file ends or a read fails.
    void ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;
    // The error of the first read that failed, 0 when none has.
    int ReadError() const;
    // Closes the handle, if there is one; the file is absent afterwards.
    void Close();

private:
    DosHandle handle_ = kNoHandle;
    std::span<const std::uint8_t> bytes_;
    bool inMemory_ = false;
};

}  // namespace dvbullet
