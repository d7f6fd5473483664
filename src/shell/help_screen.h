#pragma once
// The help mode: usage page, then description page, each waiting for a key.
void ShowHelpScreen();
