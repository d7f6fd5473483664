// The file error report window: texts, colours, the wait, and what it leaves.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "screen/file_error_report.h"
#include "screen/screen_buffer.h"
#include "screen/window.h"
#include "support/fake_screen.h"
#include "support/scratch_dir.h"
#include "support/screen_cells.h"

using namespace dvbullet;

namespace {

// The window's outer corners on an 80 by 25 screen; inside starts one further in.
constexpr int kTop = 8, kLeft = 9, kBottom = 16, kRight = 69;
// The inside is rows 9 to 15 and columns 10 to 68, seven rows of 59 columns. The tests give text
// positions as offsets from here.
constexpr int kIn = kTop + 1, kCol = kLeft + 1;

// The report's window is gone again by the time ReportFileError returns, so its contents are
// checked in the copy of the screen that the fake records at each wait for a key.
class FileErrorReport : public testing::Test {
protected:
    // The screen as it stood while the report waited for its key.
    const ScreenBuffer& Shown() {
        // An ASSERT can't be used in a function that returns a value. If nothing waited, at(0)
        // throws and the test fails there instead of reading past the end.
        EXPECT_EQ(screen.log.waits.size(), 1u);
        return screen.log.waits.at(0).screen;
    }
    // ReportFileError is passed no screen, so this one has to exist before the call for the wait
    // to land in its log.
    FakeScreen screen;
};

TEST_F(FileErrorReport, ShowsWhatFailedWhyAndWhatToDo) {
    ReportFileError("C:\\GAME\\DVDATA.DAT", ENOENT);
    const ScreenBuffer& s = Shown();
    EXPECT_TRUE(ShowsBorder(s, kTop, kLeft, kBottom, kRight, 0x4F));
    // The title is 36 characters in 59 columns: 11 blanks before it and 12 after, hence the blank
    // checks up to kCol + 10 and from kCol + 47.
    EXPECT_TRUE(ShowsText(s, kIn + 0, kCol + 11, 0x4E, "ERROR:  Unable to open/create a file"));
    EXPECT_TRUE(ShowsText(s, kIn + 1, kCol + 2, 0x4F, "Filename: "));
    EXPECT_TRUE(ShowsText(s, kIn + 1, kCol + 12, 0x4E, "C:\\GAME\\DVDATA.DAT"));
    EXPECT_TRUE(ShowsText(s, kIn + 2, kCol + 2, 0x4F, "Reason:   "));
    EXPECT_TRUE(ShowsText(s, kIn + 2, kCol + 12, 0x4E, "File not found, or path is nonexistent."));
    EXPECT_TRUE(ShowsText(s, kIn + 3, kCol + 20, 0x4F, "- Recommendation -"));
    EXPECT_TRUE(
        ShowsText(s, kIn + 4, kCol + 2, 0x4E, "Confirm the filename is valid.  If it is, make sure it"));
    EXPECT_TRUE(ShowsText(s, kIn + 5, kCol + 2, 0x4E, "exists.  If not, configure the program."));
    EXPECT_TRUE(ShowsText(s, kIn + 6, kCol + 18, 0x4F, "Press a key when ready."));
    // The rest of the inside is blank white on red.
    EXPECT_TRUE(ShowsBlanks(s, kIn + 0, kCol, kCol + 10, 0x4F));
    EXPECT_TRUE(ShowsBlanks(s, kIn + 0, kCol + 47, kRight - 1, 0x4F));
    // The path has 18 characters from kCol + 12, so the blanks begin at kCol + 30.
    EXPECT_TRUE(ShowsBlanks(s, kIn + 1, kCol + 30, kRight - 1, 0x4F));
    EXPECT_TRUE(ShowsBlanks(s, kIn + 6, kCol, kCol + 17, 0x4F));
    EXPECT_TRUE(ShowsBlanks(s, kIn + 6, kCol + 41, kRight - 1, 0x4F));
    // Nothing outside the window.
    EXPECT_TRUE(ShowsBlanks(s, kTop - 1, 0, 79, 0x07));
    // A single cell just left of the border, which would show a window drawn one column too wide.
    EXPECT_TRUE(ShowsBlanks(s, kIn, kLeft - 1, kLeft - 1, 0x07));
}

TEST_F(FileErrorReport, ReasonAndAdviceFollowTheErrorByName) {
    // The error number with the reason and the two lines of advice it must bring. Numbers without
    // words of their own, 0 among them, get the text for an unknown error.
    struct Case {
        int error;
        std::string reason, advice1, advice2;
    } cases[] = {
        {ENOENT, "File not found, or path is nonexistent.",
         "Confirm the filename is valid.  If it is, make sure it", "exists.  If not, configure the program."},
        {EMFILE, "No more file handles.", "Please increase the FILES= line in your CONFIG.SYS.",
         "Your DOS manual should be able to show you how."},
        {EACCES, "Cannot access file.", "Confirm that the filename is valid.  If it is,",
         "make sure the file exists.  If not, reconfigure."},
        {EEXIST, "File exists.", "A creation and exclusive flag was set on open.",
         "Someone has been playing around with this program."},
        // A file that another program holds open (a BBS node showing it).
        {ETXTBSY, "File in use by another program.", "Close what holds it open (a node showing the",
         "bulletin), then run this again."},
        {ENODEV, "An unknown error occured.", "I am unfamiliar with this error, please see the",
         "documentation for help on this."},
        // Where the host's reason has a DOS counterpart, DOS's words.
        {ENOTDIR, "File not found, or path is nonexistent.",
         "Confirm the filename is valid.  If it is, make sure it", "exists.  If not, configure the program."},
        {EISDIR, "Cannot access file.", "Confirm that the filename is valid.  If it is,",
         "make sure the file exists.  If not, reconfigure."},
        {EPERM, "Cannot access file.", "Confirm that the filename is valid.  If it is,",
         "make sure the file exists.  If not, reconfigure."},
        {ESPIPE, "An unknown error occured.", "I am unfamiliar with this error, please see the",
         "documentation for help on this."},
        {0, "An unknown error occured.", "I am unfamiliar with this error, please see the",
         "documentation for help on this."},
    };
    for (const Case& c : cases) {
        // Shown expects exactly one wait, so the one from the case before has to go first.
        screen.log.waits.clear();
        // Keeps the report's log line out of the test's output. The capture has to be fetched
        // before the next begins, as googletest allows one at a time.
        testing::internal::CaptureStderr();
        ReportFileError("C:\\X", c.error);
        testing::internal::GetCapturedStderr();
        const ScreenBuffer& s = Shown();
        EXPECT_TRUE(ShowsText(s, kIn + 2, kCol + 12, 0x4E, c.reason)) << c.error;
        // The blanks start where the reason ends: "File exists." has 12 characters, so they run
        // from column 34 to 68.
        EXPECT_TRUE(ShowsBlanks(s, kIn + 2, kCol + 12 + static_cast<int>(c.reason.size()), kRight - 1, 0x4F));
        EXPECT_TRUE(ShowsText(s, kIn + 4, kCol + 2, 0x4E, c.advice1)) << c.error;
        EXPECT_TRUE(ShowsText(s, kIn + 5, kCol + 2, 0x4E, c.advice2)) << c.error;
    }
}

TEST_F(FileErrorReport, LongPathIsCutAtTheWindowsEdge) {
    // 60 characters and 200 more, far beyond the space on the line, so an unchecked print would
    // run over the border and on.
    const std::string path =
        "C:\\A\\VERY\\LONG\\DIRECTORY\\NAME\\THAT\\GOES\\ON\\AND\\ON\\DVDATA.DAT" + std::string(200, 'X');
    ReportFileError(path, ENOENT);
    const ScreenBuffer& s = Shown();
    // From kCol + 12, column 22, to the last inside column, 68, there is room for 47 characters.
    // The cut here falls just after "AND\".
    EXPECT_TRUE(ShowsText(s, kIn + 1, kCol + 12, 0x4E, path.substr(0, 47)));
    EXPECT_TRUE(ShowsBorder(s, kTop, kLeft, kBottom, kRight, 0x4F));
    EXPECT_TRUE(ShowsBlanks(s, kIn + 1, kRight + 1, 79, 0x07));
}

TEST_F(FileErrorReport, WaitsFourThousandTicksForAKeyPressedWhileThePromptShows) {
    // Keys pressed before the report appears must not dismiss it unread. The flush has to come
    // after the prompt is drawn and right before the wait, which then finds no keys waiting.
    screen.log.typedAhead = {'x', KeyEnter};
    ReportFileError("C:\\GAME\\SHIPFILE.DAT", EACCES);
    ASSERT_EQ(screen.log.waits.size(), 1u);
    const RecordedWait& wait = screen.log.waits[0];
    // 4000 ticks of 1/18.2 s.
    EXPECT_NEAR(wait.milliseconds, 219780, 1);
    EXPECT_TRUE(wait.flushedJustBefore);
    EXPECT_EQ(wait.keysWaiting, 0u);
    EXPECT_TRUE(ShowsText(wait.screen, kIn + 6, kCol + 18, 0x4F, "Press a key when ready."));
}

TEST_F(FileErrorReport, GivesTheScreenAndTheActiveWindowBack) {
    // With a pattern under the windows, any cell that isn't put back shows up in the comparison,
    // where a blank screen could hide it.
    FillScreenWithPattern();
    const ScreenBuffer pattern = Screen();
    WinOpenCentred(3, 0, 0, 10, 50, 0, 0x0A, 0x0F);
    WinPrintf(2, 3, 0x0E, "Scanning traders");
    // Moves the cursor away from the end of the printed text, so the report has to restore a
    // position and not just happen to leave it there.
    WinGotoXY(4, 7);
    // A copy taken before the report, since Screen() goes on changing.
    const ScreenBuffer before = Screen();

    screen.log.answers = {'q'};  // a key ends the report as the time-out does
    ReportFileError("C:\\GAME\\DVDATA.DAT", ENOENT);
    EXPECT_TRUE(SameCells(Screen(), before));
    EXPECT_EQ(WinOpenCount(), 1);
    EXPECT_EQ(Screen().cursor.row, before.cursor.row);
    EXPECT_EQ(Screen().cursor.col, before.cursor.col);

    // The earlier window takes the next print: its inside starts at (8, 15).
    WinPrintf(0, 0, 0x0C, "still here");
    EXPECT_TRUE(ShowsText(Screen(), 8, 15, 0x0C, "still here"));
    // Closing the caller's window must still bring back the pattern, which shows that the report
    // left the cells saved under that window alone.
    WinClose();
    EXPECT_TRUE(SameCells(Screen(), pattern));
}

TEST_F(FileErrorReport, WithoutAnyWindowTheScreenComesBackWhole) {
    FillScreenWithPattern();
    const ScreenBuffer before = Screen();
    ReportFileError("C:\\DREVIK\\DREVIK.OVR", EMFILE);
    EXPECT_TRUE(SameCells(Screen(), before));
    // The report opens a window of its own, so a count of 0 shows that it closed it too.
    EXPECT_EQ(WinOpenCount(), 0);
}

TEST_F(FileErrorReport, AScreenTooShortForTheReportLeavesTheCallersWindowOpen) {
    // The report's window takes 9 rows, 8 to 16 on the full screen, and so can't fit on 8.
    screen.Restart(8, 80);
    WinOpen(1, 1, 6, 60, 0, 0x0F, 0x0F);
    WinPrintf(0, 0, 0x0E, "Scanning traders");
    const ScreenBuffer before = Screen();
    testing::internal::CaptureStderr();
    ReportFileError("C:\\GAME\\DVDATA.DAT", ENOENT);
    // The log line is written even when the window can't be shown, so the error still leaves a
    // trace.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("DVDATA.DAT"), std::string::npos);
    // When the report's own window didn't open, closing one anyway would take the caller's.
    EXPECT_EQ(WinOpenCount(), 1);
    EXPECT_TRUE(SameCells(Screen(), before));
    EXPECT_TRUE(screen.log.waits.empty()) << "nothing shows, so nothing waits";
}

// By the full host path: the scratch folder's is one on every host.
TEST_F(FileErrorReport, LogsOnePlainLineOnStandardError) {
    ScratchDir dir;
    testing::internal::CaptureStderr();
    ReportFileError(dir / "DVDATA.DAT", ENOENT);
    // First the reason as the window words it, then the host's words for the error in brackets.
    // For ETXTBSY below, the brackets hold plainer words than the C library's.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "dvbullet: " + dir / "DVDATA.DAT" +
                  ": File not found, or path is nonexistent. (No such file or directory)\n");
    testing::internal::CaptureStderr();
    ReportFileError(dir / "BULL.ANS", ETXTBSY);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "dvbullet: " + dir / "BULL.ANS" +
                  ": File in use by another program. (another program holds it open)\n");
}

