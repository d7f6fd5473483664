/*
 * Fills a new screen with blank cells, rows times columns of them.
 */
#include "screen/screen_buffer.h"

namespace dvbullet {

ScreenBuffer::ScreenBuffer(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

}  // namespace dvbullet
