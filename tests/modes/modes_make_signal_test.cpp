// A make run ended by a signal between the two renames that put its
// bulletins in place: the end handler finishes the second rename, or puts
// the first bulletin back where it cannot, so callers find both bulletins
// new or both old. The run goes on in a child process, which the signal ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/host_call.h"
#include "modes/make_mode.h"
#include "support/bulletin_game_fixture.h"
#include "support/fake_clock.h"
#include "support/fake_screen.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

namespace fs = std::filesystem;

// The seam: the plain bulletin's rename is the second; when it is reached,
// the first is done. `blockPlain` makes the plain bulletin's place a folder
// that no file can be renamed over.
std::string seamFolder;
bool blockPlain = false;
int SignalAtThePlainRename(DosOperation operation, const std::string& hostPath) {
    if (operation != DosOperation::Rename || !hostPath.ends_with("/BULL.TXT")) return 0;
    if (blockPlain) {
        fs::remove(seamFolder + "/BULL.TXT");
        fs::create_directories(seamFolder + "/BULL.TXT/taken");
    }
    raise(SIGTERM);
    return 0;
}

class MakeSignalTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir / "game");
        FixtureGame game;
        game.traders = {{.record = 2, .name = "Ann Quill", .rank = 1, .credits = 10}};
        WriteFixtureGame(dir / "game", game);
        WriteFile(dir / "DVBULLET.CFG", FixtureConfig(dir / "game/", dir / "BULL.TXT", dir / "BULL.ANS"));
        seamFolder = dir.path();
    }
    ProgramResult MakeUntilTheSeam() {
        return RunInChild([&] {
            FakeScreen screen;
            FakeClock clock;
            SetDosFaultInjector(SignalAtThePlainRename);
            RunMakeMode(dir / "dvbullet");
        });
    }
    void WritePrevious() {
        WriteFile(dir / "BULL.TXT", "yesterday's plain bulletin");
        WriteFile(dir / "BULL.ANS", "yesterday's ANSI bulletin");
    }
    bool IsNew(const std::string& name) {
        return ReadFile(dir / name).find("Ann Quill") != std::string::npos;
    }

    ScratchDir dir;
};

TEST_F(MakeSignalTest, ASignalBetweenTheRenamesLetsTheSecondFinish) {
    for (const bool previous : {true, false}) {
        fs::remove(dir / "BULL.TXT");
        fs::remove(dir / "BULL.ANS");
        if (previous) WritePrevious();
        blockPlain = false;
        const ProgramResult run = MakeUntilTheSeam();
        EXPECT_EQ(run.signal, SIGTERM) << run.err;
        EXPECT_TRUE(IsNew("BULL.ANS")) << previous;
        EXPECT_TRUE(IsNew("BULL.TXT")) << previous;
        EXPECT_EQ(Entries(dir.path()),
                  (std::vector<std::string>{"BULL.ANS", "BULL.TXT", "DVBULLET.CFG", "game"}));
    }
}

TEST_F(MakeSignalTest, WhereTheSecondCannotFinishTheFirstGoesBack) {
    for (const bool previous : {true, false}) {
        fs::remove_all(dir / "BULL.TXT");
        fs::remove(dir / "BULL.ANS");
        if (previous) WritePrevious();
        blockPlain = true;
        const ProgramResult run = MakeUntilTheSeam();
        EXPECT_EQ(run.signal, SIGTERM) << run.err;
        if (previous) {
            EXPECT_EQ(ReadFile(dir / "BULL.ANS"), "yesterday's ANSI bulletin");
        } else {
            EXPECT_FALSE(FileExists(dir / "BULL.ANS"));
        }
        std::vector<std::string> expected = {"BULL.TXT", "DVBULLET.CFG", "game"};
        if (previous) expected.insert(expected.begin(), "BULL.ANS");
        EXPECT_EQ(Entries(dir.path()), expected) << "nothing left beside them";
    }
}

}  // namespace
