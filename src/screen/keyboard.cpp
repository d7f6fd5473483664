#include "screen/keyboard.h"

#include "screen/screen.h"

namespace dvbullet {

namespace {

constexpr long kTicksPerTenSeconds = 182;  // the BIOS clock runs 18.2 ticks a second

}  // namespace

long TicksToMilliseconds(int ticks) {
    return (static_cast<long>(ticks) * 10000 + kTicksPerTenSeconds / 2) / kTicksPerTenSeconds;
}

void KeyInterruptsEnd(bool on) { ScreenPresenter().LetInterruptKeysSignal(on); }

void KeyFlush() { ScreenPresenter().FlushKeys(); }

int KeyWaitTimed(int ticks) {
    KeyFlush();
    PresentScreen();  // the operator answers what the screen shows
    return ScreenPresenter().ReadKey(ticks < 0 ? -1 : TicksToMilliseconds(ticks));
}

int KeyGet() {
    PresentScreen();
    return ScreenPresenter().ReadKey(-1);
}

}  // namespace dvbullet
