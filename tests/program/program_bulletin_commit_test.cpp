// How the make run puts its bulletins in place when other runs share their
// folders: the built program, run as a scheduled job runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/bulletin_game_fixture.h"
#include "support/held_folder.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// An installation of its own (program link, configuration, game with one
// trader of the given name) whose bulletins go to the shared folder.
std::string Install(const ScratchDir& dir, const std::string& name, const std::string& trader) {
    fs::create_directories(dir / (name + "/game"));
    FixtureGame game;
    game.traders = {{.record = 2, .name = trader, .rank = 5}};
    WriteFixtureGame(dir / (name + "/game"), game);
    WriteFile(dir / (name + "/DVBULLET.CFG"),
              FixtureConfig(dir / (name + "/game/"), dir / "shared/BULL.TXT", dir / "shared/BULL.ANS"));
    std::string program = dir / (name + "/dvbullet");
    fs::create_symlink(DVBULLET_PATH, program);
    return program;
}

pid_t Start(const std::string& program) {
    pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execl(program.c_str(), program.c_str(), "MAKE", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

int Finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool Holds(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// Two configurations that share their bulletin paths, run side by side
// again and again: each time both bulletins come from one and the same run.
TEST(BulletinCommit, RunsSharingAFolderNeverMixTheirBulletins) {
    ScratchDir dir;
    fs::create_directory(dir / "shared");
    const std::string alpha = Install(dir, "alpha", "Alphonse Quill");
    const std::string bravo = Install(dir, "bravo", "Bettina Rook");
    for (int round = 0; round < 40; ++round) {
        const pid_t a = Start(alpha);
        const pid_t b = Start(bravo);
        ASSERT_EQ(Finish(a), 0) << round;
        ASSERT_EQ(Finish(b), 0) << round;
        const std::string plain = ReadFile(dir / "shared/BULL.TXT");
        const std::string ansi = ReadFile(dir / "shared/BULL.ANS");
        ASSERT_NE(Holds(plain, "Alphonse Quill"), Holds(plain, "Bettina Rook")) << round;
        ASSERT_EQ(Holds(plain, "Alphonse Quill"), Holds(ansi, "Alphonse Quill"))
            << "mixed in round " << round;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "shared"), fs::directory_iterator{}), 2);
}

// A run finds the folder locked by another: it waits, then does its work,
// and clears what a killed run left beside the bulletins.
TEST(BulletinCommit, ARunWaitsForTheOtherAndClearsALeftover) {
    ScratchDir dir;
    fs::create_directory(dir / "shared");
    const std::string alpha = Install(dir, "alpha", "Alphonse Quill");
    WriteFile(dir / "shared/.BULL.ANS.dvbullet-Ab3dE9", "left by a run killed on the way");
    LockedFolder other(dir / "shared");
    ASSERT_TRUE(other.taken());
    const pid_t run = Start(alpha);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    EXPECT_EQ(waitpid(run, &status, WNOHANG), 0) << "ended while the folder was locked";
    EXPECT_FALSE(FileExists(dir / "shared/BULL.TXT"));
    other.LetGo();
    EXPECT_EQ(Finish(run), 0);
    EXPECT_TRUE(Holds(ReadFile(dir / "shared/BULL.TXT"), "Alphonse Quill"));
    EXPECT_FALSE(FileExists(dir / "shared/.BULL.ANS.dvbullet-Ab3dE9"));
}

}  // namespace
