// Opening and closing windows: validation, save-under, the growing effect.
#include "5_screen/window.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "5_screen/screen.h"
#include "6_host/clock.h"

namespace {

constexpr int kStyleGrow = 0x80;
constexpr auto kGrowStepPause = std::chrono::milliseconds(20);

constexpr unsigned char kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9,
                        kHorizontal = 0xC4, kVertical = 0xB3;

// Corners are inclusive: top 0 and bottom 4 make five rows.
struct Rect {
    int top, left, bottom, right;
    bool operator==(const Rect&) const = default;
};

Cell MakeCell(unsigned char ch, int attr) { return Cell{ch, static_cast<std::uint8_t>(attr)}; }

void DrawBox(const Rect& r, int borderAttr, int windowAttr) {
    ScreenBuffer& screen = Screen();
    for (int row = r.top; row <= r.bottom; ++row) {
        for (int col = r.left; col <= r.right; ++col) {
            bool topEdge = row == r.top, bottomEdge = row == r.bottom;
            bool leftEdge = col == r.left, rightEdge = col == r.right;
            unsigned char ch = ' ';
            if (topEdge) ch = leftEdge ? kTopLeft : rightEdge ? kTopRight : kHorizontal;
            else if (bottomEdge) ch = leftEdge ? kBottomLeft : rightEdge ? kBottomRight : kHorizontal;
            else if (leftEdge || rightEdge) ch = kVertical;
            bool border = topEdge || bottomEdge || leftEdge || rightEdge;
            screen.at(row, col) = MakeCell(ch, border ? borderAttr : windowAttr);
        }
    }
}

// Draws the window from its centre outwards, a row up and down and two
// columns left and right per step, each step shown and paused on a terminal.
void GrowBox(const Rect& final, int borderAttr, int windowAttr) {
    // For corners 0,0 to 4,10 the centre is row 2, column 5, and the box grows to 1,3 to 3,7, then
    // 0,1 to 4,9, then the full size. Clamping each side to the final one lets the loop end on an
    // exact match even when the sides arrive at different steps.
    int centreRow = (final.top + final.bottom) / 2;
    int centreCol = (final.left + final.right) / 2;
    Rect r{centreRow, centreCol, centreRow, centreCol};
    while (!(r == final)) {
        r.top = std::max(final.top, r.top - 1);
        r.bottom = std::min(final.bottom, r.bottom + 1);
        r.left = std::max(final.left, r.left - 2);
        r.right = std::min(final.right, r.right + 2);
        DrawBox(r, borderAttr, windowAttr);
        PresentScreen();
        if (ScreenPresenter().Shows()) CurrentClock().Pause(kGrowStepPause);
    }
}

// Besides lying wholly on the screen, a window needs at least two rows and two columns, enough for
// its four corners.
bool FitsOnScreen(const Rect& r) {
    const ScreenBuffer& screen = Screen();
    return r.top >= 0 && r.left >= 0 && r.bottom < screen.rows() && r.right < screen.columns() &&
           r.bottom - r.top >= 1 && r.right - r.left >= 1;
}

// Copies the covered cells row by row; RestoreUnder walks the same order with a single index, so
// the two loops must stay alike.
std::vector<Cell> SaveUnder(const Rect& r) {
    std::vector<Cell> saved;
    const int cells = (r.bottom - r.top + 1) * (r.right - r.left + 1);
    saved.reserve(static_cast<std::size_t>(cells));
    for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col) saved.push_back(Screen().at(row, col));
    return saved;
}

void RestoreUnder(const OpenWindow& w) {
    std::size_t i = 0;
    for (int row = w.top; row <= w.bottom; ++row)
        for (int col = w.left; col <= w.right; ++col) Screen().at(row, col) = w.saved[i++];
}

// `span` is the last coordinate minus the first, one less than the size. Five rows on a 25-row
// screen have span 4 and start at (25 - 4 - 1) / 2 = 10, leaving ten rows above and ten below.
int CentredStart(int extent, int span) { return (extent - span - 1) / 2; }

}  // namespace

int WinOpen(int top, int left, int bottom, int right, int style, int borderAttr, int windowAttr) {
    Rect r{top, left, bottom, right};
    // Refuses an unknown style bit or a bad position before anything on the screen or the stack
    // has changed.
    if ((style & ~kStyleGrow) != 0 || !FitsOnScreen(r)) return -1;
    std::vector<OpenWindow>& windows = OpenWindows();
    OpenWindow w;
    try {
        // The cells must be saved before GrowBox or DrawBox overwrites them.
        w.saved = SaveUnder(r);
        // Making room now means the push_back after drawing needs no memory; failing there would
        // leave a drawn window with no record of what it covers.
        windows.reserve(windows.size() + 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // Only the first window records the cursor, and it must do so before SyncScreenCursor moves
    // it; closing the last window puts it back there.
    if (windows.empty()) RememberCursorBeforeWindows();
    w.handle = NewWindowHandle();
    w.top = top, w.left = left, w.bottom = bottom, w.right = right;
    w.windowAttr = windowAttr;
    if (style & kStyleGrow) GrowBox(r, borderAttr, windowAttr);
    DrawBox(r, borderAttr, windowAttr);
    windows.push_back(std::move(w));
    SyncScreenCursor();
    PresentScreen();
    return windows.back().handle;
}

int WinOpenCentred(int flags, int top, int left, int bottom, int right, int style, int borderAttr,
                   int windowAttr) {
    // Bit 2 centres the rows and bit 1 the columns; the given corners then supply only the size. A
    // window too large for the screen is still refused by WinOpen.
    if (flags & 2) {
        int height = bottom - top;
        top = CentredStart(Screen().rows(), height);
        bottom = top + height;
    }
    if (flags & 1) {
        int width = right - left;
        left = CentredStart(Screen().columns(), width);
        right = left + width;
    }
    return WinOpen(top, left, bottom, right, style, borderAttr, windowAttr);
}

int WinOpenCentred(const WindowSize& size, int style, int borderAttr, int windowAttr) {
    // Flags 3 centre both ways: 5 rows by 40 columns on a 25 by 80 screen open at row 10, column
    // 20.
    return WinOpenCentred(3, 0, 0, size.rows - 1, size.columns - 1, style, borderAttr, windowAttr);
}

int WinClose() {
    std::vector<OpenWindow>& windows = OpenWindows();
    if (windows.empty()) return -1;
    // Windows close newest first, because the saved cells of a window can include parts of the
    // windows beneath it.
    RestoreUnder(windows.back());
    // Popping comes before the sync so that the cursor goes to the window now on top, or to its
    // remembered place when none is left.
    windows.pop_back();
    SyncScreenCursor();
    PresentScreen();
    return 0;
}

int WinCloseAll() {
    if (OpenWindows().empty()) return -1;
    while (!OpenWindows().empty()) WinClose();
    return 0;
}

int WinOpenCount() { return static_cast<int>(OpenWindows().size()); }
