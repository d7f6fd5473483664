#pragma once
// Every code dvbullet ends with, named by what it means. They are the DOS
// program's own: BBS events and batch files test them.

namespace dvbullet {

constexpr int kExitNormal = 0;
constexpr int kExitUnreadable = 93;       // a game file opened, but its reads fail
constexpr int kExitCriticalAbort = 94;    // Abort answered at the critical-error prompt
constexpr int kExitBulletinFailed = 95;   // a bulletin cannot be created, written or put in place
constexpr int kExitNoOverlay = 96;        // DREVIK.OVR cannot be opened
constexpr int kExitNoExecutable = 97;     // DREVIK.EXE cannot be opened
constexpr int kExitNoShipFile = 98;       // SHIPFILE.DAT cannot be opened
constexpr int kExitConfigFile = 99;       // the configuration cannot be opened, created or saved
constexpr int kExitNoDataFile = 99;       // DVDATA.DAT cannot be opened: the same code
constexpr int kExitUnknownVersion = 100;  // the game version is not known
constexpr int kExitNoMemory = 254;        // no memory for the screen or the run
constexpr int kExitScreenFailure = 255;   // a terminal too small, or one that cannot show the form

}  // namespace dvbullet
