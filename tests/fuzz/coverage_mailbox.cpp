// Built without coverage instrumentation: naming the counter section's
// bounds in an instrumented file would clash with the compiler's own use of
// them.
#include "coverage_mailbox.h"

#include <stdlib.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {
extern std::uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern std::uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
}

namespace {

// A flag that a child sent its counters, then the counters.
std::uint8_t* mailbox = nullptr;
std::size_t counterCount = 0;

void Send(int, void*) {
    std::memcpy(mailbox + 1, __start___sancov_cntrs, counterCount);
    mailbox[0] = 1;
}

}  // namespace

void OpenCoverageMailbox() {
    if (mailbox != nullptr || __start___sancov_cntrs == nullptr) return;
    counterCount = static_cast<std::size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
    void* shared = mmap(nullptr, counterCount + 1, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::perror("coverage mailbox");
        std::abort();
    }
    mailbox = static_cast<std::uint8_t*>(shared);
}

void ClearCoverageMailbox() {
    if (mailbox != nullptr) mailbox[0] = 0;
}

void SendCoverageAtExit() {
    if (mailbox != nullptr) on_exit(Send, nullptr);
}

void TakeCoverageFromMailbox() {
    if (mailbox == nullptr || mailbox[0] == 0) return;
    for (std::size_t i = 0; i < counterCount; ++i)
        __start___sancov_cntrs[i] = std::max(__start___sancov_cntrs[i], mailbox[1 + i]);
}
