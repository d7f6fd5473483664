#pragma once
// Keys from the terminal: raw bytes from standard input, decoded by our own
// escape-sequence parser.
#include <deque>
#include <functional>
#include <string>

#include "host/clock.h"

namespace dvbullet {

class TerminalKeys {
public:
    explicit TerminalKeys(Clock& clock) : clock_(clock) {}

    void Flush();
    // The next key within `milliseconds` (-1: no limit), or KeyNone. A signal
    // (a resize) that interrupts the wait runs `onInterrupt`, and the wait
    // goes on.
    int Read(long milliseconds, const std::function<void()>& onInterrupt);

private:
    enum class Arrival { Bytes, Nothing, Interrupted };
    // Reads what arrives within `timeout` ms (-1: no limit).
    Arrival ReadBytes(int timeout);
    void Decode(bool final);

    Clock& clock_;
    std::string pending_;
    std::deque<int> keys_;
    bool closed_ = false;
};

}  // namespace dvbullet
