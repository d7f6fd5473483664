/*
 * Bytes from standard input gather in pending_, Decode turns them into key codes in keys_, and
 * Read hands these out one at a time from the front. While keys are queued, Read returns one
 * without touching the input; otherwise it alternates waiting and decoding until a key comes out,
 * the time runs out or the input has ended.
 */
#include "screen/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "screen/key_decoder.h"
#include "screen/keyboard.h"
#include "screen/terminal.h"

namespace dvbullet {

void TerminalKeys::Flush() {
    // With a timeout of 0 nothing is waited for: only what has already arrived is taken, up to 256
    // bytes a pass, then dropped.
    while (ReadBytes(0) == Arrival::Bytes) {
    }
    pending_.clear();
    keys_.clear();
}

int TerminalKeys::Read(long milliseconds, const std::function<void()>& onInterrupt) {
    const Clock::TimePoint deadline =
        clock_.Now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
    while (keys_.empty()) {
        if (closed_) return KeyNone;
        if (!pending_.empty()) {
            // The start of a sequence: its rest follows at once, or it was Esc.
            Decode(ReadBytes(kEscapeDelayMilliseconds) != Arrival::Bytes);
            continue;
        }
        // Worked out anew on each pass, so that interruptions and undecoded bytes do not lengthen
        // the wait.
        const int timeout = milliseconds < 0 ? -1 : static_cast<int>(MillisecondsUntil(clock_, deadline));
        const Arrival arrival = ReadBytes(timeout);
        if (arrival == Arrival::Bytes) {
            Decode(false);
        } else if (arrival == Arrival::Interrupted) {
            onInterrupt();
        } else if (milliseconds >= 0 && clock_.Now() >= deadline) {
            return KeyNone;
        }
    }
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

TerminalKeys::Arrival TerminalKeys::ReadBytes(int timeout) {
    if (closed_) return Arrival::Nothing;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, timeout);
    if (ready < 0 && errno == EINTR) return Arrival::Interrupted;
    if (ready <= 0) return Arrival::Nothing;
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        // These two failures leave the input open for a later try; a read of 0 bytes is its end.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Arrival::Nothing;
        closed_ = true;  // the terminal went away: no keyboard from now on
        return Arrival::Nothing;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
    return Arrival::Bytes;
}

void TerminalKeys::Decode(bool final) {
    for (int key : DecodeKeys(pending_, final)) keys_.push_back(key);
}

}  // namespace dvbullet
