/* dvfloor: the floor of a bulletin run's job, for scripts/bench. It does
 * what a make run cannot do without, and nothing else: reads the game's
 * five files whole and writes two files of the bulletins' sizes, each under
 * a temporary name beside its target, renamed into place.
 *   dvfloor GAME-DIRECTORY ASCII-PATH ASCII-SIZE ANSI-PATH ANSI-SIZE
 * A plain C program, linked statically: no loader, no runtime to start. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char buffer[1 << 16];

static int ReadWhole(const char* directory, const char* name) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", directory, name);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return name[0] == 'Z'; /* the bank file may be absent */
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
    }
    close(fd);
    return n == 0;
}

static int WriteInPlace(const char* target, long size) {
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.XXXXXX", target);
    int fd = mkstemp(temporary);
    if (fd < 0) return 0;
    int ok = 1;
    while (size > 0 && ok) {
        size_t chunk = size < (long)sizeof buffer ? (size_t)size : sizeof buffer;
        ok = write(fd, buffer, chunk) == (ssize_t)chunk;
        size -= (long)chunk;
    }
    ok = close(fd) == 0 && ok;
    if (ok && rename(temporary, target) == 0) return 1;
    unlink(temporary);
    return 0;
}

int main(int argc, char** argv) {
    static const char* const kGameFiles[] = {"DREVIK.OVR", "DREVIK.EXE", "DVDATA.DAT", "SHIPFILE.DAT",
                                             "ZADUVIVE.DAT"};
    if (argc != 6) {
        fprintf(stderr, "Usage: dvfloor GAME-DIRECTORY ASCII-PATH ASCII-SIZE ANSI-PATH ANSI-SIZE\n");
        return 2;
    }
    for (size_t i = 0; i < sizeof kGameFiles / sizeof kGameFiles[0]; ++i) {
        if (!ReadWhole(argv[1], kGameFiles[i])) {
            fprintf(stderr, "dvfloor: cannot read %s in %s\n", kGameFiles[i], argv[1]);
            return 1;
        }
    }
    memset(buffer, ' ', sizeof buffer);
    if (!WriteInPlace(argv[2], atol(argv[3])) || !WriteInPlace(argv[4], atol(argv[5]))) {
        fprintf(stderr, "dvfloor: cannot write the bulletins\n");
        return 1;
    }
    return 0;
}
