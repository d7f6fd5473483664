// The probe as a scheduled bulletin run meets it: the built program in make
// mode, without a terminal, on sample games with one thing changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// A sample game in game/, and a configuration beside the linked program that
// points at it and at two bulletins.
class Installation {
public:
    // Puts the target folder last, after whatever options the caller gave. The result of the
    // sample program is only noted in sampled, because googletest's ASSERT macros cannot be used
    // in a constructor; the tests assert it themselves.
    explicit Installation(std::vector<std::string> sampleArgs = {}) {
        sampleArgs.push_back(dir / "game");
        sampled = RunProgram(DVSAMPLE_PATH, "dvsample", sampleArgs).exitCode == 0;
        // Starts as 200 zero bytes, so each path is followed by a zero as long as it is shorter
        // than its slot: 60 bytes from offset 0, 70 from 60 and 70 from 130.
        std::string record(200, '\0');
        auto put = [&](std::size_t offset, const std::string& text) {
            record.replace(offset, text.size(), text);
        };
        put(0, dir / "game");
        put(60, dir / "BULLETIN.TXT");
        put(130, dir / "BULLETIN.ANS");
        WriteFile(dir / "DVBULLET.CFG", record);
        program = dir.LinkProgram("DVBULLET");
    }

    // Changes byte 4 and writes the rest back as read, so the overlay keeps its length. A value of
    // 255 becomes the byte 0xFF.
    void SetVersionByte(int value) const {
        std::string overlay = ReadFile(dir / "game/DREVIK.OVR");
        overlay[4] = static_cast<char>(value);
        WriteFile(dir / "game/DREVIK.OVR", overlay);
    }

    ProgramResult Make(const RunOptions& options = {}) const {
        return RunProgram(program, program, {"/MAKE"}, options);
    }

    // True when either file exists, so expecting false demands that both are absent.
    bool BulletinsWritten() const {
        return FileExists(dir / "BULLETIN.TXT") || FileExists(dir / "BULLETIN.ANS");
    }

    ScratchDir dir;
    std::string program;
    bool sampled = false;
};

TEST(ProbeProgram, BothVersionsWithAndWithoutTheBankMakeBulletins) {
    for (const char* version : {"1", "2"}) {
        for (bool bank : {true, false}) {
            SCOPED_TRACE(std::string("version ") + version + (bank ? " with bank" : " without bank"));
            std::vector<std::string> args = {"--version", version};
            if (!bank) args.push_back("--no-bank");
            const Installation game(args);
            ASSERT_TRUE(game.sampled);
            const ProgramResult result = game.Make();
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.err.find("UNKNOWN"), std::string::npos) << result.err;
            EXPECT_TRUE(FileExists(game.dir / "BULLETIN.TXT"));
            EXPECT_TRUE(FileExists(game.dir / "BULLETIN.ANS"));
        }
    }
}

TEST(ProbeProgram, AnUnknownVersionByteEndsWith100) {
    const Installation game;
    ASSERT_TRUE(game.sampled);
    // The three rounds share one installation, so a bulletin left by an earlier round would also
    // fail a later one.
    for (int value : {0, 110, 255}) {
        SCOPED_TRACE("version byte " + std::to_string(value));
        game.SetVersionByte(value);
        const ProgramResult result = game.Make();
        EXPECT_EQ(result.exitCode, 100);
        EXPECT_NE(result.err.find("DREVIK version UNKNOWN!"), std::string::npos) << result.err;
        EXPECT_FALSE(game.BulletinsWritten());
    }
}

TEST(ProbeProgram, AMissingExecutableEndsWith97AndAMissingOverlayWith96) {
    const Installation game;
    ASSERT_TRUE(game.sampled);
    // The order matters: with only the executable gone the run ends with 97, and once the overlay
    // is gone too it ends with 96, so the missing overlay is reported ahead of the missing
    // executable.
    std::filesystem::remove(game.dir / "game/DREVIK.EXE");
    ProgramResult result = game.Make();
    EXPECT_EQ(result.exitCode, 97);
    EXPECT_NE(result.err.find("DREVIK.EXE"), std::string::npos) << result.err;
    std::filesystem::remove(game.dir / "game/DREVIK.OVR");
    result = game.Make();
    EXPECT_EQ(result.exitCode, 96);
    EXPECT_NE(result.err.find("DREVIK.OVR"), std::string::npos) << result.err;
    EXPECT_FALSE(game.BulletinsWritten());
}

// An overlay the run may not read is as good as missing.
TEST(ProbeProgram, AnUnreadableOverlayCountsAsMissing) {
    const Installation game;
    ASSERT_TRUE(game.sampled);
    // The run may happen under another user, so all other files are opened up; otherwise one of
    // them could cause the failure instead of the overlay.
    for (const char* name :
         {"DVBULLET.CFG", "game/DREVIK.EXE", "game/DVDATA.DAT", "game/SHIPFILE.DAT", "game/ZADUVIVE.DAT"})
        chmod((game.dir / name).c_str(), 0666);
    // Without search permission on the folder, no file in it could be reached.
    chmod((game.dir / "game").c_str(), 0777);
    chmod((game.dir / "game/DREVIK.OVR").c_str(), 0);
    RunOptions options;
    // Mode 0 does not keep root from reading, so a test started by root has to give up its
    // privileges for the run.
    options.unprivileged = RunningAsRoot();
    const ProgramResult result = game.Make(options);
    EXPECT_EQ(result.exitCode, 96) << result.err;
    EXPECT_NE(result.err.find("DREVIK.OVR"), std::string::npos) << result.err;
}

}  // namespace
