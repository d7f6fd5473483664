/*
 * Assembles expected bulletin text byte for byte, colour sequences and line breaks included, so
 * one differing blank fails a comparison. Small helpers pad and repeat, row builders put borders
 * and colours around text the caller has already formatted, and box builders stack rows between
 * two edges. The boxes are meant to be 77 columns wide, not counting colour sequences, which ties
 * the fixed blanks and run lengths to the widths of the labels and numbers passed in. Bar lengths
 * and percentages are taken as given, with no check that they agree.
 */
#pragma once
// What the bulletins must hold, piece by piece, written from the texts the
// bulletins are made of (never from the program's output): the headings,
// the boxes and their rows, the closing lines. Tests compose them.
#include <string>

namespace expected {

// The string constants further down are built from this at start-up, in order of definition, so it
// has to stay above them.
inline const std::string E = "\x1b[";  // ESC [

inline std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

inline std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Blocks must lie between 0 and width, because a negative count of blanks would convert to a huge
// size.
inline std::string Bar(int blocks, int width) { return Repeat("\xB1", blocks) + Blanks(width - blocks); }

inline std::string AsciiHead(const std::string& title) {
    return Blanks(14) + title + "\r\n" +
           "         Rank  Alignment Corp        Trader Name                Ship Type\r\n"
           "--- --------------------- -- ------------------------------ ------------------\r\n";
}

// Differs from the plain heading in more than colour: an empty line follows the title, and the
// column line starts with a number sign.
inline std::string AnsiHead(const std::string& title) {
    return Blanks(14) + E + "0;32;40m" + title + "\r\n\r\n" + E +
           "0;35;40m #       Rank  Alignment Corp        Trader Name                Ship Type\r\n" + E +
           "0;36;1;40m--- --------------------- -- ------------------------------ ------------------\r\n";
}

// The two closings are worded differently, down to the spelling of one word and a full stop, so
// neither can be derived from the other.
inline const std::string kAsciiClosing =
    " *** Zaroruzuv only counts if it has been conqured.  Terra never counts. ***\r\n"
    "    ** Drevik General Bulletin of Useful Info by Pemberly **\r\n";
inline const std::string kAnsiClosing =
    E + "0;34;1;40m *** Zaroruzuv only counts if it has been conquered.  Terra never counts ***\r\n    " + E +
    "0;33;1;40m** Drevik General Bulletin of Useful Info by Pemberly **\r\n";

inline std::string AsciiPlanetHead(const std::string& planetsLine, const std::string& levels,
                                   const std::string& shields) {
    return "\r\n\r\n                       Citadel Levels:  1    2    3    4    5\r\n" + planetsLine +
           levels + "\r\n" + shields + " planetary shields are in use.\r\n";
}

// Leaves the box open at the bottom, which ShieldsEdge can close. The two arguments are joined
// without a break, since together they make one row.
inline std::string AnsiCitadelBox(const std::string& counts, const std::string& levelCounts) {
    return "\r\n\r\n" + E + "0;34;40m\xC9\xCD\xCD\xCD\xB5 " + E + "1;36mCitadels" + E + "0;34;40m \xC6" +
           Repeat("\xCD", 60) + "\xBB\r\n" + "\xBA" + Blanks(23) + E + "0;31;40mCitadel Levels:  " + E +
           "37m1    " + E + "36m2    " + E + "31m3    " + E + "31;1m4    " + E + "33;1m5" + Blanks(8) + E +
           "0;34;40m" + Blanks(6) + "\xBA\r\n" + counts + levelCounts;
}

// Has no right border or line break, because AnsiLevelCounts continues the row. With three-column
// arguments this part takes 39 columns.
inline std::string AnsiPlanetsLine(const char* planets, const char* citadels, const char* percent) {
    return E + "0;34;40m\xBA" + E + "1;31;40m" + planets + E + "0;31m planets.  (" + E + "1m" + citadels + E +
           "0;31m Citadels - " + E + "1m" + percent + E + "0;31m%)   ";
}

// After a 39-column first part, three-column counts end in columns 42, 47, 52, 57 and 62, right
// under the level digits of the heading, and the 14 blanks then bring the border to column 77.
inline std::string AnsiLevelCounts(const char* l1, const char* l2, const char* l3, const char* l4,
                                   const char* l5) {
    return E + "37m" + l1 + "  " + E + "36m" + l2 + "  " + E + "31m" + l3 + "  " + E + "31;1m" + l4 + "  " +
           E + "33;1m" + l5 + E + "0;34;40m" + Blanks(14) + "\xBA\r\n";
}

// Label and percentage must take 15 columns together for the right border to line up, for example
// 12 and 3.
inline std::string LevelRow(const std::string& label, int blocks, const char* percent) {
    return E + "0;34;40m\xBA" + label + " " + E + "35m" + Bar(blocks, 50) + "   (" + percent + "%)   " + E +
           "0;34;40m\xBA\r\n";
}

// The edge matches the box when left, right and the sentence's length add up to 71.
inline std::string ShieldsEdge(const std::string& sentence, int left, int right) {
    return E + "0;34;40m\xC8" + Repeat("\xCD", left) + "\xB5 " + E + "0;36;1;40m" + sentence + " " + E +
           "0;34;40m\xC6" + Repeat("\xCD", right) + "\xBC\r\n";
}

// The run has to shrink as the name grows, to 68 less its length: 61 for "Credits", 60 for
// "Fighters".
inline std::string BoxTop(const std::string& name, int run) {
    return E + "0;34;40m\xC9\xCD\xCD\xCD\xB5 " + E + "1;36m" + name + E + "0;34;40m \xC6" +
           Repeat("\xCD", run) + "\xBB\r\n";
}

inline const std::string kBoxBottom = E + "0;34;40m\xC8" + Repeat("\xCD", 75) + "\xBC\r\n";

// A row fills 77 columns with a label of 13, a number of 18 and a percentage of 3.
inline std::string AmountRow(const std::string& label, const std::string& number, int blocks,
                             const char* percent) {
    return E + "0;34;40m\xBA  " + E + "32;1;40m" + label + number + "  " + Bar(blocks, 28) + "   (" +
           percent + "%)   " + E + "0;34;40m\xBA\r\n";
}

// This label is one column longer than those of the amount rows, so a 17-column number, not 18,
// ends in the same column as theirs.
inline std::string TotalCredits(const std::string& number) {
    return E + "0;34;40m\xBA  " + E + "32;1;40mTotal Credits:" + number + Blanks(42) + E + "0;34;40m\xBA\r\n";
}

// `text` right-aligned in `width` columns, as printf's "%*s" writes it (a
// longer text is not cut).
inline std::string Right(const std::string& text, int width) {
    return Blanks(width - static_cast<int>(text.size())) + text;
}

// One row of a box of amounts: its number, its bar's blocks, its percentage.
struct BoxAmount {
    std::string number;
    int blocks;
    const char* percent;
};

inline std::string BoxAmountRow(const std::string& label, const BoxAmount& amount) {
    return AmountRow(label, Right(amount.number, 18), amount.blocks, amount.percent);
}

// The ANSI bulletin's box of credits and its rows, in the box's order.
inline std::string CreditsBox(const std::string& total, const BoxAmount& ships, const BoxAmount& bank,
                              const BoxAmount& planets) {
    return BoxTop("Credits", 61) + TotalCredits(Right(total, 17)) + BoxAmountRow("On Ships:    ", ships) +
           BoxAmountRow("In the Bank: ", bank) + BoxAmountRow("On Planets:  ", planets) + kBoxBottom;
}

// The ANSI bulletin's box of fighters and its rows, in the box's order.
inline std::string FightersBox(const BoxAmount& ships, const BoxAmount& sectors, const BoxAmount& planets) {
    return BoxTop("Fighters", 60) + BoxAmountRow("On Ships:    ", ships) +
           BoxAmountRow("In Sectors:  ", sectors) + BoxAmountRow("On Planets:  ", planets) + kBoxBottom;
}

// The plain bulletin's lines of credits and of fighters, as stored.
inline std::string AsciiCredits(const std::string& citadels, const std::string& ships,
                                const std::string& bank) {
    // The order is citadels, ships, bank, unlike CreditsBox; as these are all strings, swapped
    // arguments would still compile.
    return "Credits:   In Citadels:  " + Right(citadels, 18) + "\r\n" +
           "           On Ships:     " + Right(ships, 18) + "\r\n" +
           "           In the bank:  " + Right(bank, 18) + "\r\n\r\n";
}
inline std::string AsciiFighters(const std::string& sectors, const std::string& ships,
                                 const std::string& planets) {
    // Sectors come before ships here, the reverse of FightersBox, and numbers take 15 columns
    // instead of the 18 used for credits.
    return "Fighters:  In sectors:   " + Right(sectors, 15) + "\r\n" +
           "           On Ships:     " + Right(ships, 15) + "\r\n" +
           "           On Planets:   " + Right(planets, 15) + "\r\n\r\n";
}

inline const std::string kNoMoneyAnsi =
    E + "0;31;1;40m  There is no money in the bank, on ships, or in Citadels.\r\n\r\n";
inline const std::string kNoFightersAnsi =
    E + "0;31;1;40m  There are no fighters in sectors, on ships, or on planets...\r\n\r\n";

}  // namespace expected
