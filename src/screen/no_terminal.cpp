/*
 * Stands in for a terminal when none is taken: it reports a fixed size, discards whatever it is
 * given to show, and answers each request for a key with KeyNone.
 */
#include "screen/no_terminal.h"

#include "screen/keyboard.h"

namespace dvbullet {

namespace {

class NoTerminal : public Presenter {
public:
    NoTerminal(int rows, int columns) : rows_(rows), columns_(columns) {}
    bool Shows() const override { return false; }
    int rows() const override { return rows_; }
    int columns() const override { return columns_; }
    void Present(const ScreenBuffer&) override {}
    void FlushKeys() override {}
    // Returns at once even for -1, so KeyGet cannot block here.
    int ReadKey(long) override { return KeyNone; }
    void Beep() override {}
    void Stop() override {}

private:
    int rows_;
    int columns_;
};

}  // namespace

std::unique_ptr<Presenter> MakeNoTerminal(int rows, int columns) {
    return std::make_unique<NoTerminal>(rows, columns);
}

}  // namespace dvbullet
