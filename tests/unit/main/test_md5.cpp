/*
** test_md5.cpp: MD5 against the test suite of RFC 1321, fed whole and in
** pieces that straddle the 64-byte blocks, and md5() as scripts call it.
*/
#include "main_engine.h"
#include "ext/standard/md5.h"

// Feeds data in steps of piece bytes, the last one cut to what is left: 7 bytes by 3 go in as 3, 3
// and 1. Empty data causes no update at all, just Init and Final. A piece of 0 would never advance
// the loop.
static std::string md5_hex(const std::string &data, size_t piece)
{
    PHP_MD5_CTX ctx;
    unsigned char digest[16];
    // Two digits for each of the 16 digest bytes, and the terminating null.
    char hex[33];

    PHP_MD5Init(&ctx);
    for (size_t at = 0; at < data.size(); at += piece) {
        PHP_MD5Update(&ctx, data.data() + at, std::min(piece, data.size() - at));
    }
    PHP_MD5Final(digest, &ctx);
    make_digest(hex, digest);
    return hex;
}

static const struct {
    const char *input;
    const char *digest;
} rfc1321_suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, MatchesTheRfc1321SuiteWhateverThePieces)
{
    for (const auto &c : rfc1321_suite) {
        // 63, 64 and 65 lie around the block size, and 1000 is more than the longest input of 80
        // bytes, so that one goes in whole.
        for (size_t piece : {1, 3, 63, 64, 65, 1000}) {
            EXPECT_EQ(c.digest, md5_hex(c.input, piece)) << '"' << c.input << "\" by " << piece;
        }
    }
}

TEST(Md5, PadsLengthsAroundTheBlockEnd)
{
    /* 55 bytes fit the length in the last block, 56 need another one */
    EXPECT_EQ("ef1772b6dff9a122358552954ad0df65", md5_hex(std::string(55, 'a'), 55));
    // Padding takes at least one byte and the length eight: 55 + 1 + 8 is exactly 64, while 56 + 1
    // + 8 is 65 and spills over.
    EXPECT_EQ("3b0c8ac703f828b04c6c197006d17218", md5_hex(std::string(56, 'a'), 7));
    EXPECT_EQ("014842d480b571495a4a0363793f7367", md5_hex(std::string(64, 'a'), 64));
    // 244 full pieces of 4096 bytes and a last one of 576.
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", md5_hex(std::string(1000000, 'a'), 4096));
}

TEST(Md5, MakeDigestExWritesEveryByteAsTwoLowerCaseDigits)
{
    const unsigned char bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    char hex[9];

    make_digest_ex(hex, bytes, 4);
    EXPECT_STREQ("000fa0ff", hex);
}

class Md5Function : public MainEngine {};

TEST_F(Md5Function, ReturnsHexOrRawBytes)
{
    start_request();
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", call_string("md5", {"abc"}));

    zval raw = call("md5", {"abc", "1"});
    ASSERT_EQ(IS_STRING, Z_TYPE(raw));
    // The length is checked first because the bytes at both ends are read next.
    ASSERT_EQ(16, Z_STRLEN(raw));
    // Without the cast a signed char would make 0x90 negative and the comparison would fail. These
    // are the first and last bytes of the hex digest above.
    EXPECT_EQ(0x90, (unsigned char) Z_STRVAL(raw)[0]);
    EXPECT_EQ(0x72, (unsigned char) Z_STRVAL(raw)[15]);
    zval_dtor(&raw);
}
