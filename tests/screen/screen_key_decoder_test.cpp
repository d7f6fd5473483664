// What terminals send, decoded into key codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/key_decoder.h"
#include "screen/keyboard.h"

using namespace dvbullet;

namespace {

// One row of a table: the bytes as a terminal sends them and the keys they must give, in order.
// Both tables below use it, one decoding with more input possible, the other at the end of input;
// the name tells which row failed.
struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
};

// Builds a string from byte values. A string made from a literal ends at the first zero byte, so
// the row that begins with Ctrl+Space, byte 0, would come out empty without this.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

TEST(DecodeKeys, WholeSequencesAndBytes) {
    // Some literals are split in two because a hex escape takes as many hex digits as follow: an
    // 'a' or 'b' written straight after "\xac" would become part of the escape.
    const Case cases[] = {
        {"Shift+Tab", "\x1b[Z", {KeyShiftTab}},
        {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {KeyUp, KeyDown, KeyRight, KeyLeft}},
        {"application arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {KeyUp, KeyDown, KeyRight, KeyLeft}},
        {"Home", "\x1b[1~\x1b[H\x1bOH\x1b[7~", {KeyHome, KeyHome, KeyHome, KeyHome}},
        {"End", "\x1b[4~\x1b[F\x1bOF\x1b[8~", {KeyEnd, KeyEnd, KeyEnd, KeyEnd}},
        {"Ctrl+Home and Ctrl+End", "\x1b[1;5H\x1b[1;5F", {KeyCtrlHome, KeyCtrlEnd}},
        {"Ctrl+Left and Ctrl+Right", "\x1b[1;5D\x1b[1;5C", {KeyCtrlLeft, KeyCtrlRight}},
        {"Ins and Del", "\x1b[2~\x1b[3~", {KeyIns, KeyDel}},
        {"Backspace", "\x7f", {KeyBackspace}},
        {"Ctrl+Backspace as 0x08", "\x08", {KeyCtrlBackspace}},
        {"Ctrl+Backspace, modifyOtherKeys", "\x1b[127;5u", {KeyCtrlBackspace}},
        {"Ctrl+Backspace, xterm form", "\x1b[27;5;127~", {KeyCtrlBackspace}},
        {"Ctrl+Enter, CSI u", "\x1b[13;5u", {KeyCtrlEnter}},
        {"Ctrl+Enter, xterm form", "\x1b[27;5;13~", {KeyCtrlEnter}},
        {"Ctrl+Enter as line feed", "\n", {KeyCtrlEnter}},
        {"Enter and Tab", "\r\t", {KeyEnter, KeyTab}},
        {"control letters", Bytes({1, 18, 20, 21, 25, 26}), {1, KeyCtrlR, KeyCtrlT, KeyCtrlU, KeyCtrlY, 26}},
        {"Ctrl+R, modifyOtherKeys", "\x1b[27;5;114~\x1b[114;5u", {KeyCtrlR, KeyCtrlR}},
        {"printable ASCII", "c:\\game\\ ~", {'c', ':', '\\', 'g', 'a', 'm', 'e', '\\', ' ', '~'}},
        {"UTF-8 to code page 437", "\xc3\xa9\xe2\x94\x8c\xc2\xa0\xe2\x88\x99", {0x82, 0xDA, 0xFF, 0xF9}},
        // Keys with no name here are keys all the same: they end a wait.
        {"UTF-8 not in code page 437",
         "\xe2\x82\xac"
         "a\xf0\x9f\x98\x80"
         "b",
         {KeyOther, 'a', KeyOther, 'b'}},
        {"broken UTF-8",
         "\x80"
         "a\xc3"
         "b\xff",
         {'a', 'b'}},
        {"function and other unnamed keys",
         "\x1b[15~x\x1b[1;5A\x1b[6~\x1bOPq\x1b[24;2~",
         {KeyOther, 'x', KeyOther, KeyOther, KeyOther, 'q', KeyOther}},
        {"terminal reports dropped whole", "\x1b[?1;2c\x1b[200~y\x1b[201~\x1b[<0;3;4M", {'y'}},
        {"CSI with intermediates dropped", "\x1b[1 qz", {'z'}},
        {"Alt with a character is no Esc", "\x1bx\x1b\x1b[A", {KeyOther, KeyEsc, KeyUp}},
        {"Esc before a control key", "\x1b\r", {KeyEsc, KeyEnter}},
        {"Ctrl+Space and the controls past Ctrl+Z",
         Bytes({0, 0x1c, 0x1f, 'k'}),
         {KeyOther, KeyOther, KeyOther, 'k'}},
        {"broken-off CSI", "\x1b[1\rz", {KeyEnter, 'z'}},
    };
    for (const Case& c : cases) {
        // DecodeKeys takes what it has decoded out of the string passed to it, so it gets a copy
        // and the table stays whole.
        std::string bytes = c.bytes;
        EXPECT_EQ(DecodeKeys(bytes, false), c.keys) << c.name;
        // Bytes that give no key, such as a terminal's reports, must be used up too, or they would
        // stand in front of the next input.
        EXPECT_EQ(bytes, "") << c.name;
    }
}

// Where the terminal's Backspace sends 0x08, 0x7F is the Ctrl+Backspace.
TEST(DecodeKeys, BackspaceFollowsTheByteTheTerminalSendsForIt) {
    SetBackspaceByte(0x08);
    std::string bytes = "\x08\x7f\x1b[127;5u";
    std::vector<int> keys = DecodeKeys(bytes, false);
    // The setting outlasts the call and would reach other tests, so it is put back before the
    // result is checked. The CSI form above names the key itself and means Ctrl+Backspace under
    // either setting.
    SetBackspaceByte(0x7F);
    EXPECT_EQ(keys, (std::vector<int>{KeyBackspace, KeyCtrlBackspace, KeyCtrlBackspace}));
    bytes = "\x7f\x08";
    EXPECT_EQ(DecodeKeys(bytes, false), (std::vector<int>{KeyBackspace, KeyCtrlBackspace}));
}

TEST(DecodeKeys, IncompleteSequencesWaitForTheirRest) {
    const char* starts[] = {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[27;5;1", "\xe2\x94", "\xc3"};
    for (const char* start : starts) {
        // The 'a' in front shows that a finished key is handed over at once, while the unfinished
        // start stays in the string for the next call.
        std::string bytes = std::string("a") + start;
        EXPECT_EQ(DecodeKeys(bytes, false), std::vector<int>{'a'}) << start;
        EXPECT_EQ(bytes, start);
    }
    std::string bytes = "\x1b[1;5";
    DecodeKeys(bytes, false);
    // The caller appends new input to what was left: "\x1b[1;5" and "H" together are Ctrl+Home,
    // though neither part is. Likewise E2 94 and then 80 make U+2500, the horizontal line, which
    // is 0xC4 in code page 437.
    bytes += "H";
    EXPECT_EQ(DecodeKeys(bytes, false), std::vector<int>{KeyCtrlHome});
    bytes = "\xe2\x94";
    DecodeKeys(bytes, false);
    bytes += "\x80";
    EXPECT_EQ(DecodeKeys(bytes, false), std::vector<int>{0xC4});
}

// With true as the second argument nothing more will come, so a started sequence is no longer
// kept: its ESC becomes the Esc key and the bytes after it plain characters. A cut-off UTF-8
// character stands for no key and is dropped.
TEST(DecodeKeys, AtTheEndALoneEscIsTheEscKey) {
    const Case cases[] = {
        {"lone ESC", "\x1b", {KeyEsc}},        {"ESC [", "\x1b[", {KeyEsc, '['}},
        {"ESC O", "\x1bO", {KeyEsc, 'O'}},     {"cut-off CSI", "\x1b[1;", {KeyEsc, '[', '1', ';'}},
        {"cut-off UTF-8", "a\xe2\x94", {'a'}},
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        EXPECT_EQ(DecodeKeys(bytes, true), c.keys) << c.name;
        EXPECT_EQ(bytes, "") << c.name;
    }
}

}  // namespace
