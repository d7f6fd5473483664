// Acting as another account on a POSIX host without Linux's file-system
// identity (acting_identity_linux.cpp): the effective group and user
// change, and change back, the saved user keeping root's way back.
#include <grp.h>
#include <unistd.h>

#include <vector>

#include "host/acting_identity_posix.h"

namespace dvbullet {

ActingAs::ActingAs(const ActingIdentity& identity) {
    if (identity.asSelf) return;
    OwnGroups();
    const std::vector<gid_t> groups = GroupsToActWith(identity);
    switched_ = true;
    taken_ = setgroups(static_cast<int>(groups.size()), groups.data()) == 0 && setegid(identity.gid) == 0 &&
             seteuid(identity.uid) == 0;
}

ActingAs::~ActingAs() {
    if (!switched_) return;
    (void)seteuid(0);  // only root acts as another account
    (void)setegid(getgid());
    const std::vector<gid_t>& own = OwnGroups();
    (void)setgroups(static_cast<int>(own.size()), own.data());
}

}  // namespace dvbullet
