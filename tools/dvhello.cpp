// dvhello: the least a C++ program linked as dvbullet is (the C library
// shared, the C++ runtime linked in) costs to start and end, for
// scripts/bench. It writes one line through the C library: no iostream,
// whose start-up would be its own cost, not the runtime's.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string line = std::string("Hello from ") + (argc > 0 ? argv[0] : "dvhello") + "\n";
    return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() ? 0 : 1;
}
