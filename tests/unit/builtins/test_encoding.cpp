/*
** test_encoding.cpp: hexadecimal, base64 and URL encodings, both ways,
** with the strict and malformed cases.
*/
#include "builtins_env.h"

// Each row encodes or decodes one short string, with bytes outside printable text written as \x
// escapes in both arguments and results. Malformed input is either passed over or refused,
// depending on the function and its strict flag.
TEST_F(Builtins, EncodingsRoundTrip)
{
    // Loose base64 decoding skips '!', while strict decoding refuses it, as it does data after the
    // padding and a lone 'Z', whose 6 bits can't fill a byte. Broken escapes such as %zz and %4
    // stay as they are.
    expect_calls(this, {
        {"bin2hex", "\"a\\x00\\xFF\"", "'6100ff'", ""},
        {"hex2bin", "'6100FF'", "'a\\x00\\xFF'", ""},
        {"hex2bin", "'abc'", "false",
         "Warning: hex2bin(): Hexadecimal input string must have an even length"},
        {"hex2bin", "'zz'", "false", ""},
        {"base64_encode", "''", "''", ""},
        {"base64_encode", "'f'", "'Zg=='", ""},
        {"base64_encode", "'fo'", "'Zm8='", ""},
        {"base64_encode", "'foobar'", "'Zm9vYmFy'", ""},
        {"base64_decode", "'Zm9v YmFy'", "'foobar'", ""},
        {"base64_decode", "'Zm8'", "'fo'", ""},
        {"base64_decode", "'Zm9v!YmFy'", "'foobar'", ""},
        {"base64_decode", "'Zm9v!YmFy', true", "false", ""},
        {"base64_decode", "'Zm8=x', true", "false", ""},
        {"base64_decode", "'Z', true", "false", ""},
        {"urlencode", "'a b&c=d/é~'", "'a+b%26c%3Dd%2F%C3%A9%7E'", ""},
        {"rawurlencode", "'a b~'", "'a%20b~'", ""},
        {"urldecode", "'a+b%26%zz%4'", "'a b&%zz%4'", ""},
        {"rawurldecode", "'a+b%20'", "'a+b '", ""},
    });
}
