#pragma once
// Texts of the general sections: box edges and grouped numbers.
#include <cstdint>
#include <string>

namespace dvbullet {

// The top edge of a coloured box: "╔═══╡ <title> ╞", `runLength` double
// lines, "╗" and the line end.
std::string BoxTop(const std::string& title, int runLength);

// An amount in whole credits ("%.0f", or "%18.0f" with a field width of 18;
// 0 means no field width), grouped in thousands and padded to `padWidth`.
std::string FormatAmount(double amount, int fieldWidth, std::int16_t padWidth);
// The same for a count ("%ld", "%15ld").
std::string FormatCount(std::int32_t count, int fieldWidth, std::int16_t padWidth);

}  // namespace dvbullet
