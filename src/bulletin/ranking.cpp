/*
 * Quicksort in place: each call partitions around the middle entry's key, then sorts the two sides
 * that remain.
 */
#include "bulletin/ranking.h"

#include <utility>

namespace dvbullet {

void SortRanking(std::vector<RankEntry>& entries, int lo, int hi) {
    auto key = [&](int index) { return entries[static_cast<std::size_t>(index)].key; };
    const std::int16_t pivot = key((lo + hi) / 2);
    int i = lo;
    int j = hi;
    while (i <= j) {
        while (key(i) > pivot && i < hi) ++i;
        while (key(j) < pivot && j > lo) --j;
        // Keys equal to the pivot are swapped too; skipping them would change the order of tied
        // traders.
        if (i <= j) {
            std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
    }
    if (lo < j) SortRanking(entries, lo, j);
    if (i < hi) SortRanking(entries, i, hi);
}

}  // namespace dvbullet
