#pragma once
// Names of the files a run keeps beside a bulletin while it works: the new
// bulletin once it is complete, and the previous one kept until both are in
// place. They are hidden and carry the program's mark, so that what a run
// killed on the way left behind can be told apart and removed.
#include <string>
#include <vector>

#include "bulletin/bulletin_target.h"

namespace dvbullet {

// A fresh name of that form for a file beside `target`, in its folder; it
// may exist.
std::string NewUnfinishedName(const BulletinTarget& target);

// True for a name of that form for the bulletin called `targetName`.
bool IsUnfinishedNameOf(const std::string& entry, const std::string& targetName);

// Removes the regular files of that form beside each of `targets` that are
// the run's own (HostRemoveFilesIn), listing each folder once however many
// of them it holds. Only safe while the folders' locks are held, so that
// they cannot be another run's.
void RemoveLeftoversOf(const std::vector<const BulletinTarget*>& targets);

}  // namespace dvbullet
