#pragma once
// What runs killed on the way left beside a run's bulletins (the host's
// unfinished names, replacement_names.h), removed once the run holds their
// folders' locks.
#include <vector>

#include "bulletin/bulletin_target.h"

namespace dvbullet {

// Removes the run's own unfinished files beside each of `targets`, listing
// each folder once however many of them it holds. Only safe while the
// folders' locks are held, so that they cannot be another run's.
void RemoveLeftoversOf(const std::vector<const BulletinTarget*>& targets);

}  // namespace dvbullet
