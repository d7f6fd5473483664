#pragma once
// The ranking of the trader table: one entry per active trader, highest
// rank first.
#include <cstdint>
#include <vector>

namespace dvbullet {

struct RankEntry {
    std::int16_t key = 0;           // the trader's rank
    std::int16_t recordNumber = 0;  // the trader number, its record in DVDATA.DAT
};

// Sorts entries lo to hi (inclusive) by key, highest first. Not stable:
// traders of equal rank come out in the order the partitioning leaves them,
// which the bulletins have always shown.
void SortRanking(std::vector<RankEntry>& entries, int lo, int hi);

}  // namespace dvbullet
