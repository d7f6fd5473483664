// Keys from the terminal: raw bytes from standard input, decoded by our
// own escape-sequence parser.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <string>

#include "5_screen/key_decoder.h"
#include "5_screen/screen_buffer.h"
#include "5_screen/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

class TerminalKeySource : public KeySource {
public:
    void Flush() override {
        while (ReadBytes(0)) {
        }
        pending_.clear();
        keys_.clear();
    }

    int Wait(long milliseconds) override {
        Clock::time_point deadline =
            Clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
        while (keys_.empty()) {
            if (closed_) return KeyNone;
            if (!pending_.empty()) {
                // The start of a sequence: its rest follows at once, or it was Esc.
                if (!ReadBytes(kEscapeDelayMilliseconds)) Decode(true);
                else Decode(false);
                continue;
            }
            int timeout = milliseconds < 0 ? -1 : MillisecondsUntil(deadline);
            if (ReadBytes(timeout)) Decode(false);
            else if (milliseconds >= 0 && Clock::now() >= deadline) return KeyNone;
        }
        int key = keys_.front();
        keys_.pop_front();
        return key;
    }

private:
    static int MillisecondsUntil(Clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left < 0 ? 0 : static_cast<int>(left);
    }

    // Reads what arrives within `timeout` ms (-1: no limit); false if nothing.
    bool ReadBytes(int timeout) {
        if (closed_) return false;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        int ready = poll(&input, 1, timeout);
        if (ready < 0 && errno == EINTR) {
            PresentScreen();  // a resize interrupts the wait: the picture is sent again
            return false;
        }
        if (ready <= 0) return false;
        char buffer[256];
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
            closed_ = true;  // the terminal went away: no keyboard from now on
            return false;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    void Decode(bool final) {
        for (int key : DecodeKeys(pending_, final)) keys_.push_back(key);
    }

    std::string pending_;
    std::deque<int> keys_;
    bool closed_ = false;
};

}  // namespace

std::unique_ptr<KeySource> MakeTerminalKeySource() { return std::make_unique<TerminalKeySource>(); }
