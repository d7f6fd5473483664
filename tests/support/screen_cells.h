#pragma once
// Reading texts and colours back from the in-memory screen.
#include <gtest/gtest.h>

#include <string>

#include "screen/screen.h"

using namespace dvbullet;

inline std::string TextAt(const ScreenBuffer& screen, int row, int col, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(screen.at(row, col + i).ch));
    return text;
}

// The text stands at (row, col) with every cell in `attr`.
inline testing::AssertionResult ShowsText(const ScreenBuffer& screen, int row, int col, int attr,
                                          const std::string& text) {
    std::string shown = TextAt(screen, row, col, static_cast<int>(text.size()));
    if (shown != text)
        return testing::AssertionFailure() << "row " << row << " col " << col << " shows \"" << shown << '"';
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        int got = screen.at(row, col + i).attr;
        if (got != attr)
            return testing::AssertionFailure() << "row " << row << " col " << col + i << " colour 0x"
                                               << std::hex << got << ", expected 0x" << attr;
    }
    return testing::AssertionSuccess();
}

// Every cell from `col` to `lastCol` on `row` is a blank in `attr`.
inline testing::AssertionResult ShowsBlanks(const ScreenBuffer& screen, int row, int col, int lastCol,
                                            int attr) {
    return ShowsText(screen, row, col, attr, std::string(static_cast<std::size_t>(lastCol - col + 1), ' '));
}

// A single-line border around the rectangle, all in `attr`.
inline testing::AssertionResult ShowsBorder(const ScreenBuffer& screen, int top, int left, int bottom,
                                            int right, int attr) {
    std::string horizontal(static_cast<std::size_t>(right - left - 1), '\xC4');
    auto result = ShowsText(screen, top, left, attr, "\xDA" + horizontal + "\xBF");
    if (result) result = ShowsText(screen, bottom, left, attr, "\xC0" + horizontal + "\xD9");
    for (int row = top + 1; result && row < bottom; ++row) {
        result = ShowsText(screen, row, left, attr, "\xB3");
        if (result) result = ShowsText(screen, row, right, attr, "\xB3");
    }
    return result;
}

// The heading of a window that carries the program's name: "Drevik
// Bulletin Generator " from (row, col) in yellow, its "v 1.20" blinking
// light red, " (mode)" in yellow, and the author on the next row from
// `authorCol` in light green.
inline void ExpectProgramHeading(const ScreenBuffer& screen, int row, int col, const std::string& mode,
                                 int authorCol) {
    SCOPED_TRACE("the heading of " + mode);
    EXPECT_TRUE(ShowsText(screen, row, col, 0x0E, "Drevik Bulletin Generator "));
    EXPECT_TRUE(ShowsText(screen, row, col + 26, 0x8C, "v 1.20"));
    EXPECT_TRUE(ShowsText(screen, row, col + 32, 0x0E, " (" + mode + ")"));
    EXPECT_TRUE(ShowsText(screen, row + 1, authorCol, 0x0A, "By Pemberly"));
}

// Fills the screen with a pattern so that what a window covers is told apart.
inline void FillScreenWithPattern() {
    ScreenBuffer& screen = Screen();
    for (int row = 0; row < screen.rows(); ++row)
        for (int col = 0; col < screen.columns(); ++col)
            screen.at(row, col) = Cell{static_cast<std::uint8_t>('A' + (row + col) % 26),
                                       static_cast<std::uint8_t>(0x10 + (row * 7 + col) % 0x60)};
}

inline bool SameCells(const ScreenBuffer& a, const ScreenBuffer& b) {
    if (a.rows() != b.rows() || a.columns() != b.columns()) return false;
    for (int row = 0; row < a.rows(); ++row)
        for (int col = 0; col < a.columns(); ++col)
            if (!(a.at(row, col) == b.at(row, col))) return false;
    return true;
}
