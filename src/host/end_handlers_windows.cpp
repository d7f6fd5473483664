#include "host/end_handlers.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "host/end_handlers_store.h"
#include "host/host_windows.h"

namespace dvbullet {

namespace {

// What Windows itself ends a program with on Ctrl+C.
constexpr UINT kControlCExit = 0xC000013A;

std::atomic<ConsoleRestore> consoleRestore{nullptr};

void GiveConsoleBack() {
    if (const ConsoleRestore restore = consoleRestore.exchange(nullptr)) restore();
}

void EndTidily() {
    GiveConsoleBack();
    WriteHeldOutput();
    RemoveUnfinished();
}

// Ends the program at once once it is tidy: no exit handlers run on this
// thread while the program's own is stopped somewhere in the middle.
BOOL WINAPI OnConsoleEvent(DWORD) {
    EndTidily();
    TerminateProcess(GetCurrentProcess(), kControlCExit);
    return TRUE;
}

// A fault goes on to Windows' own handling once the program is tidy.
LONG WINAPI OnFault(EXCEPTION_POINTERS*) {
    EndTidily();
    return EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int signalNumber) {
    EndTidily();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void RemoveAtExit() { RemoveUnfinished(); }

// Bytes of the held texts go out as the C run-time writes text: each line
// feed as CR LF.
bool WritePiece(HANDLE handle, const char* bytes, std::size_t length) {
    while (length > 0) {
        DWORD put = 0;
        const DWORD chunk = length > 0x10000 ? 0x10000 : static_cast<DWORD>(length);
        if (!WriteFile(handle, bytes, chunk, &put, nullptr) || put == 0) return false;
        bytes += put;
        length -= put;
    }
    return true;
}

}  // namespace

void WriteAllTo(int fd, const char* bytes, std::size_t length) {
    const HANDLE handle = HandleOfDescriptor(fd);
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != '\n') continue;
        if (!WritePiece(handle, bytes + start, i - start) || !WritePiece(handle, "\r\n", 2)) return;
        start = i + 1;
    }
    WritePiece(handle, bytes + start, length - start);
}

void RemoveHostFile(int, const char* name) { DeleteFileW(WidePath(name).c_str()); }

bool HostFileThere(int, const char* name) {
    return GetFileAttributesW(WidePath(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RenameHostFile(int, const char* from, const char* to) {
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

void InstallTerminationHandler() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    SetUnhandledExceptionFilter(OnFault);
    std::signal(SIGABRT, OnAbort);
    std::atexit(RemoveAtExit);
}

void SetConsoleRestore(ConsoleRestore restore) { consoleRestore = restore; }

void ClearTerminalRestore() { consoleRestore = nullptr; }

}  // namespace dvbullet
