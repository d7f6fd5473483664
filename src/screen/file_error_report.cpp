#include "screen/file_error_report.h"

#include <cerrno>
#include <cstring>

#include "host/dos_path.h"
#include "screen/keyboard.h"
#include "screen/program_end.h"
#include "screen/window.h"

namespace dvbullet {

namespace {

constexpr char kHeldOpen[] = "another program holds it open";
constexpr int kReportTicks = 4000;
constexpr int kWhiteOnRed = 0x4F;
constexpr int kYellowOnRed = 0x4E;

struct ErrorExplanation {
    const char* reason;
    const char* advice1;
    const char* advice2;
};

// Matched by the names of the error numbers, whatever their values here.
// DOS says "path not found" where the host finds a file in a folder's place,
// and "access denied" for a folder or an operation not permitted.
ErrorExplanation ExplanationFor(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return {"File not found, or path is nonexistent.",
                    "Confirm the filename is valid.  If it is, make sure it",
                    "exists.  If not, configure the program."};
        case EMFILE:
            return {"No more file handles.", "Please increase the FILES= line in your CONFIG.SYS.",
                    "Your DOS manual should be able to show you how."};
        case EACCES:
        case EISDIR:
        case EPERM:
            return {"Cannot access file.", "Confirm that the filename is valid.  If it is,",
                    "make sure the file exists.  If not, reconfigure."};
        case ETXTBSY:
            return {"File in use by another program.", "Close what holds it open (a node showing the",
                    "bulletin), then run this again."};
        case EEXIST:
            return {"File exists.", "A creation and exclusive flag was set on open.",
                    "Someone has been playing around with this program."};
        default:
            return {"An unknown error occured.", "I am unfamiliar with this error, please see the",
                    "documentation for help on this."};
    }
}

// Not every host's C library names it.
std::string WhyOf(int error) { return error == ETXTBSY ? kHeldOpen : std::strerror(error); }

// By the host path it names from where the run is, which the DOS path alone
// does not say from cron or the Task Scheduler.
void LogFileError(const std::string& path, const ErrorExplanation& explanation, const std::string& why) {
    ScreenLogError("dvbullet: " + AbsoluteHostPath(path) + ": " + explanation.reason + " (" + why + ")");
}

}  // namespace

std::string FileErrorWords(int error) {
    if (error == ETXTBSY) return std::string(ExplanationFor(error).reason) + " (" + kHeldOpen + ")";
    return std::strerror(error);
}

void ReportFileError(const std::string& path, int error, const std::string& detail) {
    const ErrorExplanation explanation = ExplanationFor(error);
    LogFileError(path, explanation, detail.empty() ? WhyOf(error) : detail);

    // Printing without its own window would write over the caller's.
    if (WinOpenCentred(kFileErrorReportWindow, 0, kWhiteOnRed, kWhiteOnRed) < 0) return;
    WinPrintCentred(0, kYellowOnRed, "ERROR:  Unable to open/create a file");
    WinPrintf(1, 2, kWhiteOnRed, "Filename:");
    WinPrintf(2, 2, kWhiteOnRed, "Reason:");
    WinPrintCentred(3, kWhiteOnRed, "- Recommendation -");
    WinPrintf(1, 12, kYellowOnRed, "%s", path.c_str());

    WinPrintf(2, 12, kYellowOnRed, "%s", explanation.reason);
    WinPrintf(4, 2, kYellowOnRed, "%s", explanation.advice1);
    WinPrintf(5, 2, kYellowOnRed, "%s", explanation.advice2);
    WinPrintCentred(6, kWhiteOnRed, "Press a key when ready.");

    KeyFlush();
    KeyWaitTimed(kReportTicks);
    WinClose();
}

}  // namespace dvbullet
