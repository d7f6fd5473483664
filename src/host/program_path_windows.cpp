#include "host/program_path.h"

#include "host/host_windows.h"

namespace dvbullet {

// As on every host: a path as it was given (made absolute), else the
// executable's own. A name the code page cannot hold is taken in its short
// form, whose letters it has.
std::string ProgramPathFromArgv0(const char* argv0) {
    std::string given = argv0 ? argv0 : "";
    std::wstring path;
    if (given.find_first_of("\\/:") != std::string::npos) {
        path = FullPath(WideText(given, CP_ACP));  // as the C run-time gives it
    } else {
        path = ExecutablePath();
    }
    if (path.empty()) return given;
    if (NarrowPathLoses(path)) {
        const std::wstring shortPath = PathFromCall(
            [&](wchar_t* out, DWORD size) { return GetShortPathNameW(path.c_str(), out, size); });
        if (!shortPath.empty() && !NarrowPathLoses(shortPath)) path = shortPath;
    }
    return NarrowPath(path);
}

// Windows has no root that another account's folder could hand a program.
std::string RootRunRefusal(const char*, const char*) { return ""; }
std::string RootRunRefusal(const char*) { return ""; }

}  // namespace dvbullet
