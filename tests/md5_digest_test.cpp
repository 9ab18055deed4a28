// md5_digest_test.cpp: MD5 digests of byte strings and their hex and 64-bit forms.
#include <gtest/gtest.h>

#include <string>

#include "dupes/md5_digest.h"

// Hashes strings of known digest and checks the hex text and the 64-bit prefix made from the same
// digest.
TEST(Md5Digest, GivesTheDigestsOfTheReferenceSuite) {
    struct Case {
        std::string text;
        const char* hex;
    };
    // The 80-character text needs more than one 64-byte block, and the explicit length of the last
    // one keeps its zero byte.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(md5_hex(md5_digest(c.text)), c.hex);
    }
}

TEST(Md5Digest, PrefixIsTheFirstSixteenHexDigits) {
    // The first digest byte becomes the highest byte of the number.
    EXPECT_EQ(md5_prefix64(md5_digest("abc")), 0x900150983cd24fb0ULL);
}
