#include "host/acting_identity.h"

namespace dvbullet {

// Windows checks every call against the account that runs the program.
bool ActsForOwners() { return false; }

ActingIdentity IdentityForOwner(std::uint32_t, std::uint32_t) { return ActingIdentity{}; }

// Nothing on Windows acts as another account, so ActingAs has no form here.

std::string AccountName(std::uint32_t uid) { return "user " + std::to_string(uid); }

std::string ActingRefusal(const ActingIdentity&, int) { return ""; }

}  // namespace dvbullet
