/*
 * Reads byte ranges from a DOS handle or from bytes held in memory, filling with zeros what the
 * source cannot supply.
 */
#include "gamedata/game_file.h"

#include <algorithm>
#include <cstring>

namespace dvbullet {

void GameFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    if (!inMemory_) {
        if (handle_ == kNoHandle) {
            std::fill_n(bytes, count, 0);
        } else {
            (void)DosReadAt(handle_, offset, bytes, count);  // zero-fills on its own
        }
        return;
    }
    // With 10 bytes held, offset 8 and count 4 copy two bytes and zero two; a negative offset, or
    // one at the end or beyond, zeroes the whole buffer.
    std::size_t copied = 0;
    if (offset >= 0 && static_cast<std::uint64_t>(offset) < bytes_.size()) {
        copied = std::min(count, bytes_.size() - static_cast<std::size_t>(offset));
        std::memcpy(bytes, bytes_.data() + offset, copied);
    }
    std::memset(bytes + copied, 0, count - copied);
}

int GameFile::ReadError() const { return handle_ == kNoHandle ? 0 : DosReadError(handle_); }

void GameFile::Close() {
    if (handle_ != kNoHandle) (void)DosClose(handle_);
    *this = GameFile{};
}

}  // namespace dvbullet
