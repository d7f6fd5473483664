#include "3_bulletin/bulletin_text.h"

#include <gtest/gtest.h>

namespace {

TEST(BulletinText, TextModeStoresEachLineEndAsCrLfBinaryStoresBytesAsWritten) {
    BulletinText text(BulletinText::Mode::Text);
    text.Write("one\ntwo\n\nthree");
    text.Write("\n");
    EXPECT_EQ(text.bytes(), "one\r\ntwo\r\n\r\nthree\r\n");

    BulletinText binary(BulletinText::Mode::Binary);
    binary.Write("one\r\ntwo\n\x1b[0;32;40m\xCD\xB1");
    EXPECT_EQ(binary.bytes(), "one\r\ntwo\n\x1b[0;32;40m\xCD\xB1");
}

TEST(BulletinText, PrintfFormatsTextOfAnyLength) {
    BulletinText text(BulletinText::Mode::Text);
    std::string longName(3000, 'x');
    text.Printf("%3d %s|\n", 7, longName.c_str());
    EXPECT_EQ(text.bytes(), "  7 " + longName + "|\r\n");

    // Around the room a line is formatted in: each text whole, once.
    for (std::size_t length : {254u, 255u, 256u, 257u}) {
        BulletinText binary(BulletinText::Mode::Binary);
        const std::string name(length - 2, 'n');
        binary.Printf("%s%d", name.c_str(), 42);
        EXPECT_EQ(binary.bytes(), name + "42") << length;
    }

    // A "%" before a character that is no conversion is written as it stands.
    BulletinText percent(BulletinText::Mode::Binary);
    const char* format = "(%3d%)   ";
    percent.Printf(format, 14);
    EXPECT_EQ(percent.bytes(), "( 14%)   ");
}

}  // namespace
