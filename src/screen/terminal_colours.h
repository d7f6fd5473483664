#pragma once
// PC text attributes as terminal colours. PC colour numbers run blue, green,
// red from bit 0; ANSI colour numbers run red, green, blue.

namespace dvbullet {

// The ANSI number (0-7) of PC colour `pcColour` (0-7): red and blue swapped.
constexpr int AnsiColourOf(int pcColour) {
    return (pcColour & 0x2) | ((pcColour & 0x1) << 2) | ((pcColour & 0x4) >> 2);
}

struct AttributeParts {
    int foreground;  // ANSI 0-7
    int background;  // ANSI 0-7
    bool bright;     // foreground bit 3
    bool blink;      // bit 7
};

constexpr AttributeParts SplitAttribute(int attr) {
    return AttributeParts{AnsiColourOf(attr & 0x7), AnsiColourOf((attr >> 4) & 0x7), (attr & 0x08) != 0,
                          (attr & 0x80) != 0};
}

// The colour pair of PC foreground and background colours (0-7 each) on a
// terminal of 64 pairs. Pair 0 is the terminal's default pair, white on
// black, so the foregrounds count down from white.
constexpr int EightColourPair(int pcForeground, int pcBackground) {
    return pcBackground * 8 + (pcForeground ^ 7);
}

}  // namespace dvbullet
