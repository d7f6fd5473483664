/*
 * Walks the bulletin's folder with one search and deletes the plain files named as its leftovers
 * along the way.
 */
#include "bulletin/unfinished_names.h"

#include "host/dos_path.h"
#include "host/host_windows.h"

void RemoveLeftoversOf(const BulletinTarget& target) {
    const std::wstring pattern = WidePath(JoinHostPath(target.directory, "*"));
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    // The search has already filled `entry`, so the loop tests last; `continue` still moves on to
    // the next entry.
    do {
        // Files only: never a folder, nor a link the sysop put there.
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            continue;
        const std::string name = NarrowPath(entry.cFileName);
        if (IsUnfinishedNameOf(name, target.name))
            DeleteFileW(WidePath(JoinHostPath(target.directory, name)).c_str());
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}
