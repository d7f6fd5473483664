#pragma once
// The make mode's progress window: the program's title and six steps, each
// waiting, current or done.
#include "screen/window.h"

namespace dvbullet {

// The window's size with its border.
constexpr WindowSize kProgressWindow{9, 61};

enum class ProgressStep {
    Initializing = 1,
    ScanningPlayers,
    ScanningPlanets,
    ScanningSectors,
    LookingInBank,
    FinishingUp,
};

// Opens the window centred on the screen, prints the title lines and every
// step waiting. It stays the active window for the run.
void OpenProgressWindow();

void ShowStepCurrent(ProgressStep step);
void ShowStepDone(ProgressStep step);
// While the run waits for another run's bulletins, the current step says so
// in place of its text; ShowStepGoingOn puts the text back.
void ShowStepHeldUp(ProgressStep step);
void ShowStepGoingOn(ProgressStep step);

}  // namespace dvbullet
