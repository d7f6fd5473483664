#include "gamedata/game_totals.h"

#include <cmath>

#include "gamedata/extended.h"

namespace dvbullet {

// Where the double sum is exact, as sums of whole credits nearly always are,
// the extended sum is that same number and rounds back to it; only a sum
// that loses bits needs the extended addition and its double rounding.
double AddExtended(double sum, double amount) {
    const double exact = sum + amount;
    const double amountPart = exact - sum;
    const double lost = (sum - (exact - amountPart)) + (amount - amountPart);
    if (lost == 0.0 && std::isfinite(exact)) return exact;
    return (Extended::FromDouble(sum) + Extended::FromDouble(amount)).ToDouble();
}

std::int32_t AddWrapped(std::int32_t sum, std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) + static_cast<std::uint32_t>(value));
}

}  // namespace dvbullet
