// PC colours as terminal colours: the swap of red and blue, and the 64
// colour pairs of an 8-colour terminal.
#include <gtest/gtest.h>

#include <set>

#include "screen/terminal_colours.h"

using namespace dvbullet;

namespace {

TEST(TerminalColours, AnsiNumbersSwapRedAndBlue) {
    // PC: blue 1, green 2, cyan 3, red 4, magenta 5, brown 6; ANSI: red 1,
    // green 2, yellow 3, blue 4, magenta 5, cyan 6.
    const int ansiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(AnsiColourOf(pc), ansiOf[pc]) << pc;
}

TEST(TerminalColours, SixtyFourPairsOneForEachCombinationWhiteOnBlackTheDefault) {
    std::set<int> pairs;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg) {
            int pair = EightColourPair(fg, bg);
            EXPECT_GE(pair, 0);
            EXPECT_LT(pair, 64);
            pairs.insert(pair);
        }
    EXPECT_EQ(pairs.size(), 64u);
    EXPECT_EQ(EightColourPair(7, 0), 0);
}

}  // namespace
