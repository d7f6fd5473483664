// The form as a state machine: key tables for editing inside a field and
// for moving between fields, the picture, upper-casing, hooks and endings.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screen/form.h"
#include "screen/form_picture.h"
#include "screen/keyboard.h"

using namespace dvbullet;

namespace {

// Ten positions, numbered 0 to 9. The tables below count on it: "ABCDEFGHIJ" fills a field exactly
// and 9 is its last cursor position.
constexpr int kWidth = 10;

// A field's text is held at full width, so expected texts are filled up with blanks: "AB" becomes
// AB and eight blanks. The text must not be longer than kWidth, since the unsigned subtraction
// would wrap around.
std::string Padded(const std::string& text) { return text + std::string(kWidth - text.size(), ' '); }

// The picture holds one sign for each position, so it has to be as long as the field is wide.
FormField FileNameField(int id, int row) {
    FormField field;
    field.id = id;
    field.row = row;
    field.column = 2;
    field.width = kWidth;
    field.picture = std::string(kWidth, kPictureFileName);
    field.upperCase = true;
    return field;
}

// The ids 7, 8 and 9 differ from the indexes 0, 1 and 2 on purpose of the checks: startId and the
// hooks go by id, while state.current is an index.
Form ThreeFields() {
    Form form;
    form.fields = {FileNameField(7, 0), FileNameField(8, 1), FileNameField(9, 2)};
    form.startId = 7;
    return form;
}

// With a single field, any step out of it would complete the form, so an outcome of Running proves
// that the key stayed inside.
Form OneField() {
    Form form;
    form.fields = {FileNameField(1, 0)};
    form.startId = 1;
    return form;
}

// Takes the state by value and returns the changed copy, so a test can keep the earlier state.
// Keys are still handed over after the form has ended.
FormState Press(const Form& form, FormState state, const std::vector<int>& keys) {
    for (int key : keys) FormHandleKey(form, state, key);
    return state;
}

// Going through unsigned char keeps bytes from 0x80 up positive: 0xFF becomes key 255, not -1.
std::vector<int> Typed(const std::string& text) {
    std::vector<int> keys;
    for (unsigned char ch : text) keys.push_back(ch);
    return keys;
}

// Tries each character from blank to 0xFF but 0x7F, which even the picture that takes any
// character refuses. The slash is among the refused signs although typing it works: it is turned
// into a backslash before the picture is asked, as the Slash cases below show.
TEST(FormPicture, FileNameRefusesExactlyTheFourteenSigns) {
    const std::string refused = "*? ;,=+<>|/[]\"";
    for (int ch = 0x20; ch <= 0xFF; ++ch) {
        if (ch == 0x7F) continue;
        bool expected = refused.find(static_cast<char>(ch)) == std::string::npos;
        EXPECT_EQ(PictureAccepts(kPictureFileName, ch), expected) << "character " << ch;
    }
    EXPECT_EQ(refused.size(), 14u);
}

// '9' stands for a picture sign that the form does not know; such a position takes nothing.
// Control codes like Enter are refused as text too.
TEST(FormPicture, AnyTakesEveryCharacterAndUnknownFormatsNone) {
    EXPECT_TRUE(PictureAccepts(kPictureAny, ' '));
    EXPECT_TRUE(PictureAccepts(kPictureAny, '*'));
    EXPECT_TRUE(PictureAccepts(kPictureAny, 0xFF));
    EXPECT_FALSE(PictureAccepts('9', 'A'));
    EXPECT_FALSE(PictureAccepts(kPictureAny, 0x7F));
    EXPECT_FALSE(PictureAccepts(kPictureFileName, KeyEnter));
    // Only a file-name position reads a slash as the path separator.
    EXPECT_EQ(PictureTranslates(kPictureAny, '/'), '/');
}

// One key inside a field of 10 positions: text and cursor before and after.
struct EditCase {
    const char* name;
    std::string text;
    // Zero-based, like cursorAfter. The texts are given without their trailing blanks.
    int cursor;
    // The mode before the key; the mode after it is worked out in the test.
    bool insert;
    int key;
    std::string textAfter;
    int cursorAfter;
    bool edited;
};

// Lets googletest name the case in a failure message instead of dumping the bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class FieldEditKeys : public testing::TestWithParam<EditCase> {};

TEST_P(FieldEditKeys, ChangeTextAndCursor) {
    const EditCase& c = GetParam();
    Form form = OneField();
    FormState state = BeginForm(form, {c.text});
    // Cursor and mode are set directly, because a form begins on position 0 in overwrite mode and
    // moving there by keys would bring other keys into the case.
    state.cursor = c.cursor;
    state.insert = c.insert;
    FormHandleKey(form, state, c.key);
    EXPECT_EQ(state.fields[0].text, Padded(c.textAfter));
    EXPECT_EQ(state.cursor, c.cursorAfter);
    EXPECT_EQ(state.fields[0].edited, c.edited);
    // The comparison works as an exclusive or: Ins flips the mode, and with any other key it must
    // stay as it was.
    EXPECT_EQ(state.insert, c.insert != (c.key == KeyIns));
    EXPECT_EQ(state.outcome, FormOutcome::Running);
}

// Words end at signs such as colon, backslash and dot. In "C:\GAME\X" the G is at 3 and the X at
// 8, so Ctrl-Left from 8 passes the backslash at 7 and stops at 3. The edited flag follows a
// change of the text by deleting: Backspace over a blank moves the cursor but leaves it false.
// Inserting pushes out a trailing blank, but is refused when a character stands on the last
// position. The "\x8E" literals are split because B would otherwise be read as another hex digit.
const EditCase kEditCases[] = {
    {"LeftMoves", "ABC", 2, false, KeyLeft, "ABC", 1, false},
    {"LeftStopsAtFirstPosition", "ABC", 0, false, KeyLeft, "ABC", 0, false},
    {"RightMoves", "ABC", 1, false, KeyRight, "ABC", 2, false},
    {"RightMovesOverBlanks", "ABC", 4, false, KeyRight, "ABC", 5, false},
    {"RightStopsAtLastPosition", "ABC", 9, false, KeyRight, "ABC", 9, false},
    {"HomeGoesToFirstPosition", "ABC", 7, false, KeyHome, "ABC", 0, false},
    {"EndGoesAfterLastNonBlank", "AB D", 0, false, KeyEnd, "AB D", 4, false},
    {"EndOfBlankFieldIsFirstPosition", "", 5, false, KeyEnd, "", 0, false},
    {"EndOfFullFieldIsLastPosition", "ABCDEFGHIJ", 0, false, KeyEnd, "ABCDEFGHIJ", 9, false},
    {"CtrlLeftToStartOfWord", "C:\\GAME\\X", 6, false, KeyCtrlLeft, "C:\\GAME\\X", 3, false},
    {"CtrlLeftSkipsSeparators", "C:\\GAME\\X", 8, false, KeyCtrlLeft, "C:\\GAME\\X", 3, false},
    {"CtrlLeftFromFirstWordToStart", "C:\\GAME", 1, false, KeyCtrlLeft, "C:\\GAME", 0, false},
    {"CtrlRightToNextWord", "C:\\GAME\\X", 0, false, KeyCtrlRight, "C:\\GAME\\X", 3, false},
    {"CtrlRightFromSeparator", "C:\\GAME\\X", 7, false, KeyCtrlRight, "C:\\GAME\\X", 8, false},
    {"CtrlRightAfterLastWordToEnd", "C:\\GAME\\", 3, false, KeyCtrlRight, "C:\\GAME\\", 8, false},
    {"CtrlRightInTrailingBlanksStays", "AB", 6, false, KeyCtrlRight, "AB", 6, false},
    {"CtrlRightCountsCodePageLettersAsWord",
     "\x8E"
     "B.C",
     0, false, KeyCtrlRight,
     "\x8E"
     "B.C",
     3, false},
    {"BackspaceDeletesLeftAndShifts", "ABCD", 2, false, KeyBackspace, "ACD", 1, true},
    {"BackspaceAtFirstPositionDoesNothing", "ABCD", 0, false, KeyBackspace, "ABCD", 0, false},
    {"BackspaceOverBlankChangesNothing", "AB", 5, false, KeyBackspace, "AB", 4, false},
    {"DelDeletesAtCursorAndShifts", "ABCD", 1, false, KeyDel, "ACD", 1, true},
    {"DelOnLastPosition", "ABCDEFGHIJ", 9, false, KeyDel, "ABCDEFGHI", 9, true},
    {"DelOnBlankChangesNothing", "AB", 4, false, KeyDel, "AB", 4, false},
    {"CtrlBackspaceDeletesWordLeft", "C:\\GAME\\X", 8, false, KeyCtrlBackspace, "C:\\X", 3, true},
    {"CtrlBackspaceInsideWord", "C:\\GAME", 5, false, KeyCtrlBackspace, "C:\\ME", 3, true},
    {"CtrlBackspaceAtStartDoesNothing", "ABC", 0, false, KeyCtrlBackspace, "ABC", 0, false},
    {"CtrlTDeletesWordAndSeparatorsRight", "C:\\GAME\\X", 3, false, KeyCtrlT, "C:\\X", 3, true},
    {"CtrlTFromInsideWord", "C:\\GAME\\X", 4, false, KeyCtrlT, "C:\\GX", 4, true},
    {"CtrlTOnLastWordDeletesToEnd", "C:\\GAME", 3, false, KeyCtrlT, "C:\\", 3, true},
    {"CtrlUBlanksFromCursor", "C:\\GAME", 2, false, KeyCtrlU, "C:", 2, true},
    {"CtrlUInBlanksChangesNothing", "AB", 3, false, KeyCtrlU, "AB", 3, false},
    {"InsSwitchesToInsert", "AB", 1, false, KeyIns, "AB", 1, false},
    {"InsSwitchesBackToOverwrite", "AB", 1, true, KeyIns, "AB", 1, false},
    {"TypingOverwrites", "ABC", 1, false, 'X', "AXC", 2, true},
    {"TypingInsertsAndShifts", "ABC", 1, true, 'X', "AXBC", 2, true},
    {"InsertDropsTrailingBlank", "ABCDEFGHI", 0, true, 'X', "XABCDEFGHI", 1, true},
    {"InsertIntoFullFieldRefused", "ABCDEFGHIJ", 0, true, 'X', "ABCDEFGHIJ", 0, false},
    {"TypingLowerCaseStoresCapital", "", 0, false, 'q', "Q", 1, true},
    {"UpperCaseOnlyForAToZ", "", 0, false, 0x84, "\x84", 1, true},
    {"CodePageByteAccepted", "", 0, false, 0xFF, "\xFF", 1, true},
    {"BlankRefused", "AB", 1, false, ' ', "AB", 1, false},
    {"QuestionMarkRefused", "AB", 1, false, '?', "AB", 1, false},
    {"AsteriskRefused", "AB", 1, false, '*', "AB", 1, false},
    {"SlashEntersBackslash", "AB", 1, false, '/', "A\\", 2, true},
    {"SlashInsertsBackslash", "AB", 1, true, '/', "A\\B", 2, true},
    {"RefusedInInsertMode", "AB", 1, true, '"', "AB", 1, false},
    {"DeleteKeyByteIgnored", "AB", 1, false, 0x7F, "AB", 1, false},
    {"UnboundControlLetterIgnored", "AB", 1, false, 1, "AB", 1, false},
};

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, FieldEditKeys, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// One key in a form of three fields: where it leads.
struct MoveCase {
    const char* name;
    // An index into the fields, not an id; the same holds for currentAfter.
    std::size_t current;
    int key;
    std::size_t currentAfter;
    FormOutcome outcome;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class FormMoveKeys : public testing::TestWithParam<MoveCase> {};

// Starts from cursor 4 in insert mode, values that entering a field must reset. That makes
// re-entry visible even where the index stays the same, as with Ctrl-Home on the first field.
TEST_P(FormMoveKeys, LeadToFieldOrEnd) {
    const MoveCase& c = GetParam();
    Form form = ThreeFields();
    FormState state = BeginForm(form, {"ONE", "TWO", "THREE"});
    state.current = c.current;
    state.cursor = 4;
    state.insert = true;
    FormHandleKey(form, state, c.key);
    EXPECT_EQ(state.current, c.currentAfter);
    EXPECT_EQ(state.outcome, c.outcome);
    // A key that ends the form enters no field, so cursor and mode are checked only while it runs.
    if (c.outcome == FormOutcome::Running) {
        // Every field is entered on its first position, in overwrite mode.
        EXPECT_EQ(state.cursor, 0);
        EXPECT_FALSE(state.insert);
    }
    EXPECT_EQ(state.fields[0].text, Padded("ONE"));
    EXPECT_EQ(state.fields[2].text, Padded("THREE"));
}

constexpr auto kRunning = FormOutcome::Running;
constexpr auto kCompleted = FormOutcome::Completed;
constexpr auto kAbandoned = FormOutcome::Abandoned;

// Movement does not wrap around: a step back from the first field completes the form just as a
// step forward from the last one does. Ctrl-Enter completes from where it is pressed and leaves
// the index alone.
const MoveCase kMoveCases[] = {
    {"EnterToNext", 0, KeyEnter, 1, kRunning},
    {"TabToNext", 1, KeyTab, 2, kRunning},
    {"DownToNext", 0, KeyDown, 1, kRunning},
    {"EnterOnLastCompletes", 2, KeyEnter, 2, kCompleted},
    {"TabOnLastCompletes", 2, KeyTab, 2, kCompleted},
    {"DownOnLastCompletes", 2, KeyDown, 2, kCompleted},
    {"ShiftTabToPrevious", 2, KeyShiftTab, 1, kRunning},
    {"UpToPrevious", 1, KeyUp, 0, kRunning},
    {"ShiftTabOnFirstCompletes", 0, KeyShiftTab, 0, kCompleted},
    {"UpOnFirstCompletes", 0, KeyUp, 0, kCompleted},
    {"CtrlHomeToFirst", 2, KeyCtrlHome, 0, kRunning},
    {"CtrlHomeOnFirstReentersIt", 0, KeyCtrlHome, 0, kRunning},
    {"CtrlEndToLast", 0, KeyCtrlEnd, 2, kRunning},
    {"CtrlEndOnLastReentersIt", 2, KeyCtrlEnd, 2, kRunning},
    {"CtrlEnterCompletesFromFirst", 0, KeyCtrlEnter, 0, kCompleted},
    {"CtrlEnterCompletesFromMiddle", 1, KeyCtrlEnter, 1, kCompleted},
    {"EscAbandons", 1, KeyEsc, 1, kAbandoned},
};

INSTANTIATE_TEST_SUITE_P(Table, FormMoveKeys, testing::ValuesIn(kMoveCases),
                         [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// Id 8 sits at index 1. Fourteen letters are cut to the ten that fit, and the third field, for
// which no text is given, becomes blank. The original is taken after cutting and padding, so it
// equals the text at the start.
TEST(FormBegin, StartsOnStartFieldWithTextsCutOrPadded) {
    Form form = ThreeFields();
    form.startId = 8;
    FormState state = BeginForm(form, {"C:\\GAME\\", "ABCDEFGHIJKLMN"});
    EXPECT_EQ(state.current, 1u);
    EXPECT_EQ(state.cursor, 0);
    EXPECT_FALSE(state.insert);
    EXPECT_EQ(state.fields[0].text, Padded("C:\\GAME\\"));
    EXPECT_EQ(state.fields[1].text, "ABCDEFGHIJ");
    EXPECT_EQ(state.fields[2].text, Padded(""));
    for (const FieldState& field : state.fields) {
        EXPECT_EQ(field.original, field.text);
        EXPECT_FALSE(field.edited);
    }
}

// An id that no field has falls back to index 0. A form without fields has nothing to wait for and
// is complete before the first key.
TEST(FormBegin, UnknownStartIdStartsOnFirstFieldAndEmptyFormIsComplete) {
    Form form = ThreeFields();
    form.startId = 1234;
    EXPECT_EQ(BeginForm(form, {}).current, 0u);
    EXPECT_EQ(BeginForm(Form{}, {}).outcome, FormOutcome::Completed);
}

// Nine letters leave the cursor on position 9 with the field still current; only the tenth, which
// fills that position, moves on.
TEST(FormTyping, FillingLastPositionMovesOnAndInLastFieldCompletes) {
    Form form = ThreeFields();
    FormState state = Press(form, BeginForm(form, {}), Typed("abcdefghi"));
    EXPECT_EQ(state.current, 0u);
    EXPECT_EQ(state.cursor, 9);
    state = Press(form, state, Typed("j"));
    EXPECT_EQ(state.fields[0].text, "ABCDEFGHIJ");
    EXPECT_EQ(state.current, 1u);
    EXPECT_EQ(state.cursor, 0);

    // Ctrl-End jumps from the second field to the third, and End in a blank field goes to position
    // 0, so the ten digits fill it from the start. The last digit completes the form without
    // Enter.
    state = Press(form, state, {KeyCtrlEnd, KeyEnd});
    state = Press(form, state, Typed("0123456789"));
    EXPECT_EQ(state.current, 2u);
    EXPECT_EQ(state.outcome, FormOutcome::Completed);
    EXPECT_EQ(state.fields[2].text, "0123456789");
    EXPECT_FALSE(state.fields[1].edited);
    EXPECT_TRUE(state.fields[2].edited);
}

// Thirteen of the fourteen refused signs; the slash is left out because it would enter a backslash
// and so edit the field.
TEST(FormTyping, RefusedKeysLeaveFieldUnedited) {
    Form form = OneField();
    FormState state = Press(form, BeginForm(form, {"X"}), Typed("*? ;,=+<>|[]\""));
    EXPECT_EQ(state.fields[0].text, Padded("X"));
    EXPECT_EQ(state.cursor, 0);
    EXPECT_FALSE(state.fields[0].edited);
}

// Traced: X inserted before AB gives XAB, Enter leads to CD where Y overwrites to YD, and after Up
// the Z overwrites the X, giving ZAB. If insert mode survived the move, the results would be YCD
// and ZXAB.
TEST(FormTyping, FieldIsEnteredInOverwriteModeAgain) {
    Form form = ThreeFields();
    FormState state = Press(form, BeginForm(form, {"AB", "CD"}), {KeyIns, 'X', KeyEnter, 'Y', KeyUp, 'Z'});
    EXPECT_EQ(state.fields[0].text, Padded("ZAB"));  // insert, then overwrite on re-entry
    EXPECT_EQ(state.fields[1].text, Padded("YD"));
}

// All three fields are changed first, two of them already left when Esc comes. It puts back the
// originals of all fields, not just the current one, and clears their edited flags.
TEST(FormEndings, EscShowsEveryFieldsTextFromBeforeTheForm) {
    Form form = ThreeFields();
    FormState state =
        Press(form, BeginForm(form, {"ONE", "TWO"}), {'X', KeyEnter, KeyCtrlU, KeyEnter, 'Z', KeyEsc});
    EXPECT_EQ(state.outcome, FormOutcome::Abandoned);
    EXPECT_EQ(state.fields[0].text, Padded("ONE"));
    EXPECT_EQ(state.fields[1].text, Padded("TWO"));
    EXPECT_EQ(state.fields[2].text, Padded(""));
    for (const FieldState& field : state.fields) EXPECT_FALSE(field.edited);
}

// Each of these keys would show if it still worked: X would alter the text, Esc would turn the
// outcome into Abandoned, Ctrl-Y would blank the fields and Down would move on.
TEST(FormEndings, KeysAfterTheEndChangeNothing) {
    Form form = ThreeFields();
    FormState ended = Press(form, BeginForm(form, {"ONE"}), {KeyCtrlEnter});
    FormState after = Press(form, ended, {'X', KeyEsc, KeyCtrlY, KeyDown});
    EXPECT_EQ(after.outcome, FormOutcome::Completed);
    EXPECT_EQ(after.fields[0].text, Padded("ONE"));
    EXPECT_EQ(after.current, 0u);
}

TEST(FormEndings, CompletedFormTellsWhichFieldsWereEdited) {
    Form form = ThreeFields();
    // Typing the same letter again still counts as editing the field.
    FormState state =
        Press(form, BeginForm(form, {"ONE", "TWO", "SIX"}), {KeyEnter, 'T', KeyEnter, KeyEnter});
    EXPECT_EQ(state.outcome, FormOutcome::Completed);
    EXPECT_FALSE(state.fields[0].edited);
    // The text is the same as before, so the flag cannot be replaced by comparing the text with
    // the original.
    EXPECT_TRUE(state.fields[1].edited);
    EXPECT_FALSE(state.fields[2].edited);
    EXPECT_EQ(state.fields[1].text, Padded("TWO"));
}

// The X typed into the first field stays, giving XNE, since that field was left before Ctrl-R. In
// the second, the cursor returns from position 2 to 0.
TEST(FormRestore, CtrlRGivesBackCurrentFieldOnly) {
    Form form = ThreeFields();
    FormState state = Press(form, BeginForm(form, {"ONE", "TWO"}), {'X', KeyEnter, 'Y', 'Z', KeyCtrlR});
    EXPECT_EQ(state.fields[0].text, Padded("XNE"));
    EXPECT_TRUE(state.fields[0].edited);
    EXPECT_EQ(state.fields[1].text, Padded("TWO"));
    EXPECT_FALSE(state.fields[1].edited);  // as before the form, so left as loaded
    EXPECT_EQ(state.current, 1u);
    EXPECT_EQ(state.cursor, 0);
}

// Ctrl-Y blanks the second and third fields together, but Ctrl-R knows only the current one, so
// the third stays blank and counts as edited.
TEST(FormRestore, CtrlRUndoesCtrlYOnItsFieldOnly) {
    Form form = ThreeFields();
    FormState state = Press(form, BeginForm(form, {"ONE", "TWO", "SIX"}), {KeyDown, KeyCtrlY, KeyCtrlR});
    EXPECT_EQ(state.fields[1].text, Padded("TWO"));
    EXPECT_EQ(state.fields[2].text, Padded(""));
    EXPECT_TRUE(state.fields[2].edited);
}

// Two steps right put the cursor behind "C:", which is kept. The field after it is blanked from
// its first position, the one before it is untouched, and neither the current field nor the cursor
// moves.
TEST(FormBlank, CtrlYBlanksFromCursorAndAllFieldsAfter) {
    Form form = ThreeFields();
    FormState state =
        Press(form, BeginForm(form, {"ONE", "C:\\GAME", "SIX"}), {KeyDown, KeyRight, KeyRight, KeyCtrlY});
    EXPECT_EQ(state.fields[0].text, Padded("ONE"));
    EXPECT_FALSE(state.fields[0].edited);
    EXPECT_EQ(state.fields[1].text, Padded("C:"));
    EXPECT_EQ(state.fields[2].text, Padded(""));
    EXPECT_TRUE(state.fields[1].edited);
    EXPECT_TRUE(state.fields[2].edited);
    EXPECT_EQ(state.current, 1u);
    EXPECT_EQ(state.cursor, 2);
}

// Only the first field was given a text, so Ctrl-Y finds nothing to remove in the other two and
// their flags stay false.
TEST(FormBlank, CtrlYOnBlankFieldsMarksNothingEdited) {
    Form form = ThreeFields();
    FormState state = Press(form, BeginForm(form, {"ONE"}), {KeyDown, KeyCtrlY});
    EXPECT_FALSE(state.fields[1].edited);
    EXPECT_FALSE(state.fields[2].edited);
}

struct HookLog {
    std::vector<std::string> calls;
    // The -1 matches none of the ids 7 to 9, so by default each hook accepts.
    int refuseFor = -1;  // the field id whose hook refuses
};

// The hooks hold a reference to the log, so it must outlive the form; changing refuseFor later
// takes effect at once. The id is captured by value because it ends with its loop round. A hook
// returns 0 to accept and 1 to refuse.
Form FormWithHooks(HookLog& log) {
    Form form = ThreeFields();
    for (FormField& field : form.fields) {
        int id = field.id;
        field.check = [&log, id](const std::string& text) {
            log.calls.push_back(std::to_string(id) + ":" + text);
            return id == log.refuseFor ? 1 : 0;
        };
    }
    return form;
}

// Only one call is logged: Down leaves the first field unedited and asks nothing, while Up leaves
// the second after X has made TWO into XWO. The hook sees the text with its trailing blanks.
TEST(FormHooks, LeavingEditedFieldAsksItsHookWithFullText) {
    HookLog log;
    Form form = FormWithHooks(log);
    FormState state = Press(form, BeginForm(form, {"ONE", "TWO"}), {KeyDown, 'X', KeyUp});
    EXPECT_EQ(log.calls, (std::vector<std::string>{"8:" + Padded("XWO")}));
    EXPECT_EQ(state.current, 0u);
}

// Neither jumping between fields nor abandoning the form asks a hook here. Completing does, edited
// or not, as the last test shows.
TEST(FormHooks, LeavingUneditedFieldAsksNoHook) {
    HookLog log;
    Form form = FormWithHooks(log);
    Press(form, BeginForm(form, {"ONE"}), {KeyDown, KeyRight, KeyCtrlEnd, KeyCtrlHome, KeyEsc});
    EXPECT_TRUE(log.calls.empty());
}

// End puts the cursor on 3 and S makes ONES, leaving it on 4. Enter and Ctrl-End then each ask the
// hook and are each refused, hence two calls and an unmoved cursor.
TEST(FormHooks, RefusalKeepsOperatorOnField) {
    HookLog log;
    log.refuseFor = 7;
    Form form = FormWithHooks(log);
    FormState state = Press(form, BeginForm(form, {"ONE"}), {KeyEnd, 'S', KeyEnter, KeyCtrlEnd});
    EXPECT_EQ(state.current, 0u);
    EXPECT_EQ(state.cursor, 4);
    EXPECT_EQ(log.calls.size(), 2u);
    // Filling the last position would move on, but the hook holds the operator.
    state = Press(form, BeginForm(form, {}), Typed("ABCDEFGHIJ"));
    EXPECT_EQ(state.current, 0u);
    // The J has been stored on the last position, and the cursor stays there because there is no
    // place to its right.
    EXPECT_EQ(state.cursor, 9);
}

// Ctrl-Enter asks all hooks in field order although nothing was edited, so texts that were loaded
// with the form are checked as well.
TEST(FormHooks, CompletionAsksEveryHookAndStopsAtRefusal) {
    HookLog log;
    Form form = FormWithHooks(log);
    FormState state = Press(form, BeginForm(form, {"ONE", "TWO", "SIX"}), {KeyCtrlEnter});
    EXPECT_EQ(state.outcome, FormOutcome::Completed);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"7:" + Padded("ONE"), "8:" + Padded("TWO"), "9:" + Padded("SIX")}));

    // Both halves share one log, so the calls of the first must go before the second is judged.
    log.calls.clear();
    log.refuseFor = 8;
    // Enter on the last field tries to complete: 7 accepts, 8 refuses, and 9 is not asked, which
    // is why the last call is that of 8. The operator is taken from index 2 to the refusing field
    // at index 1, and the cursor, moved to 1 by Right, is back on 0.
    state = Press(form, BeginForm(form, {"ONE", "TWO", "SIX"}), {KeyCtrlEnd, KeyRight, KeyEnter});
    EXPECT_EQ(state.outcome, FormOutcome::Running);
    EXPECT_EQ(state.current, 1u);
    EXPECT_EQ(state.cursor, 0);
    EXPECT_EQ(log.calls.back(), "8:" + Padded("TWO"));
}

}  // namespace
