// Acting as another account on Linux: the file-system identity alone
// changes, so nothing but the file calls runs as the account (a signal to
// the run is still root's to take).
#include <grp.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <vector>

#include "host/acting_identity_posix.h"

namespace dvbullet {

namespace {

// setfsuid and setfsgid report nothing; asking with an id they refuse gives
// the one in force.
bool FsIdentityIs(uid_t uid, gid_t gid) {
    return static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))) == uid &&
           static_cast<gid_t>(setfsgid(static_cast<gid_t>(-1))) == gid;
}

}  // namespace

ActingAs::ActingAs(const ActingIdentity& identity) {
    if (identity.asSelf) return;
    OwnGroups();
    const std::vector<gid_t> groups = GroupsToActWith(identity);
    switched_ = true;
    taken_ = setgroups(groups.size(), groups.data()) == 0;
    setfsgid(identity.gid);
    setfsuid(identity.uid);
    taken_ = taken_ && FsIdentityIs(identity.uid, identity.gid);
}

ActingAs::~ActingAs() {
    if (!switched_) return;
    setfsuid(EffectiveUser());
    setfsgid(getegid());
    const std::vector<gid_t>& own = OwnGroups();
    setgroups(own.size(), own.data());
}

}  // namespace dvbullet
