// Where a configuration is never made on Windows: the Windows folder and
// Program Files, and every folder beneath them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "config/system_folders.h"
#include "host/host_windows.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

// A folder counts as beneath another only when the match ends at a separator, which is why
// "C:\Windows.old" is not one. Dot parts are resolved first: "C:\BBS\..\Windows\Temp" is
// "C:\Windows\Temp". Relative and empty paths match nothing.
TEST(WindowsSystemFolders, AreTheFoldersAndEveryFolderBeneathThemInAnyCase) {
    SystemProgramFolderList system;
    system.folders = {"C:\\Windows", "C:\\Program Files", "C:\\Program Files (x86)\\"};
    system.beneathToo = true;
    system.windowsPaths = true;
    struct Case {
        const char* folder;
        bool system;
    } cases[] = {
        {"C:\\Windows", true},
        {"C:\\Windows\\System32", true},
        {"c:\\WINDOWS\\system32\\", true},
        {"C:/Windows/SysWOW64", true},
        {"C:\\Program Files\\BBS\\DOORS", true},
        {"C:\\Program Files (x86)\\BBS", true},
        {"C:\\BBS\\..\\Windows\\Temp", true},
        {"C:\\Windows\\.\\System32", true},
        {"C:\\Windows.old", false},
        {"C:\\Program Files Extra\\BBS", false},
        {"C:\\BBS\\DOORS\\DREVIK", false},
        {"D:\\Windows", false},
        {"C:\\", false},
        {"Windows\\System32", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSystemProgramFolder(c.folder, system), c.system) << c.folder;
}

// Runs against the real Windows folder of the machine instead of a made-up list. It only asks
// whether a file may be made and creates none there. The scratch folder must be allowed, or a
// check that refuses everything would pass.
TEST(WindowsSystemFolders, NoConfigurationIsMadeInTheSystemsOwn) {
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::string folder = NarrowPath(windows);
    EXPECT_TRUE(IsSystemProgramFolder(folder));
    EXPECT_FALSE(MayMakeConfigAt(folder + "\\System32\\DVBULLET.CFG"));
    ScratchDir dir;
    EXPECT_TRUE(MayMakeConfigAt(dir / "DVBULLET.CFG"));
}

}  // namespace