// A path from the configuration may carry bytes that would drive a
// terminal: the window shows each as "?" in its place, and the line on
// standard error, the reason's words too, each as \xHH.
TEST_F(FileErrorReport, ControlBytesOfThePathAreShownNeverRaw) {
    ScratchDir dir;
    testing::internal::CaptureStderr();
    // The third argument takes the place of the host's words in the brackets, and its tab is
    // escaped like the bytes of the path.
    ReportFileError(dir / "B\x1b]0;x\x07\x7f.ANS", ENOENT, "gone\tfor good");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "dvbullet: " + dir / "B\\x1B]0;x\\x07\\x7F.ANS" +
                  ": File not found, or path is nonexistent. (gone\\x09for good)\n");
    testing::internal::CaptureStderr();
    ReportFileError("C:\\\x1b[2J\x9B.ASC", ENOENT);
    testing::internal::GetCapturedStderr();
    // Both reports of this test are in the log, so Shown, which expects one wait, can't be used
    // and the second is taken by its index.
    ASSERT_EQ(screen.log.waits.size(), 2u);
    // One "?" stands for the one byte 0x1B, so the text after it keeps its columns. 0x9B stays as
    // it is, being the cent sign in code page 437.
    EXPECT_TRUE(ShowsText(screen.log.waits[1].screen, kIn + 1, kCol + 12, 0x4E, "C:\\?[2J\x9B.ASC"));
}

}  // namespace
