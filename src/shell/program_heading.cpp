/*
 * Prints two centred heading rows, then the version again over itself in another colour.
 */
#include "shell/program_heading.h"

#include "screen/window.h"

namespace {

constexpr char kTitleStart[] = "Drevik Bulletin Generator ";
constexpr char kVersion[] = "v 1.20";

}  // namespace

void PrintProgramHeading(const std::string& mode, int innerWidth) {
    const std::string title = std::string(kTitleStart) + kVersion + " (" + mode + ")";
    WinPrintCentred(0, 0x0E, title);
    // Must round as WinPrintCentred does: "Help" in 69 columns gives 34 - 19 = 15, the version 15
    // + 26 = 41.
    const int titleColumn = innerWidth / 2 - static_cast<int>(title.size()) / 2;
    const int versionColumn = titleColumn + static_cast<int>(sizeof kTitleStart - 1);
    WinPrintf(0, versionColumn, 0x8C, "%s", kVersion);
    WinPrintCentred(1, 0x0A, "By Pemberly");
}
