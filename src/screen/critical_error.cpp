/*
 * Asks the user how to go on after a failed disk operation and turns the key pressed into an
 * answer. AnswerCriticalError runs the prompt, which opens a window, draws into it, waits for a
 * permitted key and closes it again. Drawing relies on the active window, so the window has to be
 * open first. When nobody can answer, a fixed fallback stands in.
 */
#include "screen/critical_error.h"

#include <string>
#include <string_view>

#include "host/ascii_text.h"
#include "host/exit_codes.h"
#include "screen/keyboard.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace dvbullet {

namespace {

constexpr int kPromptAttr = 0x4F;     // white on red
constexpr int kHotLetterAttr = 0x74;  // red on light grey
constexpr int kChoicesRow = 1;        // the middle of three inside rows
constexpr std::string_view kTitle = "[DOS Critical Error]";

struct ChoiceLabel {
    const char* text;
    CriticalAnswer answer;
};
// The order here is the order on screen. The character after the bracket is both the highlighted
// letter and the key that picks the answer, so it must be a capital and differ between labels.
constexpr ChoiceLabel kLabels[] = {
    {"[Abort]", CriticalAnswer::Abort},
    {"[Retry]", CriticalAnswer::Retry},
    {"[Ignore]", CriticalAnswer::Ignore},
    {"[Fail]", CriticalAnswer::Fail},
};
constexpr const char* kGap = "  ";

bool Allowed(const CriticalChoices& allowed, CriticalAnswer answer) {
    switch (answer) {
        case CriticalAnswer::Abort: return true;
        case CriticalAnswer::Retry: return allowed.retry;
        case CriticalAnswer::Ignore: return allowed.ignore;
        case CriticalAnswer::Fail: return allowed.fail;
    }
    return false;
}

// The title sits on the top border, centred over the whole width.
void DrawTitle() {
    const OpenWindow* w = ActiveWindow();
    int width = w->right - w->left + 1;
    int col = w->left + (width - static_cast<int>(kTitle.size())) / 2;
    for (char c : kTitle)
        Screen().at(w->top, col++) =
            Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(kPromptAttr)};
}

void DrawChoices(const CriticalChoices& allowed) {
    std::string line;
    for (const ChoiceLabel& label : kLabels) line += (line.empty() ? "" : kGap) + std::string(label.text);
    WinPrintCentred(kChoicesRow, kPromptAttr, line);
    int width = ActiveWindow()->innerColumns();
    // Has to match where WinPrintCentred starts the line, or the highlights miss their letters.
    // The line is 34 characters long, so it starts 17 left of the middle, and the labels begin 0,
    // 9, 18 and 28 columns further on.
    int col = width / 2 - static_cast<int>(line.size()) / 2;
    for (const ChoiceLabel& label : kLabels) {
        if (Allowed(allowed, label.answer))
            WinPrintf(kChoicesRow, col + 1, kHotLetterAttr, "%c", label.text[1]);
        col += static_cast<int>(std::string(label.text).size() + std::string(kGap).size());
    }
}

bool AnswerOfKey(int key, CriticalAnswer& answer) {
    key = AsciiUpper(key);
    for (const ChoiceLabel& label : kLabels) {
        if (key == label.text[1]) {
            answer = label.answer;
            return true;
        }
    }
    return false;
}

// Abort is the fallback because Allowed never refuses it.
CriticalAnswer WhenNoOneCanAnswer(const CriticalChoices& allowed) {
    return allowed.fail ? CriticalAnswer::Fail : CriticalAnswer::Abort;
}

CriticalAnswer WaitForAllowedKey(const CriticalChoices& allowed) {
    KeyFlush();  // a key typed ahead must not answer
    for (;;) {
        int key = KeyGet();
        if (key == KeyNone) return WhenNoOneCanAnswer(allowed);
        CriticalAnswer answer;
        // A letter whose choice is not permitted beeps like an unknown key, and the wait goes on.
        if (AnswerOfKey(key, answer) && Allowed(allowed, answer)) return answer;
        ScreenPresenter().Beep();
    }
}

}  // namespace

CriticalAnswer RunCriticalErrorPrompt(const CriticalChoices& allowed) {
    if (WinOpenCentred(kCriticalPromptWindow, 0, kPromptAttr, kPromptAttr) < 0)
        return WhenNoOneCanAnswer(allowed);
    DrawTitle();
    DrawChoices(allowed);
    PresentScreen();
    CriticalAnswer answer = WaitForAllowedKey(allowed);
    WinClose();
    return answer;
}

CriticalChoice AnswerCriticalError(DosOperation, int) {
    if (!ScreenPresenter().Shows()) return CriticalChoice::Fail;
    // Ignore has no case of its own and ends as Fail.
    switch (RunCriticalErrorPrompt(CriticalChoices{})) {
        case CriticalAnswer::Retry: return CriticalChoice::Retry;
        case CriticalAnswer::Abort: ProgramExit(kExitCriticalAbort);
        default: return CriticalChoice::Fail;
    }
}

}  // namespace dvbullet
