#include "screen/screen_buffer.h"

ScreenBuffer::ScreenBuffer(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}
