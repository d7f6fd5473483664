// The bar rows and percentages of the coloured bulletin: worked values that
// hold on every host, and on x86-64 every planet count against the x87 unit.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <random>
#include <string>

#include "bulletin/bar_row.h"
#include "bulletin/planet_section.h"

using namespace dvbullet;

namespace {

// A row's blocks are the share times the width and its percentage is the share plus 0.005, times
// 100, both cut off rather than rounded. So 199 of 200 in 50 columns gives 49.75, hence 49 blocks,
// beside 100%: a bar can fall short of full while its percentage reads 100.
TEST(BarRows, WorkedValues) {
    struct Case {
        int count;
        int total;
        int width;
        int blocks;
        int percentage;
    };
    const Case cases[] = {
        // Planet rows, 50 wide.
        {29, 200, 50, 7, 14},  // stored just below 0.145
        {1, 8, 50, 6, 13},     // 0.125 + the double 0.005 lies just above 0.13
        {1, 200, 50, 0, 0},
        {199, 200, 50, 49, 100},
        {1, 3, 50, 16, 33},
        {2, 3, 50, 33, 67},
        {5, 5, 50, 50, 100},
        {0, 5, 50, 0, 0},
        // Credit and fighter rows, 28 wide.
        {1, 4, 28, 7, 25},
        {3, 4, 28, 21, 75},
        {1, 3, 28, 9, 33},
        {2, 3, 28, 18, 67},
        {1, 2, 28, 14, 50},
        {1, 8, 28, 3, 13},
        {7, 8, 28, 24, 88},
        {1, 1, 28, 28, 100},
        {1, 200, 28, 0, 0},
        {29, 200, 28, 4, 14},
    };
    for (const Case& c : cases) {
        const BarRow row = MeasureBar(CountFraction(c.count, c.total), c.width);
        EXPECT_EQ(row.length, c.blocks) << c.count << "/" << c.total << " in " << c.width;
        EXPECT_EQ(row.percentage, c.percentage) << c.count << "/" << c.total << " in " << c.width;
        // Scaling both numbers by a million leaves the share as it was, so the amount path has to
        // give the same blocks and percentage as the count path.
        const BarRow money = MeasureBar(AmountFraction(c.count * 1e6, c.total * 1e6), c.width);
        EXPECT_EQ(money.length, c.blocks) << "credits " << c.count << "/" << c.total;
        EXPECT_EQ(money.percentage, c.percentage) << "credits " << c.count << "/" << c.total;
    }
}

// This percentage adds 0.5 after multiplying by 100 and works on the quotient before it is
// narrowed to a float. Hence 29 of 200 is 15 here but 14 in a bar row, and 1 of 200 is 1 here but
// 0 there. For 21 of 40 the result is 52, not 53, because 0.525 has no exact binary form and the
// value lands just below.
TEST(BarRows, CitadelPercentageUsesTheUnroundedQuotient) {
    struct Case {
        int citadels;
        int planets;
        int percentage;
    };
    const Case cases[] = {
        {29, 200, 15}, {21, 40, 52}, {1, 200, 1}, {2, 3, 67}, {0, 5, 0}, {5, 5, 100}, {1, 8, 13}, {1, 3, 33},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            CitadelPercentage(static_cast<std::int16_t>(c.citadels), static_cast<std::int16_t>(c.planets)),
            c.percentage)
            << c.citadels << "/" << c.planets;
    }
}

