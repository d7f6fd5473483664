/*
 * Groups the run's bulletins by folder and has the unfinished files of each group removed in one
 * pass.
 */
#include "bulletin/unfinished_names.h"

#include <string>

#include "host/dos_path.h"
#include "host/replacement_names.h"

namespace dvbullet {

namespace {

bool SameFolder(const BulletinTarget& a, const BulletinTarget& b) {
    if (a.folder == b.folder) return true;
    // Without an identity to compare, the directory paths have to decide.
    const FileIdentity& identity = a.folder->identity;
    return identity == FileIdentity{} ? SameHostPath(a.directory, b.directory)
                                      : identity == b.folder->identity;
}

}  // namespace

void RemoveLeftoversOf(const std::vector<const BulletinTarget*>& targets) {
    for (std::size_t first = 0; first < targets.size(); ++first) {
        const BulletinTarget& target = *targets[first];
        std::vector<std::string> names;
        bool listed = false;
        // With folders A, B, A the first target gathers the names of targets 0 and 2; target 2
        // then finds target 0 before it and is skipped.
        for (std::size_t other = 0; other < targets.size(); ++other) {
            if (!SameFolder(target, *targets[other])) continue;
            listed = listed || other < first;
            names.push_back(targets[other]->name);
        }
        if (!listed) RemoveUnfinishedIn(*target.folder, names);  // else with an earlier target's folder
    }
}

}  // namespace dvbullet
