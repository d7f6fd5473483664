/*
 * Draws the progress window and repaints single steps as they become current, held up or done. One
 * table gives each step its place and text. No state is kept here, so a caller marks a step done
 * before making the next current, or both look current.
 */
#include "modes/progress_window.h"

#include <array>
#include <cstring>

#include "screen/program_heading.h"
#include "screen/window.h"

namespace dvbullet {

namespace {

constexpr int kWaitingAttr = 0x08;  // dark grey
constexpr int kMarkerAttr = 0x8E;   // yellow, blinking
constexpr int kCurrentAttr = 0x0B;  // light cyan
constexpr int kWindowAttr = 0x0F;
// Fits between a left-hand label's text and the right-hand label.
constexpr const char* kHeldUp = "Waiting for another run";

struct StepLabel {
    int row;
    int col;
    const char* label;  // bullet, blank, text
};

constexpr std::array<StepLabel, 6> kSteps = {{
    {3, 5, "\xF9 Initializing"},
    {4, 5, "\xF9 Scanning Players"},
    {5, 5, "\xF9 Scanning Planets"},
    {3, 35, "\xF9 Scanning Sectors"},
    {4, 35, "\xF9 Looking in the Bank"},
    {5, 35, "\xF9 Finishing up"},
}};

// The table follows the order of ProgressStep, which counts from 1: Initializing takes entry 0,
// FinishingUp entry 5.
const StepLabel& LabelOf(ProgressStep step) { return kSteps[static_cast<std::size_t>(step) - 1]; }

void ShowWaiting(const StepLabel& step) { WinPrintf(step.row, step.col, kWaitingAttr, "%s", step.label); }

}  // namespace

void OpenProgressWindow() {
    WinOpenCentred(kProgressWindow, 0x80, kWindowAttr, kWindowAttr);
    PrintProgramHeading("Make Bulletin");
    for (const StepLabel& step : kSteps) ShowWaiting(step);
}

void ShowStepCurrent(ProgressStep step) {
    const StepLabel& label = LabelOf(step);
    WinPrintf(label.row, label.col, kMarkerAttr, "\xFE");
    WinPrintf(label.row, label.col + 2, kCurrentAttr, "%s", label.label + 2);
}

// Done looks just like waiting: the bullet overwrites the blinking marker.
void ShowStepDone(ProgressStep step) { ShowWaiting(LabelOf(step)); }

void ShowStepHeldUp(ProgressStep step) {
    const StepLabel& label = LabelOf(step);
    WinPrintf(label.row, label.col + 2, kCurrentAttr, "%s", kHeldUp);
}

void ShowStepGoingOn(ProgressStep step) {
    const StepLabel& label = LabelOf(step);
    // Blanks the notice's 23 columns first: "Initializing" written straight over it would leave
    // the last 11 characters standing.
    WinPrintf(label.row, label.col + 2, kWindowAttr, "%*s", static_cast<int>(std::strlen(kHeldUp)), "");
    ShowStepCurrent(step);
}

}  // namespace dvbullet
