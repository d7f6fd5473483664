/*
 * Builds the two heading lines for the active window and as plain text, from the same title and
 * the same centring rule, so both forms line up.
 */
#include "screen/program_heading.h"

#include "screen/screen.h"
#include "screen/window.h"

namespace dvbullet {

namespace {

constexpr char kTitleStart[] = "Drevik Bulletin Generator ";
constexpr char kVersion[] = "v 1.20";
constexpr char kAuthor[] = "By Pemberly";

std::string TitleOf(const std::string& mode) {
    return std::string(kTitleStart) + kVersion + " (" + mode + ")";
}

// Where WinPrintCentred puts `text` inside a window `innerWidth` wide.
int CentredColumn(int innerWidth, const std::string& text) {
    return innerWidth / 2 - static_cast<int>(text.size()) / 2;
}

std::string CentredLine(int innerWidth, const std::string& text) {
    // `text` must not be wider than the window, as the column becomes an unsigned count of spaces.
    return std::string(static_cast<std::size_t>(CentredColumn(innerWidth, text)), ' ') + text + "\n";
}

}  // namespace

void PrintProgramHeading(const std::string& mode) {
    const OpenWindow* window = ActiveWindow();
    if (!window) return;
    const int innerWidth = window->innerColumns();
    const std::string title = TitleOf(mode);
    WinPrintCentred(0, 0x0E, title);
    // `sizeof` counts the closing zero byte, hence the - 1. With mode "help" the title has 39
    // characters, so inside 78 columns it starts at 39 - 19 = 20 and the version at 20 + 26 = 46.
    const int versionColumn = CentredColumn(innerWidth, title) + static_cast<int>(sizeof kTitleStart - 1);
    WinPrintf(0, versionColumn, 0x8C, "%s", kVersion);
    WinPrintCentred(1, 0x0A, kAuthor);
}

std::string ProgramHeadingText(const std::string& mode, int innerWidth) {
    return CentredLine(innerWidth, TitleOf(mode)) + CentredLine(innerWidth, kAuthor);
}

}  // namespace dvbullet
