// Opening and closing windows: validation, save-under, the growing effect.
#include "screen/window.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "host/clock.h"
#include "screen/screen.h"

namespace dvbullet {

namespace {

constexpr int kStyleGrow = 0x80;
constexpr auto kGrowStepPause = std::chrono::milliseconds(20);

constexpr unsigned char kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9,
                        kHorizontal = 0xC4, kVertical = 0xB3;

struct Rect {
    int top, left, bottom, right;
    bool operator==(const Rect&) const = default;
};

Cell MakeCell(unsigned char ch, int attr) { return Cell{ch, static_cast<std::uint8_t>(attr)}; }

// One row of a box from r.left to r.right: `first` in its first cell,
// `last` in its last, `middle` between them. A growing window draws every
// cell of each of its steps, so a row is filled at once.
void DrawBoxRow(ScreenBuffer& screen, int row, const Rect& r, Cell first, Cell middle, Cell last) {
    Cell* cells = &screen.at(row, r.left);
    // One less than the number of cells: left 10 and right 14 give 4, so the ends are cells[0] and
    // cells[4] and the fill covers 1 to 3.
    const int width = r.right - r.left;
    cells[0] = first;
    if (width < 1) return;
    std::fill(cells + 1, cells + width, middle);
    cells[width] = last;
}

// Blanks the inside as well as drawing the border, so it has to run before text is printed in the
// window.
void DrawBox(const Rect& r, int borderAttr, int windowAttr) {
    ScreenBuffer& screen = Screen();
    const auto border = [&](unsigned char ch) { return MakeCell(ch, borderAttr); };
    DrawBoxRow(screen, r.top, r, border(kTopLeft), border(kHorizontal), border(kTopRight));
    for (int row = r.top + 1; row < r.bottom; ++row)
        DrawBoxRow(screen, row, r, border(kVertical), MakeCell(' ', windowAttr), border(kVertical));
    // A box of a single row is its top border alone; without the test the bottom border would
    // overwrite it.
    if (r.bottom > r.top)
        DrawBoxRow(screen, r.bottom, r, border(kBottomLeft), border(kHorizontal), border(kBottomRight));
}

Rect PlaceOf(const OpenWindow& w) { return {w.top, w.left, w.bottom, w.right}; }

// Draws the active window from its centre outwards, a row up and down and
// two columns left and right per step, each step shown and paused on a
// terminal. Its place is read at each step: a resize may move it meanwhile.
void GrowActiveWindow(int borderAttr, int windowAttr) {
    for (int step = 1;; ++step) {
        const Rect final = PlaceOf(*ActiveWindow());
        const int centreRow = (final.top + final.bottom) / 2, centreCol = (final.left + final.right) / 2;
        // Clamping to the final place lets one direction finish before the other. Rows 5 to 15 and
        // columns 10 to 70 have their centre at (10, 40): step 1 draws rows 9 to 11 and columns 38
        // to 42, the rows are complete at step 5, and the columns at step 15, which ends the loop.
        const Rect r{std::max(final.top, centreRow - step), std::max(final.left, centreCol - 2 * step),
                     std::min(final.bottom, centreRow + step), std::min(final.right, centreCol + 2 * step)};
        DrawBox(r, borderAttr, windowAttr);
        PresentScreen();
        if (ScreenPresenter().Shows()) CurrentClock().Pause(kGrowStepPause);
        if (r == final) return;
    }
}

bool FitsOnScreen(const Rect& r) {
    const ScreenBuffer& screen = Screen();
    // The edges are inclusive, so a difference of 1 means two rows or columns: room for both
    // borders, with nothing inside.
    return r.top >= 0 && r.left >= 0 && r.bottom < screen.rows() && r.right < screen.columns() &&
           r.bottom - r.top >= 1 && r.right - r.left >= 1;
}

std::vector<Cell> SaveUnder(const Rect& r) { return CopyCells(r.top, r.left, r.bottom, r.right); }

void RestoreUnder(const OpenWindow& w) { PasteCells(w.top, w.left, w.bottom, w.right, w.saved); }

int OpenAt(const Rect& r, int centring, int style, int borderAttr, int windowAttr) {
    // The growing bit is the one style accepted: 0x81 leaves 1 after the mask and is refused
    // before anything is saved or drawn.
    if ((style & ~kStyleGrow) != 0 || !FitsOnScreen(r)) return -1;
    std::vector<OpenWindow>& windows = OpenWindows();
    OpenWindow w;
    // What may run out of memory is done before the window list, the handle or the screen changes,
    // so a failure leaves them as they were. With the room reserved, push_back below does not have
    // to enlarge the list.
    try {
        w.saved = SaveUnder(r);
        windows.reserve(windows.size() + 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // Has to come before push_back, after which the list is no longer empty and the first window
    // could not be told from later ones.
    if (windows.empty()) RememberCursorBeforeWindows();
    w.handle = NewWindowHandle();
    w.top = r.top, w.left = r.left, w.bottom = r.bottom, w.right = r.right;
    w.windowAttr = windowAttr;
    w.centring = centring;
    windows.push_back(std::move(w));
    if (style & kStyleGrow) GrowActiveWindow(borderAttr, windowAttr);
    // The place is read again because a resize during the growing may have moved the window.
    // Without the growing style this is the only drawing.
    DrawBox(PlaceOf(windows.back()), borderAttr, windowAttr);
    SyncScreenCursor();
    PresentScreen();
    return windows.back().handle;
}

}  // namespace

int WinOpen(int top, int left, int bottom, int right, int style, int borderAttr, int windowAttr) {
    return OpenAt({top, left, bottom, right}, 0, style, borderAttr, windowAttr);
}

int WinOpenCentred(int flags, int top, int left, int bottom, int right, int style, int borderAttr,
                   int windowAttr) {
    // Bit 2 centres the rows and bit 1 the columns. In a centred direction only the distance
    // between the edges counts: top 3 and bottom 12 give 9, and a start of 8 then makes the edges
    // 8 and 17, still ten rows.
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
    return OpenAt({top, left, bottom, right}, flags & 3, style, borderAttr, windowAttr);
}

int WinOpenCentred(const WindowSize& size, int style, int borderAttr, int windowAttr) {
    // Flags 3 replace both starts, so the zeros only serve to give the distances: 10 rows by 40
    // columns pass bottom 9 and right 39.
    return WinOpenCentred(3, 0, 0, size.rows - 1, size.columns - 1, style, borderAttr, windowAttr);
}

int WinClose() {
    std::vector<OpenWindow>& windows = OpenWindows();
    if (windows.empty()) return -1;
    // The newest window goes first, as its saved cells may show parts of the windows below it.
    // They are put back before pop_back destroys them, and the cursor is synced once the window is
    // off the list.
    RestoreUnder(windows.back());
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

}  // namespace dvbullet
