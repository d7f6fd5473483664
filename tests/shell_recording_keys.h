#pragma once
// A keyboard for tests: keys typed ahead sit in a queue, each wait takes a
// picture of the screen and answers with the next scripted key or a time-out.
#include <deque>
#include <memory>
#include <vector>

#include "5_screen/keyboard.h"
#include "5_screen/screen_buffer.h"

struct RecordedWait {
    long milliseconds = 0;
    bool flushedJustBefore = false;  // the queue was discarded right before this wait
    std::size_t keysWaiting = 0;     // typed-ahead keys still queued when it began
    ScreenBuffer screen;
};

struct KeyScript {
    std::deque<int> typedAhead;      // keys pressed before anyone waits
    std::deque<int> answers;         // what each wait returns (-1: time-out)
    std::deque<int> typedDuringWait; // keys that arrive behind each answer
    std::vector<RecordedWait> waits;
    int flushes = 0;
    bool lastWasFlush = false;
};

class RecordingKeys : public KeySource {
public:
    explicit RecordingKeys(KeyScript& script) : script_(script) {}
    void Flush() override {
        script_.typedAhead.clear();
        ++script_.flushes;
        script_.lastWasFlush = true;
    }
    int Wait(long milliseconds) override {
        script_.waits.push_back({milliseconds, script_.lastWasFlush, script_.typedAhead.size(), Screen()});
        script_.lastWasFlush = false;
        int key = KeyNone;
        if (!script_.answers.empty()) {
            key = script_.answers.front();
            script_.answers.pop_front();
        }
        if (!script_.typedDuringWait.empty()) {
            script_.typedAhead.push_back(script_.typedDuringWait.front());
            script_.typedDuringWait.pop_front();
        }
        return key;
    }

private:
    KeyScript& script_;
};

// Installs a recording keyboard for the life of the object.
class ScriptedKeyboard {
public:
    ScriptedKeyboard() : previous_(SetKeySource(std::make_unique<RecordingKeys>(script))) {}
    ~ScriptedKeyboard() { SetKeySource(std::move(previous_)); }
    KeyScript script;

private:
    std::unique_ptr<KeySource> previous_;
};
