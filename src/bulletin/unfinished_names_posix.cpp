/*
 * Takes the folder's whole list of names before removing any, then deletes the regular files that
 * are named as this bulletin's leftovers.
 */
#include "bulletin/unfinished_names.h"

#include <vector>

#include "host/host_folder.h"

void RemoveLeftoversOf(const BulletinTarget& target) {
    const HostFolder& folder = *target.folder;
    std::vector<std::string> names;
    if (!HostListFolder(folder, names)) return;
    for (const std::string& name : names) {
        if (!IsUnfinishedNameOf(name, target.name)) continue;
        HostFileInfo info;
        if (HostInfoIn(folder, name, info) && info.kind == HostFileKind::Regular) HostRemoveIn(folder, name);
    }
}
