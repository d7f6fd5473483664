#pragma once
// The executable file the kernel started for this process, as the host can
// name it without being told: for finding the program when its name was
// not found on PATH, and for knowing its file when a bulletin would replace
// it. Linux names it through /proc (own_executable_linux.cpp); a POSIX host
// without it knows nothing (own_executable_portable.cpp), and a port names
// it the host's own way (a sysctl, the loader's call).
#include <string>
#include <vector>

namespace dvbullet {

// The executable's path, links resolved; empty where the host cannot say.
std::string OwnExecutablePath();

// Every path whose file is the program's: its path, and on Linux
// /proc/self/exe itself, which under an emulator (qemu-user) is the
// emulator's file while its link names the program's. Empty where the host
// cannot say.
std::vector<std::string> OwnExecutableNames();

}  // namespace dvbullet
