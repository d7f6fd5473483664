#pragma once
// The presenter of a run without a terminal: the screen stays in memory,
// no key ever comes, nothing waits.
#include <memory>

#include "screen/presenter.h"

namespace dvbullet {

std::unique_ptr<Presenter> MakeNoTerminal(int rows = 25, int columns = 80);

}  // namespace dvbullet
