// A small tree of folders, files and links (relative, absolute, dangling,
// looping), built from the input in a fresh folder, and a path into it. A
// walk that ends must end where the kernel's own resolution of the same path
// ends (never outside the tree unless the path itself leads out), and, for a
// run as root, act there as the account that owns the folder it ends in or a
// link it followed at the end, which must be able to look at the entry.
//
// The input is read as a list of operations, each a few bytes that pick a
// kind, a folder made so far, a name, a mode and an owner, and then the path
// as a list of picked parts: mutations change one node or one step of the
// path, so the search goes on finding new trees instead of new noise.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/acting_identity.h"
#include "host/dos_walk.h"

using namespace dvbullet;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNames[] = {"a", "b", "c", "dd"};
// Parts of a path or a link's target: names, the folder's own and its parent.
constexpr const char* kParts[] = {"a", "b", "c", "dd", "..", ".", ""};
constexpr unsigned kModes[] = {0755, 0700, 0711, 01777, 0777, 0750, 0775};
// As root, what the tree's entries belong to: root, a listed account, an unlisted one.
constexpr std::uint32_t kOwners[] = {0, 65534, 65533};
constexpr int kMaxNodes = 24;
constexpr int kMaxParts = 8;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    unsigned Byte() { return at_ < size_ ? data_[at_++] : 0; }
    template <typename T, std::size_t N>
    const T& Pick(const T (&table)[N]) {
        return table[Byte() % N];
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::string Parts(Input& in, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '/';
        text += in.Pick(kParts);
    }
    return text;
}

void Own(const std::string& path, Input& in) {
    const std::uint32_t owner = in.Pick(kOwners);
    if (geteuid() == 0) static_cast<void>(lchown(path.c_str(), owner, owner));
}

// One operation: a folder, a file or a link in one of the folders made so far.
void Build(Input& in, const std::string& tree, std::vector<std::string>& folders) {
    const unsigned kind = in.Byte() % 6;
    const std::string& parent = folders[in.Byte() % folders.size()];
    const std::string path = parent + "/" + in.Pick(kNames);
    std::error_code ignored;
    if (fs::symlink_status(path, ignored).type() != fs::file_type::not_found) return;
    switch (kind) {
        case 0:
            if (mkdir(path.c_str(), 0700) != 0) return;
            folders.push_back(path);
            Own(path, in);
            chmod(path.c_str(), in.Pick(kModes));
            return;
        case 1:
            WriteBytes(path, Bytes{1});
            Own(path, in);
            chmod(path.c_str(), (in.Byte() & 1) != 0 ? 0600 : 0644);
            return;
        case 2:  // relative, maybe leading up and out, maybe dangling
            if (symlink(Parts(in, 1 + static_cast<int>(in.Byte() % 4)).c_str(), path.c_str()) != 0) return;
            break;
        case 3:  // absolute, into the tree
            if (symlink((tree + "/" + Parts(in, 1 + static_cast<int>(in.Byte() % 3))).c_str(),
                        path.c_str()) != 0)
                return;
            break;
        case 4:  // to itself
            if (symlink(path.substr(parent.size() + 1).c_str(), path.c_str()) != 0) return;
            break;
        default:  // a loop of two
            if (symlink((path + "-").c_str(), path.c_str()) != 0 ||
                symlink(path.c_str(), (path + "-").c_str()) != 0)
                return;
            break;
    }
    Own(path, in);
}

std::string RealPath(int fd) {
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target.data(), target.size());
    return n > 0 ? std::string(target.data(), static_cast<std::size_t>(n)) : std::string();
}

// Where the kernel, as root, ends `path`: the real folder and the name in it
// after the last links are followed, and the owners of those links.
struct KernelEnd {
    std::string folder;
    std::string name;
    std::vector<std::uint32_t> linkOwners;
};

