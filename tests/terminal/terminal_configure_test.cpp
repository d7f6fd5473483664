// The configure form on a real terminal: real keys reach the form, the
// screen shows what they did, and the file holds what the form ended with.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/terminal_program.h"

namespace {

constexpr int kWidth = 55;
// The main window is rows 8 to 16 across the screen; its inside starts at
// (9, 1). The fields stand on inside rows 3 to 5 from inside column 22.
constexpr int kFieldRow[3] = {12, 13, 14};
constexpr int kFieldColumn = 23;
constexpr int kSlotOffset[3] = {0, 60, 130};
constexpr int kSlotSize[3] = {60, 70, 70};

// What a field the form wrote holds in its slot: the text, blanks to 55,
// the terminating zero and the slot's earlier bytes (zeros here) after it.
std::string EditedSlot(const std::string& text, int field) {
    std::string slot = text + std::string(kWidth - text.size(), ' ');
    slot.resize(kSlotSize[field], '\0');
    return slot;
}
std::string LoadedSlot(const std::string& text, int field) {
    std::string slot = text;
    slot.resize(kSlotSize[field], '\0');
    return slot;
}
std::string SlotOf(const std::string& record, int field) {
    return record.substr(kSlotOffset[field], kSlotSize[field]);
}

// A field's whole width as shown: the text and blanks.
std::string Shown(const std::string& text) { return text + std::string(kWidth - text.size(), ' '); }

struct ConfigureRun {
    explicit ConfigureRun(const std::string& record = {}) {
        if (!record.empty()) WriteFile(dir / "DVBULLET.CFG", record);
        program = std::make_unique<ProgramOnTerminal>(dir, std::vector<std::string>{"setup"});
    }
    TmuxSession& session() const { return program->session; }
    std::string File() const { return ReadFile(dir / "DVBULLET.CFG"); }

    // Waits until field `current` is the one being edited and field
    // `field` shows `text`.
    ::testing::AssertionResult WaitForField(int field, const std::string& text, int current,
                                            TerminalScreen& screen) const {
        const std::string glyphs = Shown(text);
        bool shown = session().WaitFor(
            [&](const TerminalScreen& s) {
                return s.Text(kFieldRow[field], kFieldColumn, kWidth) == glyphs &&
                       ColoursOfCell(s.At(kFieldRow[current], kFieldColumn)) == ColoursOfAttribute(0x1F);
            },
            &screen);
        if (shown) return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "field " << field + 1 << " never showed \"" << text << "\" with field " << current + 1
                << " current:\n";
        for (int r = 0; r < screen.rows; ++r) failure << "[" << screen.Row(r) << "]\n";
        return failure;
    }
    ::testing::AssertionResult WaitForField(int field, const std::string& text, int current) const {
        TerminalScreen screen;
        return WaitForField(field, text, current, screen);
    }

