// The look at the installed game: the version byte of the overlay and the
// ship-type names in the executable, read from files made byte by byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "gamedata/installation_probe.h"
#include "host/host_call.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

// Builds one 23-byte entry of the name list: a length byte, then 22 character bytes. The length
// byte is passed apart from the name so that a test can make the two disagree; the resize pads a
// short name with the filler.
std::string Entry(const std::string& name, std::uint8_t lengthByte, char filler = '#') {
    std::string entry(1, static_cast<char>(lengthByte));
    entry += name;
    entry.resize(23, filler);  // bytes behind the name are ignored
    return entry;
}

class Probe : public ::testing::Test {
protected:
    std::string Directory() const { return dir.path() + "/"; }
    // EXPECT_EQ does not stop the test, so after a failed probe the caller still gets a table and
    // its own checks report too.
    ShipTypeTable Names(int gameVersion) const {
        const ExecutableProbe probe = ProbeExecutable(Directory(), gameVersion);
        EXPECT_EQ(probe.status, ProbeStatus::Read);
        return probe.shipTypes;
    }

    void WriteOverlay(int versionByte, std::size_t size = 4096) {
        std::string bytes(size, '\x55');
        // The version byte is byte 4, so only a file of at least five bytes has one. Smaller sizes
        // leave it out, which is how a test gets an overlay too short for it.
        if (size > 4) bytes[4] = static_cast<char>(versionByte);
        WriteFile(dir / "DREVIK.OVR", bytes);
    }

