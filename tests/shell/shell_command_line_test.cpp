// Keyword slots and matching: which modes a command line asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_line.h"

using namespace dvbullet;

namespace {

struct Modes {
    bool help, configure, make;
    bool operator==(const Modes&) const = default;
};

Modes ModesFor(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"C:\\BBS\\DVBULLET.EXE"};
    for (const auto& a : arguments) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    int slotCount = -1;
    auto slots = FillArgumentSlots(static_cast<int>(arguments.size() + 1), argv.data(), slotCount);
    ModeFlags flags = MatchKeywords(slots, slotCount);
    return {flags.help, flags.configure, flags.make};
}

constexpr Modes kHelp{true, false, false};
constexpr Modes kConfigure{false, true, false};
constexpr Modes kMake{false, false, true};

struct Case {
    std::vector<std::string> arguments;
    Modes expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "{";
    for (const auto& a : c.arguments) *os << '"' << a << "\" ";
    *os << "}";
}

class KeywordTable : public testing::TestWithParam<Case> {};

TEST_P(KeywordTable, SetsTheModesOfTheCommandLine) {
    EXPECT_EQ(ModesFor(GetParam().arguments), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, KeywordTable,
    testing::Values(
        Case{{}, kHelp},
        // Help in every spelling; "-?" through its question mark.
        Case{{"help"}, kHelp}, Case{{"HELP"}, kHelp}, Case{{"hElP"}, kHelp}, Case{{"/help"}, kHelp},
        Case{{"/?"}, kHelp}, Case{{"?"}, kHelp}, Case{{"-?"}, kHelp}, Case{{"abc?"}, kHelp},
        // The question mark as fifth character is cut off: no flag, so the default.
        Case{{"abcd?"}, kHelp}, Case{{"abcd?", "make"}, kMake}, Case{{"setup"}, kConfigure},
        Case{{"/setup"}, kConfigure}, Case{{"/set"}, kConfigure}, Case{{"configure"}, kConfigure},
        Case{{"/conf"}, kConfigure}, Case{{"/settings"}, kConfigure}, Case{{"CONFIGURE"}, kConfigure},
        Case{{"SETUP"}, kConfigure},
        // "set" and "sett" are not keywords: help by the default.
        Case{{"set"}, kHelp}, Case{{"settings"}, kHelp}, Case{{"make"}, kMake}, Case{{"/make"}, kMake},
        Case{{"makeit"}, kMake}, Case{{"create"}, kMake}, Case{{"/cre"}, kMake}, Case{{"generate"}, kMake},
        Case{{"/GEN"}, kMake}, Case{{"MaKe"}, kMake},
        // Flags of different arguments add up.
        Case{{"help", "setup"}, {true, true, false}}, Case{{"setup", "make"}, {false, true, true}},
        Case{{"make", "setup"}, {false, true, true}}, Case{{"?", "make"}, {true, false, true}},
        // A question mark among the first four characters spoils any longer keyword.
        Case{{"/Co?"}, kHelp}, Case{{"?Make"}, kHelp}, Case{{"Ma?e"}, kHelp},
        // Arguments after the third are ignored.
        Case{{"x", "y", "z", "make"}, kHelp}, Case{{"x", "y", "make", "setup"}, kMake},
        // Unix habits reach help through the default.
        Case{{"--help"}, kHelp}, Case{{"-h"}, kHelp},
        // Nothing folds but a to z: no crash on empty or foreign bytes.
        Case{{""}, kHelp}, Case{{"", "", "make"}, kMake}, Case{{"\xC3\xA9make"}, kHelp},
        Case{{"M\xC1KE"}, kHelp}, Case{{"m\xFF"}, kHelp}, Case{{std::string(100000, 'x') + "make"}, kHelp},
        Case{{"make" + std::string(100000, 'x')}, kMake}));

TEST(ArgumentSlots, HoldAtMostFourCharactersOfTheFirstThreeArguments) {
    const char* argv[] = {"DVBULLET", "configure", "ab", "", "make", nullptr};
    int slotCount = -1;
    auto slots = FillArgumentSlots(5, argv, slotCount);
    EXPECT_EQ(slotCount, 3);
    EXPECT_EQ(slots[0], "conf");
    EXPECT_EQ(slots[1], "ab");
    EXPECT_EQ(slots[2], "");
}

TEST(ArgumentSlots, CountFollowsTheArguments) {
    const char* argv[] = {"DVBULLET", "a", "b", "c", "d", "e", nullptr};
    const struct {
        int argc;
        int slots;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {6, 3}};
    for (const auto& c : cases) {
        int slotCount = -1;
        FillArgumentSlots(c.argc, argv, slotCount);
        EXPECT_EQ(slotCount, c.slots) << "argc " << c.argc;
    }
}

TEST(KeywordMatching, SlotsBeyondTheCountAreNotSearched) {
    std::array<std::string, 3> slots{"xyz", "make", ""};
    ModeFlags flags = MatchKeywords(slots, 1);
    EXPECT_TRUE(flags.help);
    EXPECT_FALSE(flags.make);
}

}  // namespace
