// dvhold: holds a file open as another program may on Windows (a BBS node
// showing a bulletin, an editor), sharing nothing, for the tests run under
// wine:
//   dvhold PATH SECONDS          (PATH in ASCII)
// Once the file is held, PATH.held is made beside it (for whoever waits
// for that); the file is let go after SECONDS. For tests only; not installed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("Usage: dvhold PATH SECONDS\n", stderr);
        return 2;
    }
    const HANDLE held = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "dvhold: cannot hold the file (Windows error %lu)\n", GetLastError());
        return 1;
    }
    const std::string mark = std::string(argv[1]) + ".held";
    CloseHandle(
        CreateFileA(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    Sleep(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10) * 1000));
    CloseHandle(held);
    return 0;
}
