#pragma once
// The text-window kit: bordered windows on the PC text screen, with what
// they cover saved and given back when they close. Rows and columns of the
// print and cursor operations count inside the active window's border from 0.
#include <string>

namespace dvbullet {

// Colours are PC text attributes: foreground bits 0-3, background 4-6, bit 7 blink.
int WinOpen(int top, int left, int bottom, int right, int style, int borderAttr, int windowAttr);
int WinOpenCentred(int flags, int top, int left, int bottom, int right, int style, int borderAttr,
                   int windowAttr);

// A window's size with its border. Every window but the configure form's
// caption opens centred both ways by its size.
struct WindowSize {
    int rows;
    int columns;
    constexpr int innerColumns() const { return columns - 2; }
};
int WinOpenCentred(const WindowSize& size, int style, int borderAttr, int windowAttr);
int WinClose();
int WinCloseAll();
int WinPrintCentred(int row, int attr, const std::string& text);
int WinPrintf(int row, int col, int attr, const char* format, ...) __attribute__((format(printf, 4, 5)));
int WinGotoXY(int row, int col);
int WinClearToEnd();

// How many windows are open (for tests and the critical-error prompt).
int WinOpenCount();

}  // namespace dvbullet
