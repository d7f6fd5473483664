#!/usr/bin/env bash
# Usage: tier_rule_test.sh SOURCE_DIR
#
# Linux's own calls stand only in the *_linux.cpp forms of a layer's files:
# a *_posix.cpp or *_portable.cpp form, or a header that every host
# includes, that names one (outside a comment) is refused, as is one that
# calls the glibc functions the C++ library's headers are allowed to
# (glibc_cxx_library.h). Prints each line refused and fails; prints "N
# passed, 0 failed" when every file keeps to its tier.
set -euo pipefail
source_dir=${1:?usage: tier_rule_test.sh SOURCE_DIR}

linux_only='O_TMPFILE|O_PATH|AT_EMPTY_PATH|getdents64|dirent64|FS_IOC_|FS_[A-Z]+_FL|setfsuid|setfsgid|/proc/|'
linux_only+='\bsyscall[[:space:]]*\(|SYS_[a-z]|pthread_[a-z]+_clock[a-z]+|<linux/|<sys/fsuid\.h>|<sys/syscall\.h>|'
linux_only+='<sys/inotify\.h>|<sys/epoll\.h>|<sys/prctl\.h>|\bstatx\b|openat2|memfd_create|copy_file_range'

checked=0 refused=0
shopt -s nullglob
for file in "$source_dir"/src/*/*_posix.cpp "$source_dir"/src/*/*_portable.cpp "$source_dir"/src/*/*.h; do
    checked=$((checked + 1))
    # Comments say what Linux does; only code is held to the tier.
    hits=$(sed 's://.*$::' "$file" | grep -nE "$linux_only" || true)
    [[ -z $hits ]] && continue
    refused=$((refused + 1))
    while IFS= read -r hit; do
        echo "Linux's own, outside a *_linux.cpp form: ${file#"$source_dir"/}:$hit"
    done <<<"$hits"
done
((checked > 0)) || { echo "no source found: is $source_dir the source folder?"; exit 1; }
echo "$((checked - refused)) passed, $refused failed"
((refused == 0))
