#pragma once
// Who a run acts as in a folder. A run as root acts in a folder that another
// account owns with that account's file-system identity (its user, a group
// of its own and its groups), so the kernel refuses there whatever that
// account could not do itself: root's rights never reach through another
// account's folder or link. A run that is not root always acts as itself.
#include <cerrno>
#include <cstdint>
#include <string>

namespace dvbullet {

struct ActingIdentity {
    bool asSelf = true;  // the run's own identity: nothing switches
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    bool operator==(const ActingIdentity&) const = default;
};

// True when this run acts for the owners of the folders it works in.
bool ActsForOwners();
// POSIX hosts: the run's effective user. The program never changes it (it
// takes an account's rights through the file-system identity alone), so it
// is asked of the system once, and again in a forked child, which may.
std::uint32_t EffectiveUser();

// The identity a run acts with in a folder owned by `owner` whose group is
// `group`: the owner, with the folder's group where the owner belongs to it
// and the owner's own group otherwise; the run's own for a folder of root
// and for a run that is not root.
ActingIdentity IdentityForOwner(std::uint32_t owner, std::uint32_t group);

// The account's name for messages ("user 1234" where the system lists none).
std::string AccountName(std::uint32_t uid);

// Words for the failure `error` of a call made as `identity`: empty but for a
// permission the account refused where a run as root acted as it.
std::string ActingRefusal(const ActingIdentity& identity, int error);

// While it lives, the file-system calls of this process run with `identity`.
class ActingAs {
public:
    explicit ActingAs(const ActingIdentity& identity);
    ~ActingAs();
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;
    // False when the identity could not be taken: the call must not run.
    bool taken() const { return taken_; }

private:
    bool switched_ = false;
    bool taken_ = true;
};

// Runs the host call `call` (-1 with errno set on a failure) as `identity`;
// one that cannot be taken fails the call with EPERM.
template <typename Call>
long CallActingAs(const ActingIdentity& identity, Call call) {
    const ActingAs acting(identity);
    if (!acting.taken()) {
        errno = EPERM;
        return -1;
    }
    return static_cast<long>(call());
}

}  // namespace dvbullet
