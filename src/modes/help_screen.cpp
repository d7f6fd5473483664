/*
 * Shows two fixed pages of help, either in a window or as plain text. Both forms draw on the same
 * tables of placed lines, so a change to a table reaches both. The window keeps its heading while
 * the rows below it are cleared and filled again for the second page.
 */
#include "modes/help_screen.h"

#include <array>
#include <span>
#include <string>

#include "screen/keyboard.h"
#include "screen/program_heading.h"
#include "screen/window.h"

namespace dvbullet {

namespace {

constexpr int kPageTicks = 1500;
constexpr int kFirstPageRow = 2;  // below the heading
// Holds the prompt alone. Page lines must stay in rows 2 to 9, because PageText sizes its array by
// this number and does not check the row.
constexpr int kLastRow = 10;

constexpr char kPrompt[] = "Press a key when ready.";

struct HelpLine {
    int row;
    int column;
    int attr;
    const char* text;
};

constexpr HelpLine kUsagePage[] = {
    {2, 2, 0x0C, "DVBULLET [/HELP] [/CONFIGURE] [/MAKE]"},
    {3, 4, 0x0B, "/HELP or HELP or /? or ?"},
    {4, 8, 0x03, "will bring up this screen."},
    {5, 4, 0x0B, "/CONFIGURE or CONFIGURE or /SETUP or SETUP"},
    {6, 8, 0x03, "will allow you to configure the program."},
    {7, 4, 0x0B, "/GENERATE or GENERATE or /MAKE or MAKE or /CREATE or CREATE"},
    {8, 8, 0x03, "will create the bulletin according to the config info."},
};

constexpr HelpLine kAboutPage[] = {
    {2, 2, 0x03, "This program was designed to allow a sysop to create"},
    {3, 2, 0x03, "an improved version of the usual DREVIK bulletin.  Creating"},
    {4, 2, 0x03, "both an ASCII and an ANSI coded bulletin into any filename"},
    {5, 2, 0x03, "this program was designed to work around any BBS program."},
    {6, 2, 0x03, "Questions about this program are welcome.  Of my many"},
    {7, 2, 0x03, "addresses, this one is the most stable:"},
    {8, 2, 0x03, "Pemberly, account 555-0142 on the"},
    {9, 2, 0x03, "LanternLink Information Service."},
};

void PrintPage(std::span<const HelpLine> page) {
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    for (const HelpLine& line : page) WinPrintf(line.row, line.column, line.attr, "%s", line.text);
    WinPrintCentred(kLastRow, 0x0F, kPrompt);
}

// The page's rows below the heading as lines, blank rows included, without
// the prompt: the text waits for no key.
std::string PageText(std::span<const HelpLine> page) {
    // Indexed by window row, so the order of the table does not matter, but a second line on the
    // same row would replace the first. The entry {3, 4, ...} becomes the second line of output,
    // indented by four blanks.
    std::array<std::string, kLastRow> rows;
    for (const HelpLine& line : page)
        rows[static_cast<std::size_t>(line.row)] =
            std::string(static_cast<std::size_t>(line.column), ' ') + line.text;
    std::string text;
    // The usage page ends at row 8, so its empty row 9 leaves a blank line before the second page.
    for (std::size_t row = kFirstPageRow; row < rows.size(); ++row) text += rows[row] + "\n";
    return text;
}

// Keys typed while the page was drawn do not count.
void WaitForReader() {
    KeyFlush();
    KeyWaitTimed(kPageTicks);
}

}  // namespace

void ShowHelpScreen() {
    if (WinOpenCentred(kHelpWindow, 0x80, 0x0A, 0x0F) < 0) return;
    PrintProgramHeading("Help");
    PrintPage(kUsagePage);
    WaitForReader();

    // Clearing starts below the heading and takes the old prompt with it; PrintPage writes the
    // prompt anew.
    WinGotoXY(kFirstPageRow, 0);
    WinClearToEnd();
    PrintPage(kAboutPage);
    WaitForReader();
    WinClose();
}

std::string HelpText() {
    return ProgramHeadingText("Help", kHelpWindow.innerColumns()) + PageText(kUsagePage) +
           PageText(kAboutPage);
}

}  // namespace dvbullet
