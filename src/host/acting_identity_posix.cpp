/*
 * Reads the account and group files, and from them works out which user, group and supplementary
 * groups a run as root takes on for a given owner. IdentityForOwner picks the user and group, and
 * GroupsToActWith then builds the group list that the ActingAs constructors install. Both draw on
 * AccountOf, which parses the files on the first question about a user and answers from memory
 * afterwards. The run's own groups and effective user are remembered too, and OwnGroups must first
 * be called before any switch, since it keeps what it finds then.
 */
#include "host/acting_identity.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/acting_identity_posix.h"

namespace dvbullet {

namespace {

// The pieces of `text` between the `by` characters, as std::getline gives
// them: none for an empty text, none after a last `by`. (Streams would link
// in the C++ library's locales, which double the program's size.)
std::vector<std::string> Pieces(std::string_view text, char by) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        // After the last separator find gives npos, which min turns into the text's size, so the
        // last piece runs to the end and the loop stops.
        const std::size_t end = std::min(text.find(by, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Keeps the empty last field that Pieces drops: "staff:x:50:" gives four fields, not three, and so
// passes the size checks in ReadAccount.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields = Pieces(line, ':');
    if (!line.empty() && line.back() == ':') fields.emplace_back();
    return fields;
}

// The lines of a system file; none when it cannot be read.
std::vector<std::string> LinesOf(const char* path) {
    std::string text;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::array<char, 4096> block;
    ssize_t n;
    while ((n = read(fd, block.data(), block.size())) > 0)
        text.append(block.data(), static_cast<std::size_t>(n));
    close(fd);
    return Pieces(text, '\n');
}

// Ten digits at most keep stoull from overflowing. 4294967295 is refused because, as an id, it is
// the -1 that the set-id calls take as "no change". On false, `id` is left as it was.
bool ToId(const std::string& text, std::uint32_t& id) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10)
        return false;
    const unsigned long long value = std::stoull(text);
    if (value > 0xFFFFFFFEULL) return false;
    id = static_cast<std::uint32_t>(value);
    return true;
}

bool ListsMember(const std::string& members, const std::string& name) {
    const std::vector<std::string> listed = Pieces(members, ',');
    return std::find(listed.begin(), listed.end(), name) != listed.end();
}

// The first passwd line with this uid and a valid group wins. Its own group goes in first, and a
// group file entry that repeats a gid is skipped.
Account ReadAccount(uid_t uid) {
    Account account;
    for (const std::string& line : LinesOf("/etc/passwd")) {
        const std::vector<std::string> f = Fields(line);
        std::uint32_t id = 0, gid = 0;
        if (f.size() >= 4 && ToId(f[2], id) && id == uid && ToId(f[3], gid)) {
            account = Account{true, f[0], gid, {gid}};
            break;
        }
    }
    if (!account.known) return account;
    for (const std::string& line : LinesOf("/etc/group")) {
        const std::vector<std::string> f = Fields(line);
        std::uint32_t gid = 0;
        if (f.size() >= 4 && ToId(f[2], gid) && ListsMember(f[3], account.name) &&
            std::find(account.groups.begin(), account.groups.end(), gid) == account.groups.end())
            account.groups.push_back(gid);
    }
    return account;
}

// The effective user, asked once: every walk and check reads it. A child
// forked from the run (the tests' accounts) asks again.
std::optional<uid_t> effectiveUser;

}  // namespace

// An unlisted user is remembered as well, so later edits to the files go unseen by this run. The
// references stay good because a map never moves its entries.
const Account& AccountOf(std::uint32_t uid) {
    static std::map<uid_t, Account> known;
    auto found = known.find(uid);
    if (found == known.end()) found = known.emplace(uid, ReadAccount(uid)).first;
    return found->second;
}

const std::vector<gid_t>& OwnGroups() {
    // The first getgroups call only counts, the second fills; a failure of either leaves an empty
    // list.
    static const std::vector<gid_t> own = [] {
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
        const int n = getgroups(static_cast<int>(groups.size()), groups.data());
        groups.resize(static_cast<std::size_t>(std::max(n, 0)));
        return groups;
    }();
    return own;
}

std::vector<gid_t> GroupsToActWith(const ActingIdentity& identity) {
    const Account& account = AccountOf(identity.uid);
    std::vector<gid_t> groups = account.known ? account.groups : std::vector<gid_t>{};
    if (std::find(groups.begin(), groups.end(), identity.gid) == groups.end()) groups.push_back(identity.gid);
    return groups;
}

std::uint32_t EffectiveUser() {
    static const bool forgottenInChild = pthread_atfork(nullptr, nullptr, [] { effectiveUser.reset(); }) == 0;
    // Registered once, on the first call; if that fails, nothing is remembered and each call asks
    // the system.
    if (!forgottenInChild) return geteuid();
    if (!effectiveUser) effectiveUser = geteuid();
    return *effectiveUser;
}

bool ActsForOwners() { return EffectiveUser() == 0; }

ActingIdentity IdentityForOwner(std::uint32_t owner, std::uint32_t group) {
    if (!ActsForOwners() || owner == 0) return ActingIdentity{};
    const Account& account = AccountOf(owner);
    // An owner the system does not list keeps the folder's group, which only
    // it or root could have given the folder.
    gid_t gid = group;
    // With account groups {1000, 50}, a folder of group 50 keeps 50, while one of group 0 gets the
    // account's own 1000.
    if (account.known &&
        std::find(account.groups.begin(), account.groups.end(), group) == account.groups.end())
        gid = account.gid;
    return ActingIdentity{false, owner, gid};
}

std::string AccountName(std::uint32_t uid) {
    const Account& account = AccountOf(uid);
    return account.known ? account.name : "user " + std::to_string(uid);
}

std::string ActingRefusal(const ActingIdentity& identity, int error) {
    // Other errors, such as a missing file, have nothing to do with the switch, so they get no
    // added reason.
    if (identity.asSelf || (error != EACCES && error != EPERM)) return "";
    const std::string name = AccountName(identity.uid);
    return "refused to " + name + ": a run as root does only what " + name +
           ", who can change the way to this file, may do";
}

}  // namespace dvbullet
