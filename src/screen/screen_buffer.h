#pragma once
// The PC text screen in memory: one code page 437 byte and one attribute per
// cell, the text cursor and its shape.
#include <cstdint>
#include <vector>

namespace dvbullet {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

struct CursorPos {
    int row = 0;
    int col = 0;
};

// How the text cursor looks: the terminal's usual cursor, or a block (the
// form's insert mode).
enum class CursorShape { Usual, Block };

class ScreenBuffer {
public:
    explicit ScreenBuffer(int rows = 25, int columns = 80);
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    Cell& at(int row, int col) { return cells_[index(row, col)]; }
    const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
    CursorPos cursor;  // screen position of the text cursor
    CursorShape cursorShape = CursorShape::Usual;

private:
    std::size_t index(int row, int col) const {
        const int cell = row * columns_ + col;
        return static_cast<std::size_t>(cell);
    }

    int rows_;
    int columns_;
    std::vector<Cell> cells_;
};

}  // namespace dvbullet
