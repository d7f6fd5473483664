// A game directory on a write-protected medium: the open for reading and
// writing meets a real EROFS, the critical error that DOS would have raised.
// Without a terminal the prompt is not shown and the open simply fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/bulletin_game_fixture.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

bool CanMountPrivately() {
    if (!RunningAsRoot() || !std::filesystem::exists("/usr/bin/unshare")) return false;
    ProgramResult probe = RunProgram("/usr/bin/unshare", "unshare", {"-m", "true"});
    return probe.exitCode == 0;
}

TEST(ReadOnlyMedium, GameOnAReadOnlyMountIsReportedAndEndsWith96) {
    if (!CanMountPrivately())
        GTEST_SKIP() << "needs root and a private mount namespace (unshare -m) for a read-only bind mount";
    ScratchDir dir;
    std::filesystem::create_directory(dir / "game");
    std::filesystem::create_directory(dir / "out");
    WriteFixtureGame(dir / "game", FixtureGame{});
    WriteFile(dir / "DVBULLET.CFG",
              FixtureConfig(dir / "game/", dir / "out/PLAIN.TXT", dir / "out/ANSI.ANS"));
    const std::string program = dir.LinkProgram();
    const std::string game = dir / "game";
    const std::string script = "mount --bind " + game + " " + game + " && mount -o remount,bind,ro " + game +
                               " " + game + " && exec " + program + " MAKE";

    ProgramResult result = RunProgram("/usr/bin/unshare", "unshare", {"-m", "sh", "-c", script});

    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 96) << result.err;
    EXPECT_NE(result.err.find("DREVIK.OVR"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Read-only file system"), std::string::npos) << result.err;
    EXPECT_FALSE(FileExists(dir / "out/PLAIN.TXT"));
    EXPECT_FALSE(FileExists(dir / "out/ANSI.ANS"));
}

}  // namespace
