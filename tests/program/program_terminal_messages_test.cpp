// The configuration messages on a real terminal: they must still be there
// once the program has given the terminal back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/terminal_program.h"

namespace {

struct MessageCase {
    const char* name;
    const char* keyword;
    bool configIsDirectory;  // else there is no configuration at all
    const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class ConfigMessageOnTerminal : public testing::TestWithParam<MessageCase> {};

TEST_P(ConfigMessageOnTerminal, StaysReadableAfterTheProgramEnds) {
    const MessageCase& c = GetParam();
    ScratchDir dir;
    if (c.configIsDirectory) {
        ASSERT_EQ(mkdir((dir / "DVBULLET.CFG").c_str(), 0755), 0);
    }
    // A shell runs the program, then marks its end and waits for a line.
    std::vector<std::string> argv = {"/bin/sh", "-c", "\"$0\" \"$@\"; s=$?; printf AFTER; read x; exit $s",
                                     dir.LinkProgram(), c.keyword};
    TmuxSession session(argv, dir.path());
    ASSERT_TRUE(session.WaitForText("AFTER"));
    EXPECT_NE(session.CaptureText().find(c.message), std::string::npos) << session.CaptureText();
    session.SendKeys({"Enter"});
    EXPECT_EQ(session.WaitForExit(), 99);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ConfigMessageOnTerminal,
    testing::Values(MessageCase{"MakeWithoutConfiguration", "make", false,
                                "Error opening Configuration file."},
                    MessageCase{"SetupOnADirectory", "setup", true, "Unable to create Configuration File."}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

}  // namespace
