#include "host/dos_walk.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "host/changeable_way.h"
#include "host/dos_path.h"
#include "host/host_folder_posix.h"
#include "host/replacement_names.h"

namespace dvbullet {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit

using Names = std::deque<std::string>;

// The names of a host path; a trailing separator names the folder itself.
Names NamesOf(const std::string& path) {
    Names names = PathNamesOf(path);
    if (!path.empty() && path.back() == '/' && !names.empty()) names.push_back(".");
    return names;
}

std::string ParentPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return path.empty() ? ".." : path + "/..";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A relative path goes from the working folder, as DOS did; by its full
// path, so reports name where the run looked. True when `names` start at
// the root folder.
bool FromRoot(const std::string& path, Names& names) {
    if (path.starts_with('/')) return true;
    std::vector<char> cwd(PATH_MAX + 1);
    if (getcwd(cwd.data(), cwd.size()) == nullptr || cwd[0] != '/') return false;
    Names prefix = NamesOf(cwd.data());
    names.insert(names.begin(), prefix.begin(), prefix.end());
    return true;
}

// A folder a walk reached, and the account that could have changed the way.
struct Reached {
    HostFolderRef folder;
    std::optional<std::uint32_t> account;
    int hops = 0;
    bool shared = false;
};
// Keyed by the user and the names of the way, as "0:/srv/bbs/"; found by
// any part of a key without a string made for it.
std::map<std::string, Reached, std::less<>> reached;

// The account every walk starts as (StartWalksAs), none for the run's own.
std::optional<std::uint32_t> startAccount;

// True when accounts besides the owner of a folder or file with `mode`,
// owned by `owner` and of group `group`, may change what it holds: anyone
// may write it, or a group other than root's may write one of root's. A
// sticky folder lets each change only its own entries, which their owners
// answer for.
bool SharedWith(std::uint32_t owner, std::uint32_t group, std::uint32_t mode, bool folder) {
    if (folder && (mode & S_ISVTX) != 0) return false;
    return (mode & 002) != 0 || ((mode & 020) != 0 && group != 0 && owner == 0);
}

// The user a call as `actor` is made with.
std::uint32_t ActingUid(const ActingIdentity& actor) { return actor.asSelf ? EffectiveUser() : actor.uid; }

// One resolution under way: the folder it has reached, and the one account
// other than root that could have changed the way to it so far.
class Walk {
public:
    bool Run(const std::string& path, HostEntry& entry);
    // Why the walk stopped, after Run failed.
    HostStatus failure() const { return HostFailure(error_, why_); }
    // After Run: who besides root could change the entry it reached.
    PathChangers Changers(const HostFileInfo& info) const;

private:
    // A reason given for the same failure before stays, being the nearer one.
    bool Refuse(int error, const std::string& why) {
        if (error != error_ || why_.empty()) why_ = why;
        error_ = error;
        return false;
    }
    bool Fail(int error) {
        return Refuse(error, folder_ ? ActingRefusal(folder_->actor, error) : std::string());
    }
    bool Control(std::uint32_t owner, const std::string& what);
    bool Arrive(int fd, const std::string& path);
    bool Start(bool absolute);
    bool Through(Names names, HostEntry& entry);
    bool Look(const std::string& name, std::string& found, HostFileInfo& info);
    bool Follow(const HostFileInfo& link, const std::string& name, Names& names);
    bool Enter(const std::string& name);
    bool Reenter();
    bool MayUseLinked(const std::string& name, const HostFileInfo& info);
    bool Step(Names& names, HostEntry& entry, bool& done);

    void Hold(const std::string& key);

