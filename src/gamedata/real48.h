#pragma once
// The game's 6-byte floating-point money format.
#include <array>
#include <cstdint>

namespace dvbullet {

using Real48 = std::array<std::uint8_t, 6>;

double Real48ToDouble(const Real48& value);
// Result codes: 0 in range or zero, 1 positive underflow, 2 negative
// underflow, 3 overflow, 4 infinity, 5 not a number.
int DoubleToReal48(double value, Real48& out);

}  // namespace dvbullet
