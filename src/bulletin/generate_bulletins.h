#pragma once
// The make mode: the progress window, the game files, both bulletins.

// Expects bulletinConfig loaded. Probes the installation, opens the game
// files, writes both bulletins and puts them in place, closes every window.
// Ends the program itself: 99 without DVDATA.DAT, 98 without SHIPFILE.DAT,
// 95 when a bulletin cannot be created or written (the previous bulletins
// stay as they were), and the probe's own codes.
void GenerateBulletins();
