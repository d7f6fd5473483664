#pragma once
// Keys as one set of codes: a byte 0x20 to 0xFF (but 0x7F) is that code page
// 437 character; 1 to 26 are the control letters Ctrl+A to Ctrl+Z (except
// the ones named below); the named keys have codes from 0x100. Every key
// pressed gives a code, so any key ends a wait.

namespace dvbullet {

enum Key : int {
    KeyNone = -1,
    KeyCtrlR = 18,
    KeyCtrlT = 20,
    KeyCtrlU = 21,
    KeyCtrlY = 25,
    KeyEnter = 0x100,
    KeyTab,
    KeyShiftTab,
    KeyUp,
    KeyDown,
    KeyLeft,
    KeyRight,
    KeyHome,
    KeyEnd,
    KeyCtrlHome,
    KeyCtrlEnd,
    KeyCtrlLeft,
    KeyCtrlRight,
    KeyBackspace,
    KeyCtrlBackspace,
    KeyDel,
    KeyIns,
    KeyEsc,
    KeyCtrlEnter,
    KeyOther,  // a key with no use here (a function key, a character code page 437 lacks)
};

// Discards keystrokes that are waiting.
void KeyFlush();
// Discards waiting keystrokes, then waits at most `ticks` BIOS clock ticks
// (18.2 a second; -1 without limit) for a key. Gives the key, or -1.
int KeyWaitTimed(int ticks);
// Waits without limit for the next key (the form's loop); -1 when there is
// no keyboard.
int KeyGet();

// On, Ctrl+C and Ctrl+\ end the program as SIGINT and SIGQUIT do (a make
// run); off, as at the start, they are keys (the help, the form).
void KeyInterruptsEnd(bool on);

// Milliseconds that `ticks` clock ticks last.
long TicksToMilliseconds(int ticks);

}  // namespace dvbullet
