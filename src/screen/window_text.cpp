// Printing, the cursor and clearing inside the active window.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "host/shown_text.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace dvbullet {

namespace {

// The buffer in WinPrintf has one character more, for the terminating null.
constexpr std::size_t kLongestPrintf = 159;

bool InsideWindow(const OpenWindow& w, int row, int col) {
    return row >= 0 && row < w.innerRows() && col >= 0 && col < w.innerColumns();
}

// Writes `text` from (row, col) inside `w`, stopping at the inner right
// edge; gives false when the text had to be cut there. A control byte of a
// path or a field printed here shows as "?", as in the bulletins.
bool PutText(const OpenWindow& w, int row, int col, int attr, std::string_view text) {
    ScreenBuffer& screen = Screen();
    for (char c : text) {
        if (col >= w.innerColumns()) return false;
        screen.at(w.top + 1 + row, w.left + 1 + col) =
            Cell{static_cast<std::uint8_t>(ShowableByte(c)), static_cast<std::uint8_t>(attr)};
        ++col;
    }
    return true;
}

}  // namespace

int WinPrintCentred(int row, int attr, const std::string& text) {
    const OpenWindow* w = ActiveWindow();
    if (!w) return -1;
    int width = w->innerColumns();
    int length = static_cast<int>(text.size());
    if (row < 0 || row >= w->innerRows() || length > width) return -1;
    // Both halves round down: width 10 and length 3 start at column 5 - 1 = 4. Since longer texts
    // were refused above, the text fits from there and PutText does not cut it.
    PutText(*w, row, width / 2 - length / 2, attr, text);
    PresentScreen();
    return 0;
}

int WinPrintf(int row, int col, int attr, const char* format, ...) {
    const OpenWindow* w = ActiveWindow();
    if (!w || !InsideWindow(*w, row, col)) return -1;
    std::array<char, kLongestPrintf + 1> buffer{};
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    // vsnprintf gives the length the whole text would have had, not what it stored: 200 is brought
    // down to 159 here, so the view stays inside the buffer. A negative result, a formatting
    // error, prints nothing.
    std::size_t length = written < 0 ? 0 : std::min(static_cast<std::size_t>(written), kLongestPrintf);
    bool whole = PutText(*w, row, col, attr, std::string_view(buffer.data(), length));
    PresentScreen();
    // On -1 from here the part that fitted has already been drawn, unlike the -1 for a bad
    // position.
    return whole ? 0 : -1;
}

int WinGotoXY(int row, int col) {
    OpenWindow* w = ActiveWindow();
    if (!w || !InsideWindow(*w, row, col)) return -1;
    w->cursor = {row, col};
    SyncScreenCursor();
    PresentScreen();
    return 0;
}

int WinClearToEnd() {
    const OpenWindow* w = ActiveWindow();
    if (!w) return -1;
    Cell blank{' ', static_cast<std::uint8_t>(w->windowAttr)};
    for (int row = w->cursor.row; row < w->innerRows(); ++row) {
        // Only the cursor's own row keeps what stands before the cursor: from (2, 5), row 2 is
        // cleared from column 5 and the rows below from 0. The cursor itself stays.
        int fromCol = row == w->cursor.row ? w->cursor.col : 0;
        for (int col = fromCol; col < w->innerColumns(); ++col)
            Screen().at(w->top + 1 + row, w->left + 1 + col) = blank;
    }
    PresentScreen();
    return 0;
}

}  // namespace dvbullet
