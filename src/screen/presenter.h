#pragma once
// Where the in-memory screen is shown and the keys come from: a terminal,
// or nothing at all (a scheduled job), chosen once at start-up. The screen
// layer knows no more of either than this.
#include "screen/screen_buffer.h"

namespace dvbullet {

class Presenter {
public:
    virtual ~Presenter() = default;

    // True when someone sees the screen and can answer it: windows grow
    // step by step, the critical-error prompt asks, text for standard output
    // waits until the screen is gone.
    virtual bool Shows() const = 0;
    // The size of the screen to keep, as found at start-up.
    virtual int rows() const = 0;
    virtual int columns() const = 0;

    // Shows the cells that changed since the last time, the cursor and its
    // shape.
    virtual void Present(const ScreenBuffer& screen) = 0;
    // Discards the keys that are waiting.
    virtual void FlushKeys() = 0;
    // The next key within `milliseconds` (-1: no limit), or KeyNone.
    virtual int ReadKey(long milliseconds) = 0;
    virtual void Beep() = 0;
    // On, the interrupt keys (Ctrl+C, Ctrl+\ as the terminal has them) end
    // the program as SIGINT and SIGQUIT do; off, as at the start, they are
    // keys like any other. Where keys cannot signal, nothing changes.
    virtual void LetInterruptKeysSignal(bool on) { (void)on; }
    // The screen's new size, once, after the terminal was resized; false
    // while it keeps its size.
    virtual bool TakeNewSize(int& rows, int& columns) {
        (void)rows, (void)columns;
        return false;
    }
    // What shows the whole screen again (the screen layer's PresentScreen),
    // for a resize that arrives while a key is awaited.
    void SetRepaint(void (*repaint)()) { repaint_ = repaint; }
    // Gives the terminal back as it was; harmless when called again.
    virtual void Stop() = 0;

protected:
    void Repaint() const {
        if (repaint_) repaint_();
    }

private:
    void (*repaint_)() = nullptr;
};

}  // namespace dvbullet
