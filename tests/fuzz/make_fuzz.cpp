// The whole make run on a game carved from the input (game_carving.h). Each
// run happens in a child process, since the program ends itself on every
// failure; the child sends its coverage back, so the search still sees which
// paths of the make run an input reached. The run must end with the exit
// code its game calls for, by no signal; a failed run leaves the previous
// bulletins as they were, a successful one leaves whole new bulletins.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "2_modes/make_mode.h"
#include "4_config/bulletin_config.h"
#include "coverage_mailbox.h"
#include "fuzz_support.h"
#include "game_carving.h"
#include "5_screen/program_end.h"
#include "5_screen/screen_start.h"

namespace {

using namespace carving;
namespace fs = std::filesystem;

constexpr unsigned kChildSeconds = 20;  // a run that hangs ends by SIGALRM
const std::string kPreviousPlain = "previous plain bulletin\r\n";
const std::string kPreviousAnsi = "previous ANSI bulletin\r\n";
// Whatever the game holds, a finished bulletin ends with its closing line.
const std::string kPlainEnd = "    ** Drevik General Bulletin of Useful Info by Pemberly **\r\n";
const std::string kAnsiEnd = "    \x1b[0;33;1;40m** Drevik General Bulletin of Useful Info by Pemberly **\r\n";

struct Layout {
    fs::path root = ScratchDirectory();
    fs::path game = root / "game";
    fs::path output = root / "bulletins";
    fs::path plain = output / "DVBULL.TXT";
    fs::path ansi = output / "DVBULL.ANS";
    std::string programPath = (root / "DVBULLET.EXE").string();
};

const Layout& Paths() {
    static const Layout layout = [] {
        Layout l;
        fs::create_directories(l.game);
        return l;
    }();
    return layout;
}

// A host path as a sysop would type it: backslashes; the game directory goes
// without its last one, which the load adds.
std::string DosForm(const fs::path& path) {
    std::string text = path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

void WriteConfig(const CarvedGame& game) {
    const Layout& paths = Paths();
    BulletinConfig config;
    config.gameDirectory = DosForm(paths.game);
    config.asciiBulletinPath = DosForm(paths.plain);
    config.ansiBulletinPath = DosForm(game.sharedBulletin ? paths.plain : paths.ansi);
    FUZZ_CHECK(config.asciiBulletinPath.size() < kBulletinPathSlot - 1 &&
                   config.gameDirectory.size() < kGameDirectorySlot - 2,
               "the scratch directory's path is too long for the configuration");
    const ConfigRecord record = ComposeConfigRecord(config);
    WriteBytes(paths.root / "DVBULLET.CFG", record.data(), record.size());
}

void WriteGame(const CarvedGame& game) {
    const Layout& paths = Paths();
    for (std::size_t f = 0; f < kFileCount; ++f) {
        const fs::path file = paths.game / kFileNames[f];
        if (game.present[f]) {
            WriteBytes(file, game.files[f]);
        } else {
            fs::remove(file);
        }
    }
    fs::remove_all(paths.output);
    if (game.missingOutputDirectory) return;
    fs::create_directory(paths.output);
    WriteBytes(paths.plain, reinterpret_cast<const std::uint8_t*>(kPreviousPlain.data()), kPreviousPlain.size());
    if (!game.sharedBulletin)
        WriteBytes(paths.ansi, reinterpret_cast<const std::uint8_t*>(kPreviousAnsi.data()), kPreviousAnsi.size());
}

// The exit code the carved game calls for, by the order the run meets its
// files in; the bank file may be absent.
int ExpectedExit(const CarvedGame& game) {
    if (!game.present[kOverlay]) return 96;
    const Bytes& overlay = game.files[kOverlay];
    const std::uint8_t version = overlay.size() > 4 ? overlay[4] : 0;
    if (version != 111 && version != 162) return 100;
    if (!game.present[kExecutable]) return 97;
    if (!game.present[kData]) return 99;
    if (!game.present[kShips]) return 98;
    if (game.missingOutputDirectory) return 95;
    return 0;
}

// The child: the make mode as the program runs it, without a terminal. Its
// sanitizer reports keep the fuzzer's standard error; the program's own
// messages go nowhere.
[[noreturn]] void RunMakeChild() {
    signal(SIGALRM, SIG_DFL);
    alarm(kChildSeconds);
    // The program ends by exit(); libFuzzer would take that for a crash.
    __sanitizer_acquire_crash_state();
    const int reports = dup(2);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(reports)));
    const int nowhere = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(nowhere, fd);
    close(nowhere);
    SendCoverageAtExit();

    TcxlInit();
    ProgramExit(RunMakeMode(Paths().programPath));
}

std::string Contents(const fs::path& path) {
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void CheckBulletins(const CarvedGame& game, int code) {
    const Layout& paths = Paths();
    if (game.missingOutputDirectory) {
        FUZZ_CHECK(!fs::exists(paths.output), "the run made the missing bulletin directory");
        return;
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(paths.output)) ++entries;
    FUZZ_CHECK(entries == (game.sharedBulletin ? 1u : 2u), "the run left other files beside the bulletins");
    if (code == 0) {
        FUZZ_CHECK(Contents(paths.plain).ends_with(kPlainEnd), "a successful run left no whole plain bulletin");
        if (!game.sharedBulletin)
            FUZZ_CHECK(Contents(paths.ansi).ends_with(kAnsiEnd), "a successful run left no whole ANSI bulletin");
    } else {
        FUZZ_CHECK(Contents(paths.plain) == kPreviousPlain, "a failed run changed the plain bulletin");
        if (!game.sharedBulletin)
            FUZZ_CHECK(Contents(paths.ansi) == kPreviousAnsi, "a failed run changed the ANSI bulletin");
    }
}

}  // namespace

// Forked children cannot stop the parent's threads for a leak check, which
// would then report leaks that are not there.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CarvedGame game = Carve(data, size);
    WriteGame(game);
    WriteConfig(game);
    OpenCoverageMailbox();
    ClearCoverageMailbox();

    std::fflush(nullptr);
    const pid_t child = fork();
    FUZZ_CHECK(child >= 0, "fork failed");
    if (child == 0) RunMakeChild();

    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(child, &status, 0);  // libFuzzer's own timer interrupts the wait
    } while (waited < 0 && errno == EINTR);
    FUZZ_CHECK(waited == child, "waitpid failed");
    if (WIFSIGNALED(status)) {
        const int signalNumber = WTERMSIG(status);
        std::fprintf(stderr, "make run ended by signal %d (%s)%s\n", signalNumber, strsignal(signalNumber),
                     signalNumber == SIGALRM ? ": it hung" : "");
        std::abort();
    }
    const int code = WEXITSTATUS(status);
    const int expected = ExpectedExit(game);
    if (code != expected) {
        std::fprintf(stderr, "make run ended with exit code %d, expected %d\n", code, expected);
        std::abort();
    }
    TakeCoverageFromMailbox();
    CheckBulletins(game, code);
    return 0;
}
