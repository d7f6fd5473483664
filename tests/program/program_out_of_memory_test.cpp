// A run that finds too little memory: it ends with the screen layer's own
// message and 254, never by a signal, and leaves the previous bulletins as
// they were with nothing of its own beside them.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "modes/make_mode.h"
#include "screen/program_end.h"
#include "support/bulletin_game_fixture.h"
#include "support/fake_screen.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

const std::string kNoMemory = "\nInsufficient memory for program -- exiting!\a\n";
const std::string kOldPlain = "the plain bulletin of the night before\r\n";
const std::string kOldAnsi = "\x1b[0;1mthe ANSI bulletin of the night before\r\n";

// A clock whose date cannot be had: the run has created both bulletins by
// the time it asks for the date of the title.
class ClockWithoutMemory : public FakeClock {
public:
    LocalDateTime LocalNow() override { throw std::bad_alloc(); }
};

[[gnu::noinline]] int NoMemory() { throw std::bad_alloc(); }
// An exception cannot leave it: the C++ run time ends the program instead.
// cppcheck-suppress throwInNoexceptFunction ; that end is what is tested
int NoMemoryWhereNoExceptionMayPass() noexcept { return NoMemory(); }

class OutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "game");
        FixtureGame game;
        for (int record = 2; record < 150; ++record)
            game.traders.push_back({.record = record, .name = "Trader " + std::to_string(record), .rank = 3});
        game.planets = {{.number = 2, .levelCode = 1}};
        WriteFixtureGame(dir / "game", game);
        WriteFile(dir / "DVBULLET.CFG", FixtureConfig(dir / "game", dir / "BULL.TXT", dir / "BULL.ANS"));
        WriteFile(dir / "BULL.TXT", kOldPlain);
        WriteFile(dir / "BULL.ANS", kOldAnsi);
    }

    // The previous pair, and nothing the run made beside it.
    void ExpectPreviousBulletinsAlone() {
        EXPECT_EQ(ReadFile(dir / "BULL.TXT"), kOldPlain);
        EXPECT_EQ(ReadFile(dir / "BULL.ANS"), kOldAnsi);
        EXPECT_EQ(Entries(dir.path()),
                  (std::vector<std::string>{"BULL.ANS", "BULL.TXT", "DVBULLET.CFG", "dvbullet", "game"}));
    }

    ScratchDir dir;
};

TEST_F(OutOfMemory, InsideTheMakeRunEndsWith254AndKeepsThePreviousBulletins) {
    const std::string program = dir.LinkProgram();
    const ProgramResult r = RunInChild([&] {
        FakeScreen screen;
        ClockWithoutMemory clock;
        RunToProgramEnd([&] { return RunMakeMode(program); });
    });
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 254);
    EXPECT_EQ(r.err, kNoMemory);
    ExpectPreviousBulletinsAlone();
}

// Kibibytes of a line of /proc/self/status ("VmData:    1234 kB").
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// The make run in a process that may take only `room` KiB more than it has
// (of data space, or of address space): memory runs out wherever the run
// happens to be. It ends with an exit code; when it could not finish, the
// previous bulletins stay, alone.
struct Limit {
    int resource;
    const char* field;
};

TEST_F(OutOfMemory, RunningOutAnywhereInTheRunEndsWithAnExitCode) {
    const std::string program = dir.LinkProgram();
    for (const Limit limit : {Limit{RLIMIT_DATA, "VmData"}, Limit{RLIMIT_AS, "VmSize"}}) {
        int outOfMemory = 0;
        for (long room = 0; room <= 4096; room += 8) {
            SCOPED_TRACE(std::string(limit.field) + " + " + std::to_string(room) + " KiB");
            WriteFile(dir / "BULL.TXT", kOldPlain);
            WriteFile(dir / "BULL.ANS", kOldAnsi);
            const ProgramResult r = RunInChild([&] {
                FakeScreen screen;
                FakeClock clock;
                malloc_trim(0);  // the free memory this process kept goes back
                const auto bytes = static_cast<rlim_t>(StatusKiB(limit.field) + room) * 1024;
                const rlimit cap{bytes, bytes};
                if (setrlimit(limit.resource, &cap) != 0) _exit(125);
                RunToProgramEnd([&] { return RunMakeMode(program); });
            });
            ASSERT_EQ(r.signal, 0);
            if (r.exitCode == 0) break;
            if (r.exitCode == 254) {
                ++outOfMemory;
                EXPECT_EQ(r.err, kNoMemory);
            }
            ExpectPreviousBulletinsAlone();
        }
        EXPECT_GT(outOfMemory, 0) << limit.field;
    }
}

TEST_F(OutOfMemory, WhereNoExceptionMayPassEndsTheSameWay) {
    const ProgramResult r = RunInChild([] { RunToProgramEnd(NoMemoryWhereNoExceptionMayPass); });
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 254);
    EXPECT_EQ(r.err, kNoMemory);
}

// The built program with less room for data than it needs, from the
// smallest room in which it can start at all to one in which it runs
// through: each run ends with an exit code, and at least one finds too
// little memory.
TEST_F(OutOfMemory, TheBuiltProgramInLittleRoomEndsWithAnExitCodeNeverASignal) {
    const std::string program = dir.LinkProgram();
    int outOfMemory = 0;
    for (long kib = 300; kib <= 1024; kib += 8) {
        SCOPED_TRACE("ulimit -d " + std::to_string(kib));
        WriteFile(dir / "BULL.TXT", kOldPlain);
        WriteFile(dir / "BULL.ANS", kOldAnsi);
        RunOptions options;
        options.dataLimitKiB = kib;
        const ProgramResult r = RunProgram(program, program, {"MAKE"}, options);
        ASSERT_EQ(r.signal, 0);
        if (r.exitCode == 0) {
            EXPECT_NE(ReadFile(dir / "BULL.TXT"), kOldPlain);
            break;
        }
        ASSERT_EQ(r.exitCode, 254) << r.err;
        EXPECT_EQ(r.err, kNoMemory);
        ExpectPreviousBulletinsAlone();
        ++outOfMemory;
    }
    EXPECT_GT(outOfMemory, 0);
}

}  // namespace
