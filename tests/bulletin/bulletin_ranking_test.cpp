/*
 * Pins down how SortRanking orders rank entries in place: highest key first, with equal keys in
 * the particular order its partitioning leaves them. Small lists are built from pairs of key and
 * record, sorted, and reduced to their record numbers for comparison. A partial range and random
 * lists of full size then show that nothing outside the range moves and that no entry is lost or
 * mixed up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "bulletin/ranking.h"

using namespace dvbullet;

namespace {

std::vector<RankEntry> Entries(const std::vector<std::pair<int, int>>& keysAndRecords) {
    std::vector<RankEntry> entries;
    entries.reserve(keysAndRecords.size());
    for (auto [key, record] : keysAndRecords) {
        // Keys and records are narrowed to 16 bits, so the pairs must stay within that range.
        entries.push_back({static_cast<std::int16_t>(key), static_cast<std::int16_t>(record)});
    }
    return entries;
}

std::vector<int> Records(const std::vector<RankEntry>& entries) {
    std::vector<int> records;
    records.reserve(entries.size());
    for (const auto& e : entries) records.push_back(e.recordNumber);
    return records;
}

void SortAll(std::vector<RankEntry>& entries) {
    // Both bounds are indexes of entries to sort, hence the size less 1; lists of fewer than two
    // are left alone.
    if (entries.size() >= 2) SortRanking(entries, 0, static_cast<int>(entries.size()) - 1);
}

struct OrderCase {
    const char* what;
    std::vector<std::pair<int, int>> input;  // rank, record in file order
    std::vector<int> expectedRecords;
};

// Ties do not keep their file order: four equal ranks of records 2, 3, 4, 5 come out as 4, 5, 2,
// 3. A stable sort would fail here.
TEST(SortRanking, OrdersByRankHighestFirstAndLeavesTiesAsThePartitioningDoes) {
    const OrderCase cases[] = {
        {"two equal ranks", {{5, 3}, {5, 7}}, {7, 3}},
        {"three equal ranks", {{0, 2}, {0, 3}, {0, 4}}, {4, 3, 2}},
        {"four equal ranks", {{9, 2}, {9, 3}, {9, 4}, {9, 5}}, {4, 5, 2, 3}},
        {"10, 30, 20", {{10, 2}, {30, 3}, {20, 4}}, {3, 4, 2}},
        {"negative below zero", {{-5, 2}, {0, 3}, {-32768, 4}, {32767, 5}}, {5, 3, 2, 4}},
        {"already descending", {{3, 2}, {2, 3}, {1, 4}}, {2, 3, 4}},
        {"ascending", {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, {6, 5, 4, 3, 2}},
    };
    for (const auto& c : cases) {
        auto entries = Entries(c.input);
        SortAll(entries);
        EXPECT_EQ(Records(entries), c.expectedRecords) << c.what;
    }
}

TEST(SortRanking, KeyAndRecordMoveTogether) {
    auto entries = Entries({{10, 2}, {30, 3}, {20, 4}});
    SortAll(entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, 30);
    EXPECT_EQ(entries[1].key, 20);
    EXPECT_EQ(entries[2].key, 10);
}

TEST(SortRanking, SortsOnlyTheRangeGiven) {
    auto entries = Entries({{1, 2}, {5, 3}, {9, 4}, {0, 5}});
    // Only the keys 5 and 9 change places; the 1 in front stays first although it is smaller than
    // both.
    SortRanking(entries, 1, 2);
    EXPECT_EQ(Records(entries), (std::vector<int>{2, 4, 3, 5}));
}

TEST(SortRanking, AFullGameOf148RandomRanksComesOutDescending) {
    std::mt19937 random(1995);
    std::uniform_int_distribution<int> rank(-200, 200);  // narrow, so ties are common
    for (int round = 0; round < 50; ++round) {
        std::vector<RankEntry> entries;
        for (int record = 2; record <= 149; ++record) {
            entries.push_back({static_cast<std::int16_t>(rank(random)), static_cast<std::int16_t>(record)});
        }
        auto before = entries;
        SortAll(entries);
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                                   [](const RankEntry& a, const RankEntry& b) { return a.key > b.key; }));
        auto byRecord = [](const RankEntry& a, const RankEntry& b) {
            return a.recordNumber < b.recordNumber;
        };
        // Record numbers are unique and were rising at the start, so sorting by them restores the
        // first order, and each key can be checked against its record.
        std::sort(entries.begin(), entries.end(), byRecord);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].key, before[i].key) << "record " << before[i].recordNumber;
            EXPECT_EQ(entries[i].recordNumber, before[i].recordNumber);
        }
    }
}

}  // namespace
