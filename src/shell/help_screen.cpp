/*
 * Shows two pages of help in one centred window, each held until a key is pressed or the time
 * limit runs out. The heading is printed once and stays while the page below it changes. The
 * window must be open before anything prints, and it closes after the second page.
 */
#include "shell/help_screen.h"

#include <string>

#include "screen/keyboard.h"
#include "screen/window.h"
#include "shell/program_heading.h"

namespace {

constexpr int kPageTicks = 1500;
constexpr int kInnerWidth = 69;  // the window is 71 columns wide
// Inner rows run from 0 to 10: the window spans rows 0 to 12 and its frame takes two.
constexpr int kLastRow = 10;

constexpr char kPrompt[] = "Press a key when ready.";

void PrintUsagePage() {
    WinPrintf(2, 2, 0x0C, "DVBULLET [/HELP] [/CONFIGURE] [/MAKE]");
    WinPrintf(3, 4, 0x0B, "/HELP or HELP or /? or ?");
    WinPrintf(4, 8, 0x03, "will bring up this screen.");
    WinPrintf(5, 4, 0x0B, "/CONFIGURE or CONFIGURE or /SETUP or SETUP");
    WinPrintf(6, 8, 0x03, "will allow you to configure the program.");
    WinPrintf(7, 4, 0x0B, "/GENERATE or GENERATE or /MAKE or MAKE or /CREATE or CREATE");
    WinPrintf(8, 8, 0x03, "will create the bulletin according to the config info.");
    WinPrintCentred(kLastRow, 0x0F, kPrompt);
}

void PrintAboutPage() {
    static const char* const lines[] = {
        "This program was designed to allow a sysop to create",
        "an improved version of the usual DREVIK bulletin.  Creating",
        "both an ASCII and an ANSI coded bulletin into any filename",
        "this program was designed to work around any BBS program.",
        "Questions about this program are welcome.  Of my many",
        "addresses, this one is the most stable:",
        "Pemberly, account 555-0142 on the",
        "LanternLink Information Service.",
    };
    // Eight lines from row 2 end on row 9; a ninth would be overwritten by the prompt.
    int row = 2;
    for (const char* line : lines) WinPrintf(row++, 2, 0x03, "%s", line);
    WinPrintCentred(kLastRow, 0x0F, kPrompt);
}

// Keys typed while the page was drawn do not count.
void WaitForReader() {
    KeyFlush();
    KeyWaitTimed(kPageTicks);
}

}  // namespace

void ShowHelpScreen() {
    WinOpenCentred(3, 0, 0, 12, 70, 0x80, 0x0A, 0x0F);
    PrintProgramHeading("Help", kInnerWidth);
    PrintUsagePage();
    WaitForReader();

    // Rows 0 and 1 hold the heading, so clearing starts below them.
    WinGotoXY(2, 0);
    WinClearToEnd();
    PrintAboutPage();
    WaitForReader();
    WinClose();
}