    ScratchDir dir;
    std::unique_ptr<ProgramOnTerminal> program;
};

const std::string kLoaded = ConfigRecord("C:\\DREVIK", "C:\\BBS\\DV.ASC   ", "C:\\BBS\\DV.ANS");
// The fields as the load rules leave them.
const std::string kLoadedText[3] = {"C:\\DREVIK\\", "C:\\BBS\\DV.ASC", "C:\\BBS\\DV.ANS"};

// Checks the colours of every position of every field.
::testing::AssertionResult FieldsCurrent(const TerminalScreen& s, int current) {
    for (int f = 0; f < 3; ++f) {
        const unsigned char attribute = f == current ? 0x1F : 0x07;
        for (int c = kFieldColumn; c < kFieldColumn + kWidth; ++c)
            if (ColoursOfCell(s.At(kFieldRow[f], c)) != ColoursOfAttribute(attribute))
                return ::testing::AssertionFailure()
                       << "field " << f + 1 << " at column " << c << " is not in the colour of "
                       << (f == current ? "the current field" : "the other fields");
    }
    return ::testing::AssertionSuccess();
}

// The cursor is sent with the cells it belongs to; a short wait covers a
// screen read between the two.
::testing::AssertionResult CursorAt(TmuxSession& session, int row, int column) {
    const std::string expected = std::to_string(row) + "," + std::to_string(column);
    std::string at;
    session.WaitFor(
        [&](const TerminalScreen&) {
            at = session.Query("#{cursor_y},#{cursor_x}");
            return at == expected;
        },
        nullptr, kScreenDeadline);
    if (at == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cursor at " << at << ", expected " << expected;
}

TEST(TerminalConfigureTest, FirstRunShowsTheFormAndCreatesTheFile) {
    ConfigureRun run;
    TerminalScreen s;
    ASSERT_TRUE(run.WaitForField(0, "", 0, s));
    ASSERT_TRUE(run.session().WaitForText("ANSI Bulletin File:"));
    s = run.session().Capture();

    // The caption window at the top-left corner.
    EXPECT_TRUE(ShowsFrame(s, 0, 0, 4, 30, 0x4F));
    EXPECT_TRUE(ShowsText(s, 2, 11, "Configure", 0x4F));
    EXPECT_TRUE(ShowsBlanks(s, 1, 1, 3, 10, 0x4F));
    // The main window across the screen.
    EXPECT_TRUE(ShowsFrame(s, 8, 0, 16, 79, 0x0F));
    ExpectProgramHeading(s, 9, 18, "Configure", 35);
    EXPECT_TRUE(ShowsText(s, 12, 2, "Drevik Directory:", 0x09));
    EXPECT_TRUE(ShowsText(s, 13, 2, "ASCII Bulletin File:", 0x09));
    EXPECT_TRUE(ShowsText(s, 14, 2, "ANSI Bulletin File:", 0x09));
    // Three empty fields, the first one being edited, the cursor at its start.
    for (int f = 0; f < 3; ++f) EXPECT_EQ(s.Text(kFieldRow[f], kFieldColumn, kWidth), Shown(""));
    EXPECT_TRUE(FieldsCurrent(s, 0));
    EXPECT_TRUE(CursorAt(run.session(), 12, kFieldColumn));

    // The file exists, still empty, while the form shows.
    ASSERT_TRUE(FileExists(run.dir / "DVBULLET.CFG"));
    EXPECT_EQ(run.File().size(), 0u);

    run.session().SendKeys({"Escape"});
    EXPECT_EQ(run.session().WaitForExit(), 0);
    EXPECT_EQ(run.File(), std::string(200, '\0'));
}

TEST(TerminalConfigureTest, TypedLettersShowInCapitalsAndEnterCompletes) {
    ConfigureRun run;
    ASSERT_TRUE(run.WaitForField(0, "", 0));
    run.session().SendText("c:\\game\\");
    TerminalScreen s;
    ASSERT_TRUE(run.WaitForField(0, "C:\\GAME\\", 0, s));
    EXPECT_TRUE(ShowsText(s, 12, kFieldColumn, Shown("C:\\GAME\\"), 0x1F));
    EXPECT_TRUE(CursorAt(run.session(), 12, kFieldColumn + 8));

    run.session().SendKeys({"Enter"});
    ASSERT_TRUE(run.WaitForField(0, "C:\\GAME\\", 1, s));
    EXPECT_TRUE(FieldsCurrent(s, 1));
    EXPECT_TRUE(CursorAt(run.session(), 13, kFieldColumn));
    run.session().SendKeys({"Enter"});
    ASSERT_TRUE(run.WaitForField(0, "C:\\GAME\\", 2, s));
    EXPECT_TRUE(FieldsCurrent(s, 2));
    run.session().SendKeys({"Enter"});
    EXPECT_EQ(run.session().WaitForExit(), 0);

    // Only the edited field is written out to 55 characters.
    EXPECT_EQ(run.File(), EditedSlot("C:\\GAME\\", 0) + std::string(140, '\0'));
}

TEST(TerminalConfigureTest, RefusedCharactersAreIgnoredAndASlashEntersABackslash) {
    ConfigureRun run;
    ASSERT_TRUE(run.WaitForField(0, "", 0));
    // Each of the thirteen refused characters between accepted ones, and a
    // slash, which is a path separator as the backslash is.
    run.session().SendText("a*b?c d;e,f=g+h<i>j|k/l[m]n\"o:.\\");
    ASSERT_TRUE(run.WaitForField(0, "ABCDEFGHIJK\\LMNO:.\\", 0));
    EXPECT_TRUE(CursorAt(run.session(), 12, kFieldColumn + 19));
    run.session().SendKeys({"C-End"});
    ASSERT_TRUE(run.WaitForField(0, "ABCDEFGHIJK\\LMNO:.\\", 2));
    run.session().SendText(" ?*/x");
    ASSERT_TRUE(run.WaitForField(2, "\\X", 2));
    // Back up the form, then complete it from the first field onwards.
    run.session().SendKeys({"Up"});
    ASSERT_TRUE(run.WaitForField(2, "\\X", 1));
    run.session().SendKeys({"C-Home"});
    ASSERT_TRUE(run.WaitForField(2, "\\X", 0));
    EXPECT_TRUE(CursorAt(run.session(), 12, kFieldColumn));
    run.session().SendKeys({"Tab", "Down", "Enter"});
    EXPECT_EQ(run.session().WaitForExit(), 0);
    const std::string file = run.File();
    EXPECT_EQ(SlotOf(file, 0), EditedSlot("ABCDEFGHIJK\\LMNO:.\\", 0));
    EXPECT_EQ(SlotOf(file, 1), LoadedSlot("", 1));
    EXPECT_EQ(SlotOf(file, 2), EditedSlot("\\X", 2));
}

// A sysop types the Unix path of the game; the next make finds it.
TEST(TerminalConfigureTest, AUnixPathTypedWithSlashesServesTheMakeMode) {
    ConfigureRun run;
    WriteSampleGame(run.dir / "GAME");
    ASSERT_TRUE(run.WaitForField(0, "", 0));
    const std::string typed[3] = {run.dir.path() + "/game/", run.dir.path() + "/dv.asc",
                                  run.dir.path() + "/dv.ans"};
    for (int f = 0; f < 3; ++f) {
        run.session().SendText(typed[f]);
        std::string stored = DosDirectory(run.dir.path());
        for (char& c : stored) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        stored += f == 0 ? "GAME\\" : f == 1 ? "DV.ASC" : "DV.ANS";
        ASSERT_TRUE(run.WaitForField(f, stored, f));
        run.session().SendKeys({"Enter"});
    }
    EXPECT_EQ(run.session().WaitForExit(), 0);

    const std::string program = run.dir / "dvbullet";
    ProgramResult make = RunProgram(program, program, {"make"});
    EXPECT_EQ(make.exitCode, 0) << make.err;
    EXPECT_TRUE(FileExists(run.dir / "DV.ASC"));
    EXPECT_TRUE(FileExists(run.dir / "DV.ANS"));
}

TEST(TerminalConfigureTest, EscFirstRewritesTheFileAsLoaded) {
    ConfigureRun run(kLoaded);
    TerminalScreen s;
    ASSERT_TRUE(run.WaitForField(2, kLoadedText[2], 0, s));
    for (int f = 0; f < 3; ++f) EXPECT_EQ(s.Text(kFieldRow[f], kFieldColumn, kWidth), Shown(kLoadedText[f]));
    EXPECT_TRUE(FieldsCurrent(s, 0));
    run.session().SendKeys({"Escape"});
    EXPECT_EQ(run.session().WaitForExit(), 0);
    EXPECT_EQ(run.File(),
              LoadedSlot(kLoadedText[0], 0) + LoadedSlot(kLoadedText[1], 1) + LoadedSlot(kLoadedText[2], 2));
}

TEST(TerminalConfigureTest, EscAfterEditsChangesNothing) {
    ConfigureRun run(kLoaded);
    ASSERT_TRUE(run.WaitForField(0, kLoadedText[0], 0));
    run.session().SendText("d");
    ASSERT_TRUE(run.WaitForField(0, "D:\\DREVIK\\", 0));
    run.session().SendKeys({"Escape"});
    EXPECT_EQ(run.session().WaitForExit(), 0);
    EXPECT_EQ(run.File(),
              LoadedSlot(kLoadedText[0], 0) + LoadedSlot(kLoadedText[1], 1) + LoadedSlot(kLoadedText[2], 2));
}

TEST(TerminalConfigureTest, ShiftTabOnTheFirstFieldCompletes) {
    ConfigureRun run(kLoaded);
    ASSERT_TRUE(run.WaitForField(0, kLoadedText[0], 0));
    // Typing at the first position overwrites it.
    run.session().SendText("d");
    ASSERT_TRUE(run.WaitForField(0, "D:\\DREVIK\\", 0));
    run.session().SendKeys({"BTab"});
    EXPECT_EQ(run.session().WaitForExit(), 0);
    const std::string file = run.File();
    EXPECT_EQ(SlotOf(file, 0), EditedSlot("D:\\DREVIK\\", 0));
    EXPECT_EQ(SlotOf(file, 1), LoadedSlot(kLoadedText[1], 1));
    EXPECT_EQ(SlotOf(file, 2), LoadedSlot(kLoadedText[2], 2));
}

TEST(TerminalConfigureTest, FillingAFieldMovesOnAndFillingTheLastCompletes) {
    ConfigureRun run(kLoaded);
    ASSERT_TRUE(run.WaitForField(0, kLoadedText[0], 0));
    const std::string full1(kWidth, 'A');
    run.session().SendText(std::string(kWidth, 'a'));
    TerminalScreen s;
    ASSERT_TRUE(run.WaitForField(0, full1, 1, s));
    EXPECT_TRUE(FieldsCurrent(s, 1));
    EXPECT_TRUE(CursorAt(run.session(), 13, kFieldColumn));

    run.session().SendKeys({"Down"});
    ASSERT_TRUE(run.WaitForField(2, kLoadedText[2], 2));
    const std::string full3 = std::string(kWidth - 1, 'B') + "\\";
    run.session().SendText(full3);
    EXPECT_EQ(run.session().WaitForExit(), 0);
    const std::string file = run.File();
    EXPECT_EQ(SlotOf(file, 0), EditedSlot(full1, 0));
    EXPECT_EQ(SlotOf(file, 1), LoadedSlot(kLoadedText[1], 1));
    EXPECT_EQ(SlotOf(file, 2), EditedSlot(full3, 2));
}

TEST(TerminalConfigureTest, CtrlYBlanksOnwardAndCtrlRGivesAFieldBack) {
    ConfigureRun run(kLoaded);
    ASSERT_TRUE(run.WaitForField(0, kLoadedText[0], 0));
    run.session().SendKeys({"Right", "Right", "Right", "C-y"});
    TerminalScreen s;
    ASSERT_TRUE(run.WaitForField(2, "", 0, s));
    EXPECT_EQ(s.Text(kFieldRow[0], kFieldColumn, kWidth), Shown("C:\\"));
    EXPECT_EQ(s.Text(kFieldRow[1], kFieldColumn, kWidth), Shown(""));

    run.session().SendKeys({"Tab", "C-r"});
    ASSERT_TRUE(run.WaitForField(1, kLoadedText[1], 1, s));
    EXPECT_EQ(s.Text(kFieldRow[0], kFieldColumn, kWidth), Shown("C:\\"));
    EXPECT_EQ(s.Text(kFieldRow[2], kFieldColumn, kWidth), Shown(""));

    // Ctrl+Enter, as a terminal sends it with modifyOtherKeys on.
    run.session().SendBytes("\x1B[13;5u");
    EXPECT_EQ(run.session().WaitForExit(), 0);
    const std::string file = run.File();
    EXPECT_EQ(SlotOf(file, 0), EditedSlot("C:\\", 0));
    // The field given back holds its text, stored either as loaded or
    // written out to 55; both load as the same text.
    const std::string second = SlotOf(file, 1);
    EXPECT_TRUE(second == LoadedSlot(kLoadedText[1], 1) || second == EditedSlot(kLoadedText[1], 1)) << second;
    EXPECT_EQ(SlotOf(file, 2), EditedSlot("", 2));
}

TEST(TerminalConfigureTest, EditingKeysAsTheTerminalSendsThem) {
    ConfigureRun run(kLoaded);
    ASSERT_TRUE(run.WaitForField(1, kLoadedText[1], 0));
    // End goes after the last character; Del takes the one under the cursor,
    // Backspace the one before it.
    run.session().SendKeys({"Tab", "End", "Left", "DC", "BSpace"});
    ASSERT_TRUE(run.WaitForField(1, "C:\\BBS\\DV.A", 1));
    EXPECT_TRUE(CursorAt(run.session(), 13, kFieldColumn + 11));
    // Home, then Ins: typing inserts.
    run.session().SendKeys({"Home", "IC"});
    run.session().SendText("x");
    ASSERT_TRUE(run.WaitForField(1, "XC:\\BBS\\DV.A", 1));
    EXPECT_TRUE(CursorAt(run.session(), 13, kFieldColumn + 1));
    run.session().SendBytes("\x1B[13;5u");
    EXPECT_EQ(run.session().WaitForExit(), 0);
    const std::string file = run.File();
    EXPECT_EQ(SlotOf(file, 0), LoadedSlot(kLoadedText[0], 0));
    EXPECT_EQ(SlotOf(file, 1), EditedSlot("XC:\\BBS\\DV.A", 1));
    EXPECT_EQ(SlotOf(file, 2), LoadedSlot(kLoadedText[2], 2));
}

TEST(TerminalConfigureTest, CtrlBackspaceDeletesTheWordLeftOfTheCursor) {
    ConfigureRun run(ConfigRecord("C:\\DREVIK", "BULLETIN", "C:\\BBS\\DV.ANS"));
    ASSERT_TRUE(run.WaitForField(1, "BULLETIN", 0));
    run.session().SendKeys({"Tab", "End"});
    ASSERT_TRUE(run.WaitForField(1, "BULLETIN", 1));
    ASSERT_TRUE(CursorAt(run.session(), 13, kFieldColumn + 8));
    // Ctrl+Backspace, as a terminal sends it with modifyOtherKeys on.
    run.session().SendBytes("\x1B[127;5u");
    ASSERT_TRUE(run.WaitForField(1, "", 1));
    run.session().SendText("x");
    ASSERT_TRUE(run.WaitForField(1, "X", 1));
    run.session().SendBytes("\x1B[13;5u");
    EXPECT_EQ(run.session().WaitForExit(), 0);
    const std::string file = run.File();
    EXPECT_EQ(SlotOf(file, 0), LoadedSlot("C:\\DREVIK\\", 0));
    EXPECT_EQ(SlotOf(file, 1), EditedSlot("X", 1));
    EXPECT_EQ(SlotOf(file, 2), LoadedSlot("C:\\BBS\\DV.ANS", 2));
}

}  // namespace
