#include "5_screen/keyboard.h"

#include "5_screen/screen_buffer.h"

namespace {

constexpr long kTicksPerTenSeconds = 182;  // the BIOS clock runs 18.2 ticks a second

// With no terminal there is no keyboard: nothing waits, no key comes.
class NoKeyboard : public KeySource {
public:
    void Flush() override {}
    int Wait(long) override { return KeyNone; }
};

std::unique_ptr<KeySource>& CurrentSource() {
    static std::unique_ptr<KeySource> source = std::make_unique<NoKeyboard>();
    return source;
}

}  // namespace

long TicksToMilliseconds(int ticks) {
    return (static_cast<long>(ticks) * 10000 + kTicksPerTenSeconds / 2) / kTicksPerTenSeconds;
}

void KeyFlush() { CurrentSource()->Flush(); }

int KeyWaitTimed(int ticks) {
    KeyFlush();
    PresentScreen();  // the operator answers what the screen shows
    return CurrentSource()->Wait(ticks < 0 ? -1 : TicksToMilliseconds(ticks));
}

int KeyGet() {
    PresentScreen();
    return CurrentSource()->Wait(-1);
}

std::unique_ptr<KeySource> SetKeySource(std::unique_ptr<KeySource> source) {
    if (!source) source = std::make_unique<NoKeyboard>();
    std::swap(source, CurrentSource());
    return source;
}
