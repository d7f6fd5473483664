#pragma once
// The help mode: usage page, then description page, each waiting for a key.
#include <string>

#include "screen/window.h"

namespace dvbullet {

// The help window's size with its border.
constexpr WindowSize kHelpWindow{13, 71};

// The window with both pages; returns when the operator has read them (a key
// or a time-out each). Leaves the screen as it found it; does nothing when
// the window cannot open.
void ShowHelpScreen();

// Both pages as plain lines, for when there is no screen to draw on: the
// heading once, then each page's rows below it (blank rows too, but not the
// prompt), every line indented to its column in the window.
std::string HelpText();

}  // namespace dvbullet
