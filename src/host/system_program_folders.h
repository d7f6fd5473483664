#pragma once
// Where the system keeps its own programs: no game lives there, so no
// configuration is made there.
#include <string>
#include <vector>

namespace dvbullet {

struct SystemProgramFolderList {
    std::vector<std::string> folders;  // absolute host paths
    bool beneathToo = false;           // every folder beneath one counts as well
    // Paths as Windows writes them: a backslash separates names too, a drive
    // letter begins an absolute one, and ASCII case makes no difference.
    bool windowsPaths = false;
    // How a game gets its own copy of the program: a symbolic link to it
    // (false), or a copy of the program in the game's folder (true).
    bool gameFolderTakesACopy = false;
};

// On a POSIX host the folders of Debian's default PATH (/usr/local/sbin,
// /usr/local/bin, /usr/sbin, /usr/bin, /sbin, /bin, /usr/games,
// /usr/local/games), each itself; on Windows the Windows folder and the
// Program Files folders, with every folder beneath them.
SystemProgramFolderList HostSystemProgramFolders();

}  // namespace dvbullet