    int error_ = 0;
    std::string why_;
    HostFolderRef folder_;
    std::optional<std::uint32_t> account_;
    int hops_ = 0;
    bool shared_ = false;  // a folder on the way that several accounts may change
    // The user and the names walked so far, as the path gave them, while
    // no link has put others in their place.
    std::string walked_;
    bool asWritten_ = true;
};

// A run as root acts for one account at most: the owner of a folder or a
// link on the way can make the rest of it lead anywhere that owner may go.
bool Walk::Control(std::uint32_t owner, const std::string& what) {
    if (!ActsForOwners() || owner == 0) return true;
    if (account_ && *account_ != owner)
        return Refuse(EACCES, "the way to it passes through the files of two accounts, " +
                                  AccountName(*account_) + " and " + AccountName(owner) + " (" + what + ")");
    account_ = owner;
    return true;
}

bool Walk::Arrive(int fd, const std::string& path) {
    auto folder = std::make_shared<HostFolder>();
    folder->fd = fd;
    folder->path = path;
    struct stat st;
    if (fstat(fd, &st) != 0) return Fail(errno);
    folder->owner = st.st_uid;
    folder->group = st.st_gid;
    folder->mode = st.st_mode & 07777;
    folder->identity = FileIdentity{st.st_dev, st.st_ino};
    if (SharedWith(st.st_uid, st.st_gid, st.st_mode & 07777, true)) shared_ = true;
    const bool controlled = Control(st.st_uid, "the folder " + path);
    folder->actor = account_ ? IdentityForOwner(*account_, st.st_gid) : ActingIdentity{};
    folder_ = std::move(folder);
    return controlled;
}

bool Walk::Start(bool absolute) {
    const int fd = open(absolute ? "/" : ".", HostFolderHandleFlags());
    if (fd < 0) return Fail(errno);
    return Arrive(fd, absolute ? "/" : "");
}

// Looks `name` up in the folder (HostEntryNamedIn): `found` as the folder
// has it, `info` Missing when there is none.
bool Walk::Look(const std::string& name, std::string& found, HostFileInfo& info) {
    HostResult<HostNamedEntry> looked = HostEntryNamedIn(*folder_, name);
    if (!looked) return Fail(looked.error());
    found = std::move(looked->name);
    info = looked->info;
    return true;
}

bool Walk::Follow(const HostFileInfo& link, const std::string& name, Names& names) {
    if (ActsForOwners() && (folder_->mode & 022) != 0 && (folder_->mode & S_ISVTX) == 0 &&
        link.owner != folder_->owner)
        return Refuse(EACCES, "not followed: a link that " + AccountName(link.owner) +
                                  " owns, in a folder that others than its owner may change");
    if (++hops_ > kMaxLinkHops) return Fail(ELOOP);
    const std::optional<std::uint32_t> before = account_;
    if (!Control(link.owner, "the link " + PathIn(*folder_, name))) return false;
    std::vector<char> target(PATH_MAX + 1);
    const long n = CallActingAs(
        folder_->actor, [&] { return readlinkat(folder_->fd, name.c_str(), target.data(), target.size()); });
    if (n < 0) return Fail(errno);  // EINVAL: no longer a link
    const std::string text(target.data(), static_cast<std::size_t>(n));
    Names more = NamesOf(text);
    names.insert(names.begin(), more.begin(), more.end());
    if (names.empty()) names.push_back(".");  // a link to a folder's own path
    if (text.starts_with('/')) {
        const int root = open("/", HostFolderHandleFlags());
        return root >= 0 ? Arrive(root, "/") : Fail(errno);
    }
    // A relative link goes on in this folder, but with its owner's rights.
    return account_ == before || Reenter();
}

// The folder the walk is in, arrived at again with the account now in force.
bool Walk::Reenter() {
    const int fd = fcntl(folder_->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return Fail(errno);
    return Arrive(fd, folder_->path);
}

// True when each other name of the file `name` is, beside it, one the run
// itself gives a file it replaces (replacement_names.h), with the same
// owner as the run: the previous file that a run killed on the way kept,
// which the next run removes once it holds the folder's lock. A file
// brought in from elsewhere keeps a name there, so it is never such a file.
bool OtherNamesAreOwnLeftovers(const HostFolder& folder, const std::string& name, const HostFileInfo& info,
                               std::uint32_t acting) {
    if (info.owner != acting || info.kind != HostFileKind::Regular) return false;
    std::uint64_t names = 1;
    const HostStatus listed = HostListFolder(folder, [&](const std::string& entry) {
        if (!IsUnfinishedNameOf(entry, name)) return true;
        const HostResult<HostFileInfo> other = HostInfoIn(folder, entry);
        if (other && other->kind == HostFileKind::Regular && other->identity == info.identity) ++names;
        return names <= info.links;
    });
    return listed && names == info.links;
}

// Another name for a file needs no right to the file: where others may add
// names, one with several may be a second name that another account gave a
// file it may not read. Such a file is used only by the account that owns
// it, never by root for itself, unless its other names are the run's own.
bool Walk::MayUseLinked(const std::string& name, const HostFileInfo& info) {
    if (info.kind == HostFileKind::Missing || info.kind == HostFileKind::Directory || info.links <= 1 ||
        (folder_->mode & 022) == 0)
        return true;
    const std::uint32_t acting = ActingUid(folder_->actor);
    if (info.owner == acting && acting != 0) return true;
    if (OtherNamesAreOwnLeftovers(*folder_, name, info, acting)) return true;
    return Refuse(EACCES,
                  "not used: a file with " + std::to_string(info.links) +
                      " names, in a folder that others than its owner may change, may be another "
                      "account's name for a file it may not read; " +
                      (acting == 0 ? std::string("a run as root uses none for itself")
                                   : "only its owner, " + AccountName(info.owner) + ", may use it here"));
}

// Goes into the folder `name`: opened as a folder and never through a link,
// so one swapped in since the look fails instead of leading elsewhere.
bool Walk::Enter(const std::string& name) {
    const long fd = CallActingAs(folder_->actor, [&] {
        return openat(folder_->fd, name.c_str(), HostFolderHandleFlags() | O_NOFOLLOW);
    });
    if (fd < 0) return Fail(errno == ELOOP ? ENOTDIR : errno);
    return Arrive(static_cast<int>(fd), name == ".." ? ParentPath(folder_->path) : PathIn(*folder_, name));
}

// Keeps the folder reached for the rest of the run, under `key`.
void Walk::Hold(const std::string& key) { reached[key] = Reached{folder_, account_, hops_, shared_}; }

bool Walk::Step(Names& names, HostEntry& entry, bool& done) {
    const std::string wanted = names.front();
    names.pop_front();
    const bool last = names.empty();
    if (!last) walked_.append(wanted).push_back('/');
    if (wanted == "." && !last) return true;
    std::string name;
    HostFileInfo info;
    if (!Look(wanted, name, info)) return false;
    if (info.kind == HostFileKind::Link) {
        asWritten_ = false;
        return Follow(info, name, names);
    }
    if (last) {
        if (!MayUseLinked(name, info)) return false;
        entry = HostEntry{folder_, name, info};
        done = true;
        return true;
    }
    if (info.kind == HostFileKind::Missing) return Fail(ENOENT);
    if (info.kind != HostFileKind::Directory) return Fail(ENOTDIR);
    if (!Enter(name)) return false;
    if (asWritten_) Hold(walked_);
    return true;
}

// Walks `names` to their end from where the walk is.
bool Walk::Through(Names names, HostEntry& entry) {
    bool done = false;
    while (!done) {
        if (!Step(names, entry, done)) return false;
    }
    return true;
}

// The folder is walked to once per run and user: the game's five files, or
// two bulletins in one folder, are reached from the folder the first walk
// held, and so all come from the same one. So is every folder on the way
// that a path names as an earlier one did: the game's folder and the
// bulletins' go on from where the configuration's walk went through.
bool Walk::Run(const std::string& path, HostEntry& entry) {
    Names names = NamesOf(path);
    if (names.empty() && path.empty()) return Fail(ENOENT);
    const bool absolute = FromRoot(path, names);
    if (names.empty()) names.push_back(".");  // the root folder itself
    const std::string last = names.back();
    names.back().assign(1, '.');  // the folder itself (not = ".": g++ 12 warns falsely of an overlap)
    // The way's names up to each folder, and the furthest of them held.
    std::string key = std::to_string(EffectiveUser()) +
                      (startAccount ? "~" + std::to_string(*startAccount) : "") + (absolute ? ":/" : ":");
    std::vector<std::size_t> ends{key.size()};
    for (const std::string& name : names) ends.push_back((key += name + '/').size());
    std::size_t from = names.size();
    auto held = reached.end();
    for (; from > 0; --from) {
        if ((held = reached.find(std::string_view(key).substr(0, ends[from]))) != reached.end()) break;
    }
    if (held != reached.end()) {
        folder_ = held->second.folder;
        account_ = held->second.account;
        hops_ = held->second.hops;
        shared_ = held->second.shared;
    } else {
        account_ = startAccount;
        if (!Start(absolute)) return false;
    }
    if (from < names.size()) {
        walked_ = key.substr(0, ends[from]);
        HostEntry folder;
        if (!Through(Names(names.begin() + static_cast<std::ptrdiff_t>(from), names.end()), folder))
            return false;
        folder_ = folder.folder;
        Hold(key);
    }
    return Through(Names{last}, entry);
}

}  // namespace

// The walk looks at every entry it reaches: a target needs nothing more.
HostResult<HostEntry> ResolveDosEntry(const std::string& dosPath, DosEntryUse) {
    Walk walk;
    HostEntry entry;
    if (!walk.Run(DosPathOnHost(dosPath), entry)) return walk.failure();
    return entry;
}

PathChangers Walk::Changers(const HostFileInfo& info) const {
    PathChangers changers{shared_, account_};
    if (info.kind == HostFileKind::Missing) return changers;
    if (SharedWith(info.owner, info.group, info.mode, info.kind == HostFileKind::Directory))
        changers.several = true;
    if (info.owner != 0) {
        if (changers.account && *changers.account != info.owner) changers.several = true;
        changers.account = info.owner;
    }
    return changers;
}

HostResult<PathChangers> WhoMayChange(const std::string& dosPath) {
    Walk walk;
    HostEntry entry;
    if (!walk.Run(DosPathOnHost(dosPath), entry)) return walk.failure();
    return walk.Changers(entry.info);
}

void ForgetWalkedFolders() { reached.clear(); }

void StartWalksAs(std::optional<std::uint32_t> account) {
    startAccount = ActsForOwners() && account && *account != 0 ? account : std::nullopt;
}

}  // namespace dvbullet