// The text is as long as the width whatever length comes in: below zero counts as no blocks, above
// the width as a full bar. MeasureBar relies on this, since it passes on lengths outside the bar.
TEST(BarRows, BarTextKeepsItsWidth) {
    struct Case {
        int length;
        int width;
        std::string expected;
    };
    const Case cases[] = {
        {0, 28, std::string(28, ' ')},
        {-3, 28, std::string(28, ' ')},
        {7, 28, std::string(7, '\xB1') + std::string(21, ' ')},
        {28, 28, std::string(28, '\xB1')},
        {29, 28, std::string(28, '\xB1')},
        {32767, 50, std::string(50, '\xB1')},
        {49, 50, std::string(49, '\xB1') + " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BarText(static_cast<std::int16_t>(c.length), c.width), c.expected) << c.length;
    }
}

TEST(BarRows, RowTextEndsWithThePercentageAndTheBorder) {
    // 0.125 of 28 is 3.5, cut to 3 blocks and followed by 25 blanks. The percentage is
    // right-justified in three columns, so the border stays in its place from 0 to 100.
    EXPECT_EQ(BarRowText(0.125f, 28),
              std::string(3, '\xB1') + std::string(25, ' ') + "   ( 13%)   \x1b[0;34;40m\xBA\r\n");
    EXPECT_EQ(BarRowText(1.0f, 50), std::string(50, '\xB1') + "   (100%)   \x1b[0;34;40m\xBA\r\n");
    EXPECT_EQ(BarRowText(0.0f, 50), std::string(50, ' ') + "   (  0%)   \x1b[0;34;40m\xBA\r\n");
}

// Negative fighter counts can put a fraction outside 0 to 1: the bar stays
// within its width, the percentage prints as computed (within 16 bits).
TEST(BarRows, FractionsOutsideZeroToOne) {
    const BarRow negative = MeasureBar(CountFraction(-5, 10), 28);
    // The length is not limited to the bar here: -0.5 times 28 stays -14, and BarText turns it
    // into blanks.
    EXPECT_EQ(negative.length, -14);
    EXPECT_EQ(negative.percentage, -49);  // (-0.5 + 0.005) * 100 toward zero
    EXPECT_EQ(BarRowText(CountFraction(-5, 10), 28),
              std::string(28, ' ') + "   (-49%)   \x1b[0;34;40m\xBA\r\n");
    const BarRow over = MeasureBar(CountFraction(30, 10), 28);
    EXPECT_EQ(over.length, 84);
    // 3 plus 0.005, times 100, is 300.5, cut to 300.
    EXPECT_EQ(over.percentage, 300);
    EXPECT_EQ(BarRowText(CountFraction(30, 10), 28),
              std::string(28, '\xB1') + "   (300%)   \x1b[0;34;40m\xBA\r\n");
    const BarRow huge = MeasureBar(CountFraction(2000000000, 1), 28);
    // Results beyond 16 bits stop at the ends of the range, 32767 and -32768, instead of wrapping
    // around to a value of the other sign.
    EXPECT_EQ(huge.length, 32767);
    EXPECT_EQ(huge.percentage, 32767);
    EXPECT_EQ(MeasureBar(CountFraction(-2000000000, 1), 28).percentage, -32768);
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64

struct X87Bar {
    int length;
    int percentage;
};

X87Bar X87Measure(float fraction, int width) {
    const long double stored = fraction;
    return {static_cast<int>(stored * width), static_cast<int>((stored + 0.005) * 100)};
}

TEST(BarRowsAgainstX87, EveryPlanetCount) {
    for (int planets = 1; planets <= 148; ++planets) {
        for (int count = 0; count <= planets; ++count) {
            // The unrounded quotient serves the Citadel percentage; the float made from it serves
            // the bar rows. Using one for both would change results such as 29 of 200.
            const long double quotient = static_cast<long double>(count) / planets;
            const float fraction = static_cast<float>(quotient);
            // Comparing the bits demands the very same float, where a comparison with a tolerance
            // would hide a last-bit difference that can move a block or a percentage.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(CountFraction(count, planets)),
                      std::bit_cast<std::uint32_t>(fraction));
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): plus 0.5 and truncated, as the x87 code does
            const int percentage = static_cast<int>(quotient * 100 + 0.5);
            ASSERT_EQ(CitadelPercentage(static_cast<std::int16_t>(count), static_cast<std::int16_t>(planets)),
                      percentage)
                << count << "/" << planets;
            for (const int width : {kPlanetBarWidth, kMoneyBarWidth}) {
                const BarRow row = MeasureBar(fraction, width);
                const X87Bar want = X87Measure(fraction, width);
                ASSERT_EQ(row.length, want.length) << count << "/" << planets << " in " << width;
                ASSERT_EQ(row.percentage, want.percentage) << count << "/" << planets << " in " << width;
            }
        }
    }
}

TEST(BarRowsAgainstX87, CreditAndFighterShares) {
    // The fixed seed gives the same sequence in every run, so a failure can be repeated.
    std::mt19937_64 random(1234);
    for (int i = 0; i < 200000; ++i) {
        // Totals run from 0.01 to about 20 billion in steps of a hundredth; the added 0.01 keeps
        // the divisor off zero.
        const double total = static_cast<double>(random() % 2000000000000ull) / 100.0 + 0.01;
        const double amount = total * static_cast<double>(random() % 1000001) / 1000000.0;
        const float fraction = static_cast<float>(static_cast<long double>(amount) / total);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(AmountFraction(amount, total)),
                  std::bit_cast<std::uint32_t>(fraction));
        const auto fighters = static_cast<std::int32_t>(random() % 3000000) + 1;
        // The modulus is one more than the fighters, so a part can equal the whole and a share of
        // exactly 1 can occur.
        const auto part = static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(fighters + 1));
        const float share = static_cast<float>(static_cast<long double>(part) / fighters);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(CountFraction(part, fighters)),
                  std::bit_cast<std::uint32_t>(share));
        for (const float f : {fraction, share}) {
            const BarRow row = MeasureBar(f, kMoneyBarWidth);
            const X87Bar want = X87Measure(f, kMoneyBarWidth);
            ASSERT_EQ(row.length, want.length) << f;
            ASSERT_EQ(row.percentage, want.percentage) << f;
        }
    }
}

#endif

}  // namespace