    // Name lists at both offsets, with different names, so the offset shows.
    void WriteExecutable(std::size_t size = 100000) {
        std::string bytes(size, '\x33');
        std::string v1, v2;
        for (int i = 0; i < 16; ++i) {
            const std::string one = "~cOne " + std::to_string(i), two = "~dTwo " + std::to_string(i);
            v1 += Entry(one, static_cast<std::uint8_t>(one.size()));
            v2 += Entry(two, static_cast<std::uint8_t>(two.size()));
        }
        // Each list takes 16 * 23 = 368 bytes. The first ends at 84998, before the second starts
        // at 85398, so neither overwrites the other. A size below 85398 would make the second
        // replace throw.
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
    const OverlayProbe overlay = ProbeOverlay(Directory());
    EXPECT_EQ(overlay.status, ProbeStatus::Read);
    EXPECT_EQ(overlay.gameVersion, 1);
    EXPECT_EQ(GameVersionText(1), "DREVIK is version 1.03");
    const ShipTypeTable names = Names(1);
    EXPECT_EQ(names[0].plainName, "One 0");
    // The leading ~c turns into the colour sequence with 32 and is missing from the plain name; ~d
    // gives 33 in the version 2 test.
    EXPECT_EQ(names[0].ansiName, "\x1b[0;32;40mOne 0");
    EXPECT_EQ(names[15].plainName, "One 15");
}

TEST_F(Probe, VersionByte162IsVersion2WithNamesAt85398) {
    WriteOverlay(162);
    WriteExecutable();
    EXPECT_EQ(ProbeOverlay(Directory()).gameVersion, 2);
    EXPECT_EQ(GameVersionText(2), "DREVIK is version 1.03d");
    const ShipTypeTable names = Names(2);
    EXPECT_EQ(names[0].plainName, "Two 0");
    EXPECT_EQ(names[9].ansiName, "\x1b[0;33;40mTwo 9");
    EXPECT_EQ(names[15].plainName, "Two 15");
}

// The values next to 111 and 162 show that the match is exact. An unknown version is still a
// successful read, with gameVersion 0.
TEST_F(Probe, EveryOtherVersionByteIsUnknownAsIsAnOverlayTooShortForIt) {
    for (int versionByte : {0, 110, 112, 161, 163, 255}) {
        WriteOverlay(versionByte);
        const OverlayProbe overlay = ProbeOverlay(Directory());
        EXPECT_EQ(overlay.status, ProbeStatus::Read) << versionByte;
        EXPECT_EQ(overlay.gameVersion, 0) << versionByte;
        // 255 must come back as 255, not as -1, so the byte has to be read as unsigned.
        EXPECT_EQ(overlay.versionByte, versionByte);
    }
    // Four bytes end at index 3, just before the version byte.
    WriteOverlay(111, 4);
    EXPECT_EQ(ProbeOverlay(Directory()).gameVersion, 0);
}

TEST_F(Probe, LengthBytesAboveTwentyTwoTakeTwentyTwoCharacters) {
    std::string bytes(84630, '\0');
    bytes += Entry("ABCDEFGHIJKLMNOPQRSTUV", 255);
    // A length of 23 is one more than the entry can hold. It is cut to 22, giving the five letters
    // of the name and 17 filler characters.
    bytes += Entry("Short", 23);
    bytes += Entry("", 0);
    // Only the first colour code is translated. The second ~b stays in both names as plain text.
    bytes += Entry("~b~bRed", 7);
    for (int i = 4; i < 16; ++i) bytes += Entry("N", 1);
    WriteFile(dir / "DREVIK.EXE", bytes);
    const ShipTypeTable names = Names(1);
    EXPECT_EQ(names[0].plainName, "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(names[1].plainName, "Short" + std::string(17, '#'));
    EXPECT_EQ(names[2].plainName, "");
    EXPECT_EQ(names[2].ansiName, "");
    EXPECT_EQ(names[3].plainName, "~bRed");
    EXPECT_EQ(names[3].ansiName, "\x1b[0;31;40m~bRed");
}

// The file ends inside entry 3's characters: its length byte says 6, but
// only "Cut" is there, and the zeros read behind it end the name.
TEST_F(Probe, ANameListCutShortReadsZerosBehindTheEnd) {
    std::string bytes(84630, '\0');
    for (int i = 0; i < 3; ++i) bytes += Entry("Full " + std::to_string(i), 6);
    // Keeps the length byte and the three letters, so the file ends at 84630 + 3 * 23 + 4 = 84703.
    bytes += Entry("Cut", 6).substr(0, 4);
    WriteFile(dir / "DREVIK.EXE", bytes);
    const ShipTypeTable names = Names(1);
    EXPECT_EQ(names[2].plainName, "Full 2");
    EXPECT_EQ(names[3].plainName, "Cut");
    // A name without a colour code gets no escape sequence, so both forms are equal.
    EXPECT_EQ(names[3].ansiName, "Cut");
    // These entries lie wholly behind the end of the file; their length bytes read as zero, which
    // gives empty names.
    for (int i = 4; i < 16; ++i) EXPECT_EQ(names[static_cast<std::size_t>(i)].plainName, "") << i;
}

// A file that is missing, or that this user may not read, is not opened.
TEST_F(Probe, FilesThatCannotBeOpenedSaySo) {
    EXPECT_EQ(ProbeOverlay(Directory()).status, ProbeStatus::NotOpened);
    EXPECT_EQ(ProbeOverlay(Directory()).error, ENOENT);
    EXPECT_EQ(ProbeExecutable(Directory(), 1).status, ProbeStatus::NotOpened);
    WriteOverlay(111);
    chmod((dir / "DREVIK.OVR").c_str(), 0);
    // Lets other users search the directory, so that the child is stopped by the mode of the file
    // itself.
    chmod(dir.path().c_str(), 0755);
    // The probe runs in a child because a process that has given up root cannot take it back, and
    // the test process still needs its rights for later tests.
    pid_t child = fork();
    if (child == 0) {
        // Root may read a file whatever its mode, so the child must become an ordinary user first.
        // The group is changed before the user, since setgid would fail once root is gone. Exit
        // code 1 means that this step failed.
        if (RunningAsRoot() && (setgid(UnprivilegedGid()) != 0 || setuid(UnprivilegedUid()) != 0)) _exit(1);
        const OverlayProbe overlay = ProbeOverlay(Directory());
        // _exit leaves without running destructors or exit handlers, so the child does not clean
        // up the fixture the parent still uses. Code 2 means the probe gave another result.
        _exit(overlay.status == ProbeStatus::NotOpened && overlay.error == EACCES ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Fails only reads. Opening still succeeds, which separates ReadFailed from NotOpened.
int FailReads(DosOperation operation, const std::string&) {
    return operation == DosOperation::Read ? EIO : 0;
}

TEST_F(Probe, AFailedReadIsNoUnknownVersion) {
    WriteOverlay(111);
    WriteExecutable();
    // Set after both files are written and taken out before the checks, so that only the two
    // probes run with failing reads.
    SetDosFaultInjector(FailReads);
    const OverlayProbe overlay = ProbeOverlay(Directory());
    const ExecutableProbe executable = ProbeExecutable(Directory(), 1);
    SetDosFaultInjector(nullptr);
    EXPECT_EQ(overlay.status, ProbeStatus::ReadFailed);
    EXPECT_EQ(overlay.error, EIO);
    EXPECT_EQ(executable.status, ProbeStatus::ReadFailed);
    EXPECT_EQ(executable.error, EIO);
}

}  // namespace
