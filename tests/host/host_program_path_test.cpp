// The program's own path: as given when it holds a slash, looked for on the
// search path when it is a bare name, the executable's own path otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/program_path.h"
#include "support/host_tier.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

namespace {

std::string OwnExecutable() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

void MakeExecutable(const std::string& path, mode_t mode = 0755) {
    WriteFile(path, "#!/bin/sh\n");
    chmod(path.c_str(), mode);
}

// Runs `body` with `dir` as the current directory.
template <typename Body>
void InDirectory(const std::string& dir, Body body) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    body();
    std::filesystem::current_path(before);
}

TEST(ProgramPath, APathWithASlashIsMadeAbsoluteWithoutResolvingLinks) {
    ScratchDir dir;
    const std::string link = dir.LinkProgram();
    InDirectory(dir.path(), [&] {
        EXPECT_EQ(ProgramPathFromArgv0("./dvbullet", ""), link);
        const std::string upAndBack = "../" + dir.path().substr(dir.path().rfind('/') + 1) + "/dvbullet";
        EXPECT_EQ(ProgramPathFromArgv0(upAndBack.c_str(), ""), link);
    });
    EXPECT_EQ(ProgramPathFromArgv0(link.c_str(), "/nowhere"), link);
}

TEST(ProgramPath, ABareNameIsTheFirstExecutableMatchOnTheSearchPath) {
    ScratchDir dir;
    for (const char* folder : {"empty", "plain", "folder", "bbs", "later"}) {
        std::filesystem::create_directory(dir / folder);
    }
    WriteFile(dir / "plain/dvbullet", "not executable");
    std::filesystem::create_directory(dir / "folder/dvbullet");
    const std::string link = dir / "bbs/dvbullet";
    std::filesystem::create_symlink(DVBULLET_PATH, link);
    MakeExecutable(dir / "later/dvbullet");

    const std::string searchPath =
        dir / "empty:" + dir / "plain:" + dir / "folder:" + dir / "bbs:" + dir / "later";
    // The link itself, in the folder where it was found: not where it points.
    EXPECT_EQ(ProgramPathFromArgv0("dvbullet", searchPath.c_str()), link);
    EXPECT_EQ(ProgramPathFromArgv0("dvbullet", (dir / "later:" + dir / "bbs").c_str()),
              dir / "later/dvbullet");
    // A link that leads nowhere is no match.
    std::filesystem::remove(dir / "later/dvbullet");
    std::filesystem::create_symlink(dir / "missing", dir / "later/dvbullet");
    EXPECT_EQ(ProgramPathFromArgv0("dvbullet", (dir / "later:" + dir / "bbs").c_str()), link);
}

TEST(ProgramPath, EmptyAndRelativeEntriesAreTakenFromTheCurrentDirectory) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "bin");
    MakeExecutable(dir / "bin/dvbullet");
    MakeExecutable(dir / "dvbullet");
    InDirectory(dir.path(), [&] {
        EXPECT_EQ(ProgramPathFromArgv0("dvbullet", "bin"), dir / "bin/dvbullet");
        EXPECT_EQ(ProgramPathFromArgv0("dvbullet", "/nowhere::bin"), dir / "dvbullet");
        EXPECT_EQ(ProgramPathFromArgv0("dvbullet", "/nowhere:"), dir / "dvbullet");
        EXPECT_EQ(ProgramPathFromArgv0("dvbullet", ""), dir / "dvbullet");
    });
}

TEST(ProgramPath, WithoutAMatchTheExecutableItself) {
    if (!kLinuxCalls) GTEST_SKIP() << "the executable is named through /proc, Linux's own";
    ScratchDir dir;
    EXPECT_EQ(ProgramPathFromArgv0("dvbullet", dir.path().c_str()), OwnExecutable());
    EXPECT_EQ(ProgramPathFromArgv0("", dir.path().c_str()), OwnExecutable());
    EXPECT_EQ(ProgramPathFromArgv0(nullptr, dir.path().c_str()), OwnExecutable());
}

TEST(ProgramPath, WithoutPathTheSystemsDefaultIsSearched) {
    // As execvp does: the C library's default path, which holds /bin.
    ASSERT_TRUE(std::filesystem::exists("/bin/sh"));
    const std::string found = ProgramPathFromArgv0("sh", nullptr);
    EXPECT_TRUE(found == "/bin/sh" || found == "/usr/bin/sh") << found;
}

// Root refuses a way to the program that another account could change: it
// could swap the program for its own, which root would then run.
TEST(RootRun, RefusesAWayThatAnotherAccountCanChange) {
    if (!RunningAsRoot()) GTEST_SKIP() << "only a run as root refuses its program's folder";
    ScratchDir dir;  // sticky and open to all, as /tmp
    const uid_t account = static_cast<uid_t>(UnprivilegedUid());
    const auto folder = [&](const std::string& name, uid_t owner, mode_t mode) {
        std::filesystem::create_directory(dir / name);
        ASSERT_EQ(chown((dir / name).c_str(), owner, owner == 0 ? 0 : UnprivilegedGid()), 0);
        ASSERT_EQ(chmod((dir / name).c_str(), mode), 0);
    };
    folder("etc", 0, 0755);
    folder("bbs", account, 0755);
    folder("open", 0, 0777);
    folder("group", 0, 0775);
    ASSERT_EQ(chown((dir / "group").c_str(), 0, UnprivilegedGid()), 0);
    for (const char* in : {"etc", "bbs", "open", "group", ""})
        std::filesystem::create_symlink(DVBULLET_PATH, dir / (std::string(in) + "/dvbullet"));
    std::filesystem::create_symlink(DVBULLET_PATH, dir / "etc/theirs");
    ASSERT_EQ(lchown((dir / "etc/theirs").c_str(), account, UnprivilegedGid()), 0);
    std::filesystem::create_symlink(dir / "bbs", dir / "etc/way");
    struct Case {
        std::string argv0;
        std::string searchPath;
        std::string refused;  // what the line names; empty: the run goes on
    } cases[] = {
        {dir / "etc/dvbullet", "", ""},
        {dir / "dvbullet", "", ""},  // root's own link in a sticky folder
        {"dvbullet", dir / "etc", ""},
        {dir / "bbs/dvbullet", "", "nobody can change the folder " + dir / "bbs"},
        {dir / "etc/way/dvbullet", "", "nobody can change the folder " + dir / "bbs"},
        {dir / "etc/theirs", "", "nobody can change the link " + dir / "etc/theirs"},
        {dir / "open/dvbullet", "", "an account other than root can change the folder " + dir / "open"},
        {dir / "group/dvbullet", "", "an account other than root can change the folder " + dir / "group"},
        {"dvbullet", dir / "bbs:" + dir / "etc", "nobody can change the folder " + dir / "bbs"},
        // An entry searched before the one it was found in could hold
        // another program next time.
        {"dvbullet", dir / "bbs/none:" + dir / "etc", "nobody can change the folder " + dir / "bbs"},
    };
    for (const Case& c : cases) {
        const std::string line = RootRunRefusal(c.argv0.c_str(), c.searchPath.c_str());
        if (c.refused.empty()) {
            EXPECT_EQ(line, "") << c.argv0 << " " << c.searchPath;
            continue;
        }
        EXPECT_NE(line.find(c.refused + " and put a program of its own there for root to run"),
                  std::string::npos)
            << c.argv0 << " " << c.searchPath << ": " << line;
        EXPECT_NE(line.find("in a folder only root can change"), std::string::npos) << line;
    }
}

}  // namespace
