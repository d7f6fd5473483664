/*
 * Checks how a raw ship name holding two-character "~" codes becomes two display forms: a plain
 * one with the codes deleted and an ANSI one with each code turned into its colour sequence. Most
 * of the cases are tables of input and expected text run through a loop. The single-replacement
 * helper is tested on its own, as is the lookup of a ship type by number. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include "gamedata/installation_probe.h"

using namespace dvbullet;

namespace {

struct FormsCase {
    // A std::string can carry a zero byte inside the name. The "Ark" row passes its length, 12 (3
    // letters, the zero, 8 more), because building from the bare literal would stop at the zero
    // and leave the cut untested.
    std::string raw;
    std::string plain;
    std::string ansi;
};

TEST(ShipNameForms, ConvertTheFirstOccurrenceOfEachCode) {
    const FormsCase cases[] = {
        {"~cTinker ~dBarge", "Tinker Barge", "\x1b[0;32;40mTinker \x1b[0;33;40mBarge"},
        {"~b~bRed", "~bRed", "\x1b[0;31;40m~bRed"},  // a repeated code stays as text
        {"Hermit Pod", "Hermit Pod", "Hermit Pod"},
        {"", "", ""},
        {"~xWing", "~xWing", "~xWing"},  // not a code
        {"Lone ~ tilde~", "Lone ~ tilde~", "Lone ~ tilde~"},
        {"~dBrown ~DGold", "Brown Gold", "\x1b[0;33;40mBrown \x1b[0;33;40;1mGold"},
        {"~5A~cB", "AB", "\x1b[0;32;40mA\x1b[0;32;40mB"},  // two codes, one sequence
        {"~qGhost~5", "Ghost", "\x1b[0;5;34;40mGhost\x1b[0;32;40m"},
        // Plain form: deleting "~c" joins "~" with "D", a code later in the
        // table, which then goes too; "~b" joins into "~D", already done.
        {"~~cD", "", "~\x1b[0;32;40mD"},
        {"~~bD", "~D", "~\x1b[0;31;40mD"},
        {"\x8F~C\xFE", "\x8F\xFE", "\x8F\x1b[0;32;40;1m\xFE"},
        // The executable's own control bytes show as "?"; only the codes'
        // sequences bring an ESC. A zero byte ends the name.
        {"\x1b]52;c;eA==\x07~bRaid", "?]52;c;eA==?Raid", "?]52;c;eA==?\x1b[0;31;40mRaid"},
        {"\x1b[2J\x7f~\x1b", "?[2J?~?", "?[2J?~?"},
        {std::string("Ark\0~cHidden", 12), "Ark", "Ark"},
    };
    for (const FormsCase& c : cases) {
        SCOPED_TRACE("raw name \"" + c.raw + "\"");
        // One call gives both forms, yet they can differ by more than colour: "~~cD" comes out
        // empty in plain form but keeps its "~" and "D" in the ANSI form.
        const ShipTypeName forms = ShipNameForms(c.raw);
        EXPECT_EQ(forms.plainName, c.plain);
        EXPECT_EQ(forms.ansiName, c.ansi);
    }
}

TEST(ShipNameForms, EveryCodeHasItsSequence) {
    const std::pair<const char*, const char*> codes[] = {
        {"~5", "\x1b[0;32;40m"},   {"~c", "\x1b[0;32;40m"},   {"~f", "\x1b[0;35;40m"},
        {"~d", "\x1b[0;33;40m"},   {"~D", "\x1b[0;33;40;1m"}, {"~b", "\x1b[0;31;40m"},
        {"~g", "\x1b[0;36;40m"},   {"~E", "\x1b[0;34;40m"},   {"~C", "\x1b[0;32;40;1m"},
        {"~4", "\x1b[0;37;44;1m"}, {"~F", "\x1b[0;35;40;1m"}, {"~G", "\x1b[0;36;40;1m"},
        {"~I", "\x1b[0;34;47m"},   {"~B", "\x1b[0;31;40;1m"}, {"~K", "\x1b[0;33;44;1m"},
        {"~J", "\x1b[0;31;47m"},   {"~q", "\x1b[0;5;34;40m"},
    };
    for (const auto& [code, sequence] : codes) {
        SCOPED_TRACE(code);
        // The brackets show that only the two code characters go and that the sequence lands
        // exactly where they stood.
        const ShipTypeName forms = ShipNameForms(std::string("<") + code + ">");
        EXPECT_EQ(forms.plainName, "<>");
        EXPECT_EQ(forms.ansiName, std::string("<") + sequence + ">");
    }
    // Case decides what is a code: "~E" is one and "~e" is not, so a lookup that ignored case
    // would fail here.
    for (const char* notACode : {"~a", "~e", "~h", "~A", "~H", "~L", "~Q", "~0", "~3", "~6", "~~"}) {
        SCOPED_TRACE(notACode);
        EXPECT_EQ(ShipNameForms(notACode).plainName, notACode);
        EXPECT_EQ(ShipNameForms(notACode).ansiName, notACode);
    }
}

TEST(ShipNameForms, LongFormsAreKeptWhole) {
    // 22 raw characters, eleven codes: an ANSI form far past 47 characters.
    const std::string raw = "~4~F~G~I~B~K~J~q~C~EAb";
    // Stops the test if the literal is edited to another length, since the checks below are about
    // a name of exactly 22 characters.
    ASSERT_EQ(raw.size(), 22u);
    const ShipTypeName forms = ShipNameForms(raw);
    EXPECT_EQ(forms.plainName, "Ab");
    // The sequences add up to 114 characters, so with "Ab" the whole form is 116 long.
    EXPECT_EQ(forms.ansiName,
              "\x1b[0;37;44;1m\x1b[0;35;40;1m\x1b[0;36;40;1m\x1b[0;34;47m\x1b[0;31;40;1m\x1b[0;33;44;1m"
              "\x1b[0;31;47m\x1b[0;5;34;40m\x1b[0;32;40;1m\x1b[0;34;40mAb");
    // With no code to delete, all 22 characters must survive in the plain form too.
    EXPECT_EQ(ShipNameForms("Twenty-two characters!").plainName, "Twenty-two characters!");
}

TEST(ReplaceFirst, ReplacesOnlyTheFirstOccurrence) {
    struct Case {
        std::string text, search, replacement, result;
    };
    const Case cases[] = {
        {"a~ba~b", "~b", "X", "aXa~b"},
        {"abc", "~b", "X", "abc"},
        {"~b", "~b", "", ""},
        {"x~by", "~b", "\x1b[0;31;40m", "x\x1b[0;31;40my"},
        {"~B~b", "~b", "", "~B"},  // byte for byte: case counts
        {"", "~b", "X", ""},
    };
    for (const Case& c : cases) {
        // ReplaceFirst changes its argument in place, so each row works on a copy and the message
        // below can still show the original text.
        std::string text = c.text;
        ReplaceFirst(text, c.search, c.replacement);
        EXPECT_EQ(text, c.result) << "in \"" << c.text << "\"";
    }
}

TEST(ShipTypeFor, TypesOutsideTheTableHaveEmptyNames) {
    ShipTypeTable shipTypes;
    // Both end entries get non-empty names, so a lookup that clamped a bad type to 0 or 15 would
    // be caught below.
    shipTypes[0] = {"First", "\x1b[0;32;40mFirst"};
    shipTypes[15] = {"Last", "Last"};
    EXPECT_EQ(ShipTypeFor(shipTypes, 0).plainName, "First");
    EXPECT_EQ(ShipTypeFor(shipTypes, 0).ansiName, "\x1b[0;32;40mFirst");
    EXPECT_EQ(ShipTypeFor(shipTypes, 15).plainName, "Last");
    // The nearest misses on each side, -1 and 16, and the ends of the signed 16-bit range.
    for (int type : {-32768, -1, 16, 17, 32767}) {
        EXPECT_EQ(ShipTypeFor(shipTypes, type).plainName, "") << "type " << type;
        EXPECT_EQ(ShipTypeFor(shipTypes, type).ansiName, "") << "type " << type;
    }
}

}  // namespace
