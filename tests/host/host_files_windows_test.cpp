// The host file layer on Windows: its errors by their errno names, DOS paths
// as they are, read-only files, the identity of a file by any of its names.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>

#include "host/dos_file.h"
#include "host/dos_path.h"
#include "host/host_call.h"
#include "host/host_windows.h"
#include "host/process_start.h"
#include "host/program_path.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

TEST(WindowsErrors, TellTheFileErrorReportsReasonsAndTheCriticalErrors) {
    struct Case {
        DWORD code;
        int error;
        bool critical;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, ENOENT, false},
        {ERROR_PATH_NOT_FOUND, ENOENT, false},
        {ERROR_TOO_MANY_OPEN_FILES, EMFILE, false},
        {ERROR_ACCESS_DENIED, EACCES, false},
        {ERROR_SHARING_VIOLATION, ETXTBSY, false},  // in use by another program, told apart from a denial
        {ERROR_LOCK_VIOLATION, ETXTBSY, false},
        {ERROR_FILE_EXISTS, EEXIST, false},
        {ERROR_INVALID_DRIVE, ENODEV, false},  // no missing file: the report's last row
        {ERROR_DISK_FULL, ENOSPC, false},
        {ERROR_NOT_READY, ENXIO, true},  // a drive without a disk, a share gone
        {ERROR_WRITE_PROTECT, EROFS, true},
        {ERROR_CRC, EIO, true},
        {ERROR_GEN_FAILURE, EIO, true},
        {ERROR_NETNAME_DELETED, EIO, true},
        {ERROR_INVALID_PARAMETER, EINVAL, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrnoOfWindowsError(c.code), c.error) << c.code;
        EXPECT_EQ(IsCriticalError(ErrnoOfWindowsError(c.code)), c.critical) << c.code;
    }
}

TEST(WindowsPaths, ADosPathIsTheHostsOwnDriveLetterAndAll) {
    EXPECT_EQ(ResolveDosPath("C:\\BBS\\DREVIK\\"), "C:\\BBS\\DREVIK\\");
    EXPECT_EQ(ResolveDosPath("d:/bbs/bull.txt"), "d:\\bbs\\bull.txt");
    EXPECT_EQ(JoinHostPath("C:\\", "BULL.TXT"), "C:\\BULL.TXT");
    EXPECT_EQ(JoinHostPath("C:\\BBS", "BULL.TXT"), "C:\\BBS\\BULL.TXT");
    EXPECT_TRUE(SameHostPath("C:\\BBS\\Bull.txt", "c:\\bbs\\BULL.TXT"));
    EXPECT_FALSE(SameHostPath("C:\\BBS\\BULL.TXT", "C:\\BBS\\BULL.ANS"));
}

// The path the program goes by: a path as given, made absolute; a bare name
// (found through PATH) the executable's own.
TEST(WindowsPaths, TheProgramPath) {
    const std::string own = NarrowPath(ExecutablePath());
    EXPECT_EQ(ProgramPathFromArgv0("dvbullet"), own);
    EXPECT_EQ(ProgramPathFromArgv0("C:\\BBS\\..\\DOOR\\DVBULLET"), "C:\\DOOR\\DVBULLET");
    const std::string current = std::filesystem::current_path().string();
    EXPECT_EQ(ProgramPathFromArgv0("door\\dvbullet.exe"), JoinHostPath(current, "door\\dvbullet.exe"));
}

// Those Windows alone has; the reasons every host gives are in
// host_dos_open_test.cpp.
TEST(WindowsFiles, APipeWithoutAServerFailsAtOnceAndADeviceOpens) {
    const HostResult<DosHandle> pipe = DosOpen("\\\\.\\pipe\\dvbullet-nobody", DosAccess::ReadOnly);
    EXPECT_FALSE(pipe);
    EXPECT_EQ(pipe.error(), ENOENT);
    const DosHandle device = DosOpen("NUL", DosAccess::ReadWrite).valueOr(kNoHandle);
    EXPECT_NE(device, kNoHandle) << "a device is a file here";
    (void)DosClose(device);
}

// The game may be running and hold its files open: they are still read.
// Whatever name a file is opened by, the run knows it by its volume and
// file index.
TEST(WindowsFiles, AFileIsKnownByAnyOfItsNamesAndReadWhileTheGameHoldsIt) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "Game");
    const std::string data = dir / "Game\\DvData.dat";
    WriteFile(data, "records");
    WriteFile(dir / "other.dat", "other");
    ASSERT_TRUE(CreateHardLinkW(WidePath(dir / "second.dat").c_str(), WidePath(data).c_str(), nullptr));
    const HANDLE game = CreateFileW(WidePath(data).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(game, INVALID_HANDLE_VALUE);
    const HostResult<DosHandle> opened = DosOpen(dir / "GAME\\DVDATA.DAT", DosAccess::ReadOnly);
    ASSERT_TRUE(opened) << opened.error();
    const DosHandle handle = *opened;
    char bytes[7] = {};
    EXPECT_EQ(DosReadAt(handle, 0, bytes, 7).valueOr(-1), 7);
    for (const std::string& name : {data, dir / "game\\dvdata.DAT", dir / "second.dat"}) {
        FileIdentity identity;
        ASSERT_TRUE(IdentityOfPath(name, identity)) << name;
        EXPECT_TRUE(IsFileOpenedThisRun(identity)) << name;
    }
    FileIdentity other;
    ASSERT_TRUE(IdentityOfPath(dir / "other.dat", other));
    EXPECT_FALSE(IsFileOpenedThisRun(other));
    (void)DosClose(handle);
    CloseHandle(game);
}

// The redirection guard asked for as the policy's form says, and a system
// that refuses it (older Windows, wine) only noted: the run goes on.
DWORD askedFlags = 0;
BOOL WINAPI AcceptPolicy(PROCESS_MITIGATION_POLICY which, PVOID policy, SIZE_T size) {
    if (which != ProcessRedirectionTrustPolicy || size != sizeof(PROCESS_MITIGATION_REDIRECTION_TRUST_POLICY))
        return FALSE;
    askedFlags = static_cast<PROCESS_MITIGATION_REDIRECTION_TRUST_POLICY*>(policy)->Flags;
    return TRUE;
}
BOOL WINAPI RefusePolicy(PROCESS_MITIGATION_POLICY, PVOID, SIZE_T) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

TEST(RedirectionGuard, AskedForWhereTheSystemHasItAndSkippedWhereNot) {
    EXPECT_TRUE(EnforceRedirectionTrust(AcceptPolicy));
    PROCESS_MITIGATION_REDIRECTION_TRUST_POLICY enforce{};
    enforce.EnforceRedirectionTrust = 1;
    EXPECT_EQ(askedFlags, enforce.Flags) << "enforced, not only audited";
    EXPECT_FALSE(EnforceRedirectionTrust(RefusePolicy));
    EXPECT_FALSE(EnforceRedirectionTrust(nullptr));
    // The system's own answer, whatever it is, leaves files open to the run.
    GuardAgainstPlantedRedirections();
    ScratchDir dir;
    WriteFile(dir / "GAME.DAT", "data");
    const HostResult<DosHandle> opened = DosOpen(dir / "GAME.DAT", DosAccess::ReadOnly);
    ASSERT_TRUE(opened);
    (void)DosClose(*opened);
}

}  // namespace
