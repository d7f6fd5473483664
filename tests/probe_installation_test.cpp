/*
 * Runs the installation probe on handmade game files and checks the version, ship names, totals,
 * screen message and exit codes it produces. The byte at offset 4 of the overlay selects the
 * version, and the version selects where in the executable the 16 names are read. Results land in
 * globals, which the tests read after the call. Failures end the process, so those cases run in a
 * child process that reports its screen on standard error for the parent to match.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "config/bulletin_config.h"
#include "gamedata/game_totals.h"
#include "gamedata/installation_probe.h"
#include "screen/keyboard.h"
#include "screen/screen_buffer.h"
#include "screen/window.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// The progress window of a bulletin run: rows 8 to 16, columns 9 to 69; its
// inside begins at screen row 9, column 10, and is 59 columns wide.
constexpr int kRow6OnScreen = 15;
constexpr int kInsideLeft = 10;

// Takes screen coordinates, not window ones, so callers add kInsideLeft themselves.
std::string ScreenText(int row, int col, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(Screen().at(row, col + static_cast<int>(i)).ch);
    return text;
}

int ScreenAttr(int row, int col) { return Screen().at(row, col).attr; }

// Says on standard error what the screen showed when a wait began, so a
// death test can see it.
class ReportingKeys : public KeySource {
public:
    void Flush() override {}
    int Wait(long milliseconds) override {
        // The colour is read at inside column 6, where the centred 47-character message begins.
        // The unknown-version test matches this line literally, so the two must change together.
        std::fprintf(stderr, "[wait %ld ms; windows %d; row 6: %s; attr %02X]\n", milliseconds, WinOpenCount(),
                     ScreenText(kRow6OnScreen, kInsideLeft, 59).c_str(), ScreenAttr(kRow6OnScreen, kInsideLeft + 6));
        return KeyNone;
    }
};

// Reads the colour at inside column 18, where the version message begins. Being an atexit handler,
// it reports only when the process ends through exit().
void ReportScreenAtExit() {
    std::fprintf(stderr, "[exit; windows %d; row 6: %s; attr %02X]\n", WinOpenCount(),
                 ScreenText(kRow6OnScreen, kInsideLeft, 59).c_str(), ScreenAttr(kRow6OnScreen, kInsideLeft + 18));
}

// An entry is a length byte and 22 bytes of text, 23 in all. The length is given apart from the
// name so that tests can make them disagree: Entry("Cut", 6) is a 6, "Cut" and 19 fillers.
std::string Entry(const std::string& name, std::uint8_t lengthByte, char filler = '#') {
    std::string entry(1, static_cast<char>(lengthByte));
    entry += name;
    entry.resize(23, filler);  // bytes behind the name are ignored
    return entry;
}

class Probe : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScreen();
        // The probe prints into a window that is already open; this one takes the progress
        // window's place and accounts for the first window in the counts below.
        WinOpenCentred(3, 0, 0, 8, 60, 0x80, 0x0F, 0x0F);
        bulletinConfig.gameDirectory = dir.path() + "/";
        SetKeySource(std::make_unique<ReportingKeys>());
    }
    void TearDown() override {
        WinCloseAll();
        SetKeySource(nullptr);
    }

    void WriteOverlay(int versionByte, std::size_t size = 4096) {
        std::string bytes(size, '\x55');
        // The filler 0x55 is 85, no known version, so reading at a wrong offset would show. A size
        // of 4 or less leaves the version byte out.
        if (size > 4) bytes[4] = static_cast<char>(versionByte);
        WriteFile(dir / "DREVIK.OVR", bytes);
    }

    // Name lists at both offsets, with different names, so the offset shows.
    void WriteExecutable(std::size_t size = 100000) {
        std::string bytes(size, '\x33');
        std::string v1, v2;
        for (int i = 0; i < 16; ++i) {
            // The length counts the two-byte colour code as well: "~cOne 0" is 7 bytes, though its
            // plain name has 5.
            const std::string one = "~cOne " + std::to_string(i), two = "~dTwo " + std::to_string(i);
            v1 += Entry(one, static_cast<std::uint8_t>(one.size()));
            v2 += Entry(two, static_cast<std::uint8_t>(two.size()));
        }
        // Each list takes 16 * 23 = 368 bytes and the offsets are 768 apart, so they do not
        // overlap. The size must be at least 85398, or replace throws.
        bytes.replace(84630, v1.size(), v1);
        bytes.replace(85398, v2.size(), v2);
        bytes.resize(size);
        WriteFile(dir / "DREVIK.EXE", bytes);
    }

    ScratchDir dir;
};

TEST_F(Probe, VersionByte111IsVersion1WithNamesAt84630) {
    WriteOverlay(111);
    WriteExecutable();
    ProbeInstallation();
    EXPECT_EQ(gameVersion, 1);
    // Centred: 59 / 2 - 22 / 2 = 18 inside the window.
    EXPECT_EQ(ScreenText(kRow6OnScreen, kInsideLeft + 18, 22), "DREVIK is version 1.03");
    EXPECT_EQ(ScreenAttr(kRow6OnScreen, kInsideLeft + 18), 0x02);
    // Column 39 is the message's last cell, 18 + 22 - 1, so both ends are checked for colour.
    EXPECT_EQ(ScreenAttr(kRow6OnScreen, kInsideLeft + 39), 0x02);
    EXPECT_EQ(shipTypeTable[0].plainName, "One 0");
    EXPECT_EQ(shipTypeTable[0].ansiName, "\x1b[0;32;40mOne 0");
    EXPECT_EQ(shipTypeTable[15].plainName, "One 15");
}

TEST_F(Probe, VersionByte162IsVersion2WithNamesAt85398) {
    WriteOverlay(162);
    WriteExecutable();
    ProbeInstallation();
    EXPECT_EQ(gameVersion, 2);
    // One character more, but 59 / 2 - 23 / 2 is 18 again in whole numbers.
    EXPECT_EQ(ScreenText(kRow6OnScreen, kInsideLeft + 18, 23), "DREVIK is version 1.03d");
    EXPECT_EQ(ScreenAttr(kRow6OnScreen, kInsideLeft + 40), 0x02);
    EXPECT_EQ(shipTypeTable[0].plainName, "Two 0");
    EXPECT_EQ(shipTypeTable[9].ansiName, "\x1b[0;33;40mTwo 9");
    EXPECT_EQ(shipTypeTable[15].plainName, "Two 15");
}

TEST_F(Probe, ClearsTheTotals) {
    WriteOverlay(162);
    WriteExecutable();
    // Set to other values first, so that the zeros afterwards can come only from the probe.
    gameTotals.planetCount = 3;
    gameTotals.citadelLevelCount[4] = 1;
    gameTotals.creditsInBank = 12.5;
    gameTotals.fightersTotal = -4;
    ProbeInstallation();
    EXPECT_EQ(gameTotals.planetCount, 0);
    EXPECT_EQ(gameTotals.citadelLevelCount[4], 0);
    EXPECT_EQ(gameTotals.creditsInBank, 0.0);
    EXPECT_EQ(gameTotals.fightersTotal, 0);
}

TEST_F(Probe, LengthBytesAboveTwentyTwoTakeTwentyTwoCharacters) {
    WriteOverlay(111);
    // The zeros put the list exactly at version 1's offset.
    std::string bytes(84630, '\0');
    bytes += Entry("ABCDEFGHIJKLMNOPQRSTUV", 255);
    // 23 is the first length over the limit; the 22 characters taken are the name and 17 fillers.
    bytes += Entry("Short", 23);
    bytes += Entry("", 0);
    // Only the first colour code is taken as one; the second stays in the name as text.
    bytes += Entry("~b~bRed", 7);
    for (int i = 4; i < 16; ++i) bytes += Entry("N", 1);
    WriteFile(dir / "DREVIK.EXE", bytes);
    ProbeInstallation();
    EXPECT_EQ(shipTypeTable[0].plainName, "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(shipTypeTable[1].plainName, "Short" + std::string(17, '#'));
    EXPECT_EQ(shipTypeTable[2].plainName, "");
    EXPECT_EQ(shipTypeTable[2].ansiName, "");
    EXPECT_EQ(shipTypeTable[3].plainName, "~bRed");
    EXPECT_EQ(shipTypeTable[3].ansiName, "\x1b[0;31;40m~bRed");
}

TEST_F(Probe, ANameListCutShortReadsZerosBehindTheEnd) {
    WriteOverlay(111);
    std::string bytes(84630, '\0');
    for (int i = 0; i < 16; ++i) bytes += Entry("Full " + std::to_string(i), 6);
    WriteFile(dir / "DREVIK.EXE", bytes);
    // Without this first pass, names left over from an earlier probe could not be told from empty
    // ones.
    ProbeInstallation();  // fills every entry
    ASSERT_EQ(shipTypeTable[5].plainName, "Full 5");
    // Now the file ends inside entry 3's characters: its length byte says 6,
    // but only "Cut" is there.
    bytes.resize(84630 + 3 * 23);
    // Four bytes remain of entry 3: its length and three letters.
    bytes += Entry("Cut", 6).substr(0, 4);
    WriteFile(dir / "DREVIK.EXE", bytes);
    ProbeInstallation();
    EXPECT_EQ(shipTypeTable[2].plainName, "Full 2");
    // The explicit length keeps the three zeros, at which a plain literal would end.
    EXPECT_EQ(shipTypeTable[3].plainName, std::string("Cut\0\0\0", 6));
    for (int i = 4; i < 16; ++i) EXPECT_EQ(shipTypeTable[static_cast<std::size_t>(i)].plainName, "") << i;
}

using ProbeDeathTest = Probe;

// GoogleTest runs suites whose names end in DeathTest before the others, hence the second name for
// the same fixture.
TEST_F(ProbeDeathTest, UnknownVersionBytesEndWith100AfterTheMessage) {
    WriteExecutable();
    // 47 characters centred: 59 / 2 - 47 / 2 = 6 inside the window.
    const std::string row6 = std::string(6, ' ') + "DREVIK version UNKNOWN! -- Press a key to exit." + std::string(6, ' ');
    const std::string wait = "[wait " + std::to_string(TicksToMilliseconds(400)) + " ms; windows 1; row 6: " + row6 +
                             "; attr 0C]";
    for (int versionByte : {0, 110, 112, 161, 163, 255}) {
        SCOPED_TRACE("version byte " + std::to_string(versionByte));
        WriteOverlay(versionByte);
        // The statement runs in a child process, so the handler is registered there alone and the
        // parent's window is still open for the next round. No window may be left when the child
        // exits.
        EXPECT_EXIT(
            {
                std::atexit(ReportScreenAtExit);
                ProbeInstallation();
            },
            ::testing::ExitedWithCode(100),
            AllOf(HasSubstr(wait), HasSubstr("[exit; windows 0;"),
                  HasSubstr("dvbullet: DREVIK version UNKNOWN! (byte " + std::to_string(versionByte) + " ")));
    }
}

TEST_F(ProbeDeathTest, AnOverlayWithoutAByteAtOffsetFourIsUnknown) {
    WriteExecutable();
    // Four bytes are offsets 0 to 3, so the 111 is never written.
    WriteOverlay(111, 4);
    EXPECT_EXIT(ProbeInstallation(), ::testing::ExitedWithCode(100), HasSubstr("UNKNOWN"));
}

TEST_F(ProbeDeathTest, AMissingOverlayEndsWith96) {
    WriteExecutable();
    EXPECT_EXIT(ProbeInstallation(), ::testing::ExitedWithCode(96), HasSubstr("DREVIK.OVR"));
}

TEST_F(ProbeDeathTest, AMissingExecutableEndsWith97AfterTheVersionMessage) {
    WriteOverlay(162);
    // The file error report waits on top of the progress window; when it has
    // closed, the version stands on row 6 of the progress window.
    const std::string row6 = std::string(18, ' ') + "DREVIK is version 1.03d" + std::string(18, ' ');
    // Unlike an unknown version, this ending leaves the progress window open: two windows during
    // the report, one at exit.
    EXPECT_EXIT(
        {
            std::atexit(ReportScreenAtExit);
            ProbeInstallation();
        },
        ::testing::ExitedWithCode(97),
        AllOf(HasSubstr("DREVIK.EXE: File not found"), HasSubstr("ms; windows 2;"),
              HasSubstr("[exit; windows 1; row 6: " + row6 + "; attr 02]")));
}

// DOS opens game files for writing too: one that is read-only is missing.
TEST_F(ProbeDeathTest, AnUnreadableOverlayCountsAsMissing) {
    WriteOverlay(111);
    WriteExecutable();
    chmod((dir / "DREVIK.OVR").c_str(), 0);
    chmod((dir / "DREVIK.EXE").c_str(), 0666);
    // Permission bits do not stop root, so the child gives up its rights first. The group must
    // change before the user, since an ordinary user may not change it. If either call fails, exit
    // code 1 fails the test.
    EXPECT_EXIT(
        {
            if (RunningAsRoot() && (setgid(UnprivilegedGid()) != 0 || setuid(UnprivilegedUid()) != 0)) std::_Exit(1);
            ProbeInstallation();
        },
        ::testing::ExitedWithCode(96), HasSubstr("DREVIK.OVR"));
}

}  // namespace
