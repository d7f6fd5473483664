/*
 * Converts between UTF-8 and the wide text of Windows, for arguments on the way in and output on
 * the way out. Output is widened first, then either given to the console directly or narrowed to a
 * code page for stdout.
 */
#include "host/program_arguments.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>  // needs windows.h before it
// clang-format on

#include <cstdio>

#include "host/cp437.h"
#include "host/host_windows.h"

namespace dvbullet {

namespace {

std::string InCodePage(const std::wstring& wide, UINT codePage) {
    // WideCharToMultiByte fails on a length of 0, as its counterpart in WideText does.
    if (wide.empty()) return {};
    const auto length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
    return text;
}

}  // namespace

// The C run-time's argv only where the wide command line cannot be split.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv + (argc > 0 ? 1 : 0), argv + argc};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(InCodePage(wide[i], CP_UTF8));
    // The pointers and their strings share one block, so it is freed once, after the last copy.
    LocalFree(static_cast<HLOCAL>(wide));
    return arguments;
}

bool ArgumentAsDosPath(const std::string& argument, std::string& dosPath) {
    return Utf8TextToCp437(argument, dosPath);
}

// A console takes the characters themselves, whatever its code page.
void WriteOutputText(const std::string& utf8) {
    const std::wstring wide = WideText(utf8, CP_UTF8);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // This fails for a file or a pipe, which is how redirected output is told apart.
    if (GetConsoleMode(output, &mode)) {
        // WriteConsoleW bypasses stdout's buffer; text still waiting there would otherwise appear
        // after this one.
        std::fflush(stdout);
        DWORD written = 0;
        WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    const UINT console = GetConsoleOutputCP();
    const std::string text = InCodePage(wide, console != 0 ? console : GetOEMCP());
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace dvbullet
