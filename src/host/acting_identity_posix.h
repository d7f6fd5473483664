#pragma once
// What the POSIX forms of acting as another account share: the accounts as
// the system's own files list them, and the groups a run acts with. The
// switch itself is each host's own: Linux changes the file-system identity
// alone (acting_identity_linux.cpp), any other POSIX host the effective one
// (acting_identity_portable.cpp).
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/acting_identity.h"

namespace dvbullet {

// An account as the system's own files list it. They are read directly, not
// through the name service: a static program cannot load its modules, and a
// BBS account is a local one.
struct Account {
    bool known = false;
    std::string name;
    gid_t gid = 0;
    std::vector<gid_t> groups;  // its own group first
};
const Account& AccountOf(std::uint32_t uid);

// The groups the run had before it first acted as another account.
const std::vector<gid_t>& OwnGroups();

// The groups a run acting as `identity` has: the account's, and the group
// it acts with.
std::vector<gid_t> GroupsToActWith(const ActingIdentity& identity);

}  // namespace dvbullet
