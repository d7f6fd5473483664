#pragma once
// The screen layer's answer to a DOS critical error (a drive or share not
// ready, a write-protected disk): a white-on-red prompt with the choices
// Abort, Retry, Ignore and Fail.
#include "host/exit_codes.h"
#include "host/host_call.h"
#include "screen/window.h"

namespace dvbullet {

enum class CriticalAnswer { Abort, Retry, Ignore, Fail };

// Which choices besides Abort (always allowed) the error permits.
struct CriticalChoices {
    bool retry = true;
    bool ignore = false;
    bool fail = true;
};

// Shows the prompt over whatever is on the screen, waits for the key of an
// allowed choice (A, R, I, F in either case; any other key rings the bell),
// then gives the screen and the active window back as they were. When the
// prompt cannot be shown or no key can come, the call fails (Fail when
// allowed, else Abort).
CriticalAnswer RunCriticalErrorPrompt(const CriticalChoices& allowed);

// The file layer's handler: on a terminal asks the operator (Retry or Fail;
// the host cannot ignore a failed call), Abort ends the program with 94;
// without a terminal the call fails at once.
CriticalChoice AnswerCriticalError(DosOperation operation, int error);

// The prompt's size with its border.
constexpr WindowSize kCriticalPromptWindow{5, 42};

}  // namespace dvbullet
