/*
 * Deletes the target directory's regular files whose names IsUnfinishedNameOf matches to the
 * target.
 */
#include "3_bulletin/unfinished_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void RemoveLeftoversOf(const BulletinTarget& target) {
    DIR* dir = opendir(target.directory.c_str());
    if (!dir) return;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (!IsUnfinishedNameOf(entry->d_name, target.name)) continue;
        struct stat st;
        // Links are not followed, so a matching symbolic link fails S_ISREG and stays.
        if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(dirFd, entry->d_name, 0);
    }
    closedir(dir);
}
