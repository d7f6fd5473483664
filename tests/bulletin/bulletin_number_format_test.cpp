#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "bulletin/number_format.h"

using namespace dvbullet;

namespace {

std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

TEST(InsertThousandsSeparators, GroupsTheIntegerStretch) {
    struct Case {
        std::string source;
        std::string expected;
    };
    const Case cases[] = {
        {"1234567", "1,234,567"},
        {"123456", "123,456"},
        {"1000", "1,000"},
        {"999", "999"},
        {"-1234.50", "-1,234.50"},
        {Blanks(7) + "1234567", "1,234,567"},
        {Blanks(7) + "123", Blanks(7) + "123"},
        {"12.3456", "12.3456"},
        {"1234.5678", "1,234.5678"},  // digits after the point are not grouped
        {"", ""},
        {"abc", "abc"},
        {"+1234", "+1,234"},
        {"-999", "-999"},
        {"1000000000", "1,000,000,000"},
        {"-123456", "-123,456"},
        {Blanks(3) + "-12345", "-12,345"},
        {"4000000", "4,000,000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsertThousandsSeparators(c.source), c.expected) << '"' << c.source << '"';
    }
}

TEST(PadLeftToWidth, RightJustifiesWithoutCutting) {
    struct Case {
        std::string text;
        int width;
        std::string expected;
    };
    const Case cases[] = {
        {"1,234", 18, Blanks(13) + "1,234"},
        {"", 3, Blanks(3)},
        {std::string(18, '9'), 18, std::string(18, '9')},
        {std::string(20, '9'), 18, std::string(20, '9')},
        {"12", 0, "12"},
        {"12", -5, "12"},
        {"12", 3, " 12"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        PadLeftToWidth(text, static_cast<std::int16_t>(c.width));
        EXPECT_EQ(text, c.expected) << '"' << c.text << "\" to " << c.width;
    }
}

// How the bulletin combines the two: a number right-justified in a field,
// grouped, then padded to the same width, stays right-justified.
TEST(NumberFormatting, FieldThenGroupThenPad) {
    struct Case {
        long value;
        std::string expected;
    };
    const Case cases[] = {
        {1234567, Blanks(9) + "1,234,567"},
        {123, Blanks(15) + "123"},
        {0, Blanks(17) + "0"},
        {-1234, Blanks(12) + "-1,234"},
    };
    for (const Case& c : cases) {
        char field[32];
        std::snprintf(field, sizeof field, "%18ld", c.value);
        std::string text = InsertThousandsSeparators(field);
        PadLeftToWidth(text, 18);
        EXPECT_EQ(text, c.expected) << c.value;
    }
}

// The bulletin's numbers are written as printf's "%*ld" and "%*.0f" write
// them: printf itself is the reference, for the values where a formatter of
// its own would most likely differ (ties, signs, the ends of the ranges).
// Infinities and NaNs, whose sign C's printf may write or not, are written
// alike on every host, as the C library of Linux writes them.
TEST(NumberFormatting, NumbersAreWrittenAsPrintfWritesThem) {
    const long counts[] = {0,   7,    -7,     10,         99,           100,      -100,
                           999, 1000, -32768, 2147483647, -2147483648L, LONG_MAX, LONG_MIN};
    for (long value : counts) {
        for (int width : {0, 3, 15, 18, 64, 65}) {
            char expected[80];
            std::snprintf(expected, sizeof expected, "%*ld", width, value);
            EXPECT_EQ(NumberText(value, width), expected) << value << " in " << width;
        }
    }
    const double amounts[] = {0.0,
                              -0.0,
                              0.5,
                              1.5,
                              2.5,
                              -2.5,
                              0.49999999999999994,
                              1e15 + 0.5,
                              123456789012.5,
                              4503599627370497.0,
                              1e300,
                              -1e308,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min()};
    for (double amount : amounts) {
        for (int width : {0, 17, 18}) {
            char expected[400];
            std::snprintf(expected, sizeof expected, "%*.0f", width, amount);
            EXPECT_EQ(WholeAmountText(amount, width), expected) << amount << " in " << width;
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(WholeAmountText(HUGE_VAL, 5), "  inf");
    EXPECT_EQ(WholeAmountText(-HUGE_VAL, 0), "-inf");
    EXPECT_EQ(WholeAmountText(nan, 4), " nan");
    EXPECT_EQ(WholeAmountText(-nan, 5), " -nan");
}

}  // namespace
