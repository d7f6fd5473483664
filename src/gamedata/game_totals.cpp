#include "gamedata/game_totals.h"

#include "gamedata/extended.h"

namespace dvbullet {

double AddExtended(double sum, double amount) {
    return (Extended::FromDouble(sum) + Extended::FromDouble(amount)).ToDouble();
}

std::int32_t AddWrapped(std::int32_t sum, std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) + static_cast<std::uint32_t>(value));
}

}  // namespace dvbullet
