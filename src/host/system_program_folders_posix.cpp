/*
 * Names the POSIX host's program folders; the list's other members keep their defaults, so each
 * folder counts alone.
 */
#include "host/system_program_folders.h"

namespace dvbullet {

SystemProgramFolderList HostSystemProgramFolders() {
    SystemProgramFolderList list;
    list.folders = {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin",  "/usr/bin",
                    "/sbin",           "/bin",           "/usr/games", "/usr/local/games"};
    return list;
}

}  // namespace dvbullet
