// A write-protected medium: the game on it is only read, so it serves the
// run; a bulletin folder on it meets a real EROFS, the critical error that
// DOS would have raised. Without a terminal the prompt is not shown and the
// create simply fails.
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

// Runs a make with `folder` bind-mounted read-only in a mount namespace of its own.
ProgramResult MakeWithReadOnly(const ScratchDir& dir, const std::string& program, const std::string& folder) {
    const std::string path = dir / folder;
    const std::string script = "mount --bind " + path + " " + path + " && mount -o remount,bind,ro " + path +
                               " " + path + " && exec " + program + " MAKE";
    return RunProgram("/usr/bin/unshare", "unshare", {"-m", "sh", "-c", script});
}

TEST(ReadOnlyMedium, AGameIsReadFromItAndABulletinCannotBeWrittenOnIt) {
    if (!CanMountPrivately())
        GTEST_SKIP() << "needs root and a private mount namespace (unshare -m) for a read-only bind mount";
    ScratchDir dir;
    std::filesystem::create_directory(dir / "game");
    std::filesystem::create_directory(dir / "out");
    WriteFixtureGame(dir / "game", FixtureGame{});
    WriteFile(dir / "DVBULLET.CFG",
              FixtureConfig(dir / "game/", dir / "out/PLAIN.TXT", dir / "out/ANSI.ANS"));

    const std::string program = dir.LinkProgram();
    ProgramResult game = MakeWithReadOnly(dir, program, "game");
    EXPECT_EQ(game.signal, 0);
    EXPECT_EQ(game.exitCode, 0) << game.err;
    const std::string plain = ReadFile(dir / "out/PLAIN.TXT");
    EXPECT_FALSE(plain.empty());

    ProgramResult out = MakeWithReadOnly(dir, program, "out");
    EXPECT_EQ(out.signal, 0);
    EXPECT_EQ(out.exitCode, 95) << out.err;
    EXPECT_NE(out.err.find("ANSI.ANS"), std::string::npos) << out.err;
    EXPECT_NE(out.err.find("Read-only file system"), std::string::npos) << out.err;
    EXPECT_EQ(ReadFile(dir / "out/PLAIN.TXT"), plain);
}

}  // namespace
