#!/usr/bin/env bash
# Usage: tier_rule_planted_test.sh SOURCE_DIR
#
# The tier rule against Linux's own calls planted in a copy of the tree,
# one at a time: each must be refused, named by its file, where it stands
# in a POSIX or portable form or a shared header, and allowed in a Linux
# form or a comment.
set -euo pipefail
source_dir=${1:?usage: tier_rule_planted_test.sh SOURCE_DIR}
rule=(bash "$(dirname "$0")/tier_rule_test.sh")
source "$(dirname "$0")/../lib/planted_rule.sh"

Plant refused host/host_folder_posix.cpp 'int f() { return O_TMPFILE; }'
Plant refused host/dos_walk_posix.cpp 'int f() { return O_PATH; }'
Plant refused host/host_file_posix.cpp 'int f(int fd) { return linkat(fd, "", 3, "x", AT_EMPTY_PATH); }'
Plant refused host/host_folder_portable.cpp 'long f(int fd, char* b) { return getdents64(fd, b, 4096); }'
Plant refused host/changeable_way_posix.cpp 'int f(int fd, int* x) { return ioctl(fd, FS_IOC_GETFLAGS, x); }'
Plant refused host/acting_identity_posix.cpp 'void f() { setfsuid(0); }'
Plant refused host/program_path_posix.cpp 'const char* f() { return "/proc/self/exe"; }'
Plant refused host/random_seed_posix.cpp 'long f() { return syscall(318); }'
Plant refused host/local_time_posix.cpp '#include <linux/fs.h>'
Plant refused host/host_folder.h '#include <sys/fsuid.h>'
Plant allowed host/host_folder_linux.cpp 'int f() { return O_TMPFILE | O_PATH; }'
Plant allowed host/host_folder_posix.cpp '// Linux would use O_TMPFILE here.'

PlantedTally
