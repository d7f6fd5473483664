// For static test executables (the cross builds). GoogleTest can stream its
// results to a host named on its command line, which no run here asks for;
// the C library's name lookup would need the C library's shared objects at
// run time even in a static executable, and the linker warns of that. These
// stand-ins take its place: every lookup fails.
#include <netdb.h>

int getaddrinfo(const char*, const char*, const addrinfo*, addrinfo** result) {
    *result = nullptr;
    return EAI_FAIL;
}

void freeaddrinfo(addrinfo*) {}