std::optional<KernelEnd> KernelResolves(std::string path) {
    KernelEnd end;
    for (int hops = 0; hops <= 40; ++hops) {
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
        end.name = path.substr(slash + 1);
        const int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        end.folder = RealPath(fd);
        struct stat st;
        const bool exists = fstatat(fd, end.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t n = exists && S_ISLNK(st.st_mode)
                              ? readlinkat(fd, end.name.c_str(), target.data(), target.size())
                              : -1;
        close(fd);
        if (!exists || !S_ISLNK(st.st_mode)) return end;
        if (n <= 0) return std::nullopt;
        end.linkOwners.push_back(st.st_uid);
        const std::string text(target.data(), static_cast<std::size_t>(n));
        // Only names can end a path here, as the walk's last name does.
        if (text.back() == '/' || text.ends_with("/.") || text.ends_with("/..") || text == "." ||
            text == "..")
            return std::nullopt;
        path = text.starts_with('/') ? text : end.folder + "/" + text;
    }
    return std::nullopt;
}

bool Inside(const std::string& path, const std::string& tree) {
    return path == tree || path.starts_with(tree + "/");
}

// `path` walked from the working folder, the tree; `full` the same from the root.
void Check(const std::string& path, const std::string& full, const std::string& tree) {
    const HostResult<HostEntry> walked = ResolveDosEntry(path);
    if (!walked) return;  // refusing is always allowed
    const std::optional<KernelEnd> kernel = KernelResolves(full);
    const std::string folder = RealPath(walked->folder->fd);
    if (kernel) {
        if (folder != kernel->folder || walked->name != kernel->name)
            std::fprintf(stderr, "%s: the walk ends at %s/%s, the kernel at %s/%s\n", path.c_str(),
                         folder.c_str(), walked->name.c_str(), kernel->folder.c_str(), kernel->name.c_str());
        FUZZ_CHECK(folder == kernel->folder && walked->name == kernel->name,
                   "the walk ended elsewhere than the kernel's resolution");
        FUZZ_CHECK(!Inside(kernel->folder, tree) || Inside(folder, tree), "the walk left the tree");
    }
    const ActingIdentity& actor = walked->folder->actor;
    if (!ActsForOwners()) {
        FUZZ_CHECK(actor.asSelf, "a run that is not root acted as another account");
        return;
    }
    // The account that owns the end's folder, or a link followed at the
    // end, could make it lead anywhere: the walk acts as it there.
    std::vector<std::uint32_t> owners = kernel ? kernel->linkOwners : std::vector<std::uint32_t>{};
    owners.push_back(walked->folder->owner);
    for (const std::uint32_t owner : owners) {
        if (owner != 0) FUZZ_CHECK(!actor.asSelf && actor.uid == owner, "the walk did not act as the owner");
    }
    struct stat st;
    const long looked = CallActingAs(
        actor, [&] { return fstatat(walked->folder->fd, walked->name.c_str(), &st, AT_SYMLINK_NOFOLLOW); });
    FUZZ_CHECK(looked == 0 || errno == ENOENT, "the walk ended where the account it acts as cannot look");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int round = 0;
    const fs::path& scratch = ScratchDirectory();
    chmod(scratch.c_str(), 0755);
    const std::string tree = (scratch / ("t" + std::to_string(round++ % 2))).string();
    std::error_code ignored;
    fs::remove_all(tree, ignored);
    ForgetWalkedFolders();
    if (mkdir(tree.c_str(), 0755) != 0) return 0;
    Input in(data, size);
    std::vector<std::string> folders{tree};
    const int nodes = static_cast<int>(in.Byte() % kMaxNodes);
    for (int i = 0; i < nodes && !in.empty(); ++i) Build(in, tree, folders);
    // The path: from the tree, or relative from the tree as the working
    // folder; its last part a name.
    const bool relative = (in.Byte() & 1) != 0;
    std::string path = Parts(in, static_cast<int>(in.Byte() % kMaxParts));
    path = (path.empty() ? "" : path + "/") + in.Pick(kNames);
    // libFuzzer reads its inputs by paths relative to the working folder.
    const int before = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (before < 0 || chdir(tree.c_str()) != 0) return 0;
    const std::string full = tree + "/" + path;
    const std::string walked = relative ? path : full;
    Check(walked, walked.starts_with('/') ? walked : full, tree);
    FUZZ_CHECK(fchdir(before) == 0, "cannot go back to the working folder");
    close(before);
    return 0;
}
