#include "host/system_program_folders.h"

// clang-format off
#include <windows.h>
#include <shlobj.h>  // needs windows.h before it
// clang-format on

#include "host/host_windows.h"

namespace dvbullet {

// As the system names them, not as the environment says: C:\Windows,
// C:\Program Files and C:\Program Files (x86) on most systems.
SystemProgramFolderList HostSystemProgramFolders() {
    SystemProgramFolderList list;
    list.beneathToo = true;
    list.windowsPaths = true;
    list.gameFolderTakesACopy = true;
    for (const int folder : {CSIDL_WINDOWS, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86}) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK && path[0] != L'\0')
            list.folders.push_back(NarrowPath(path));
    }
    return list;
}

}  // namespace dvbullet
