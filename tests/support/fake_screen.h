#pragma once
// The run's screen for tests: the in-memory screen shown by a presenter that
// records what it is asked (each presentation, each wait for a key, each
// flush) and answers from a script.
#include <chrono>
#include <deque>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "screen/keyboard.h"
#include "screen/no_terminal.h"
#include "screen/presenter.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "support/fake_clock.h"

using namespace dvbullet;

struct RecordedWait {
    long milliseconds = 0;
    bool flushedJustBefore = false;  // the waiting keys were discarded right before this wait
    std::size_t keysWaiting = 0;     // typed-ahead keys still waiting when it began
    int windows = 0;                 // windows open when it began
    ScreenBuffer screen;             // what the screen showed
};

struct PresenterLog {
    std::deque<int> typedAhead;       // keys pressed before anyone waits
    std::deque<int> answers;          // what each wait gives (KeyNone: a time-out)
    std::deque<int> typedDuringWait;  // keys that arrive behind each answer
    std::vector<RecordedWait> waits;
    std::vector<ScreenBuffer> presented;       // every presentation, while keepPresented
    std::deque<std::pair<int, int>> newSizes;  // rows and columns the terminal takes, one a presentation
    bool keepPresented = false;
    int flushes = 0;
    int beeps = 0;
    bool lastWasFlush = false;
};

class FakePresenter : public Presenter {
public:
    FakePresenter(PresenterLog& log, bool shows, int rows, int columns)
        : log_(log), shows_(shows), rows_(rows), columns_(columns) {}
    bool Shows() const override { return shows_; }
    int rows() const override { return rows_; }
    int columns() const override { return columns_; }
    void Present(const ScreenBuffer& screen) override {
        if (log_.keepPresented) log_.presented.push_back(screen);
    }
    void FlushKeys() override {
        log_.typedAhead.clear();
        ++log_.flushes;
        log_.lastWasFlush = true;
    }
    int ReadKey(long milliseconds) override {
        log_.waits.push_back(
            {milliseconds, log_.lastWasFlush, log_.typedAhead.size(), WinOpenCount(), Screen()});
        log_.lastWasFlush = false;
        int key = KeyNone;
        if (!log_.typedAhead.empty()) {
            key = log_.typedAhead.front();
            log_.typedAhead.pop_front();
        } else if (!log_.answers.empty()) {
            key = log_.answers.front();
            log_.answers.pop_front();
        }
        if (!log_.typedDuringWait.empty()) {
            log_.typedAhead.push_back(log_.typedDuringWait.front());
            log_.typedDuringWait.pop_front();
        }
        return key;
    }
    bool TakeNewSize(int& rows, int& columns) override {
        if (log_.newSizes.empty()) return false;
        std::tie(rows, columns) = log_.newSizes.front();
        log_.newSizes.pop_front();
        return true;
    }
    void Beep() override { ++log_.beeps; }
    void Stop() override {}

private:
    PresenterLog& log_;
    bool shows_;
    int rows_;
    int columns_;
};

// The run's screen started afresh with a recording presenter for the life of
// the object; after it, a screen without a terminal again. `shows` says
// whether the presenter stands for a terminal someone watches (then lines
// for standard error are held, as on a terminal).
class FakeScreen {
public:
    explicit FakeScreen(bool shows = false, int rows = 25, int columns = 80) : shows_(shows) {
        Restart(rows, columns);
    }
    // Starts over on a screen of another size, with the same log.
    void Restart(int rows, int columns) {
        StartScreen(std::make_unique<FakePresenter>(log, shows_, rows, columns));
    }
    ~FakeScreen() { StartScreen(MakeNoTerminal()); }
    FakeScreen(const FakeScreen&) = delete;
    FakeScreen& operator=(const FakeScreen&) = delete;
    PresenterLog log;

private:
    bool shows_;
};
