#include "bulletin/bulletin_text.h"

#include <gtest/gtest.h>

using namespace dvbullet;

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

TEST(BulletinText, PutWritesPiecesAsTheirPrintfConversionsWould) {
    // "%3d     %5d     %6d  " and "%2d" of a row, "%s" of a name.
    BulletinText text(BulletinText::Mode::Text);
    text.Put(Number{7, 3}, "     ", Number{-12, 5}, "     ", Number{-32768, 6}, "  ", Number{123456, 2},
             "|\n");
    EXPECT_EQ(text.bytes(), "  7       -12     -32768  123456|\r\n");

    // A "%s" ends at the text's first zero byte; texts of any length are whole.
    BulletinText binary(BulletinText::Mode::Binary);
    const std::string longName(3000, 'x');
    binary.Put(AsCString(std::string("Merchant\0Cruiser", 16)), " ", AsCString(longName), Number{42});
    EXPECT_EQ(binary.bytes(), "Merchant " + longName + "42");

    // So is a number in a field wider than a row, after what came before it.
    BulletinText wide(BulletinText::Mode::Text);
    wide.Put("a\n", Number{5, 300}, "\n");
    EXPECT_EQ(wide.bytes(), "a\r\n" + std::string(299, ' ') + "5\r\n");
}

}  // namespace
