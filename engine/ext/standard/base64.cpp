/*
** base64.cpp: base64_encode and base64_decode (RFC 4648), the decoder
** skipping what is not of the alphabet unless asked to be strict.
*/
#include "ext/standard/php_encoding.h"
#include "ext/standard/php_smart_str.h"

// Turns bytes into base64 text and back, working on groups in which three bytes correspond to four
// digits of 6 bits each. Both directions share this table: the encoder uses a 6-bit value as an
// index into it, and the decoder goes through base64_value, which searches it for a character and
// returns the position. Each function collects its output in a smart_str, which is either handed
// over as the return value or, when decoding fails, freed before false is returned. The order of
// the characters is therefore the encoding itself and must not change.
static const char base64_table[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/* base64_encode(string $data) */
PHP_FUNCTION(base64_encode)
{
    unsigned char *s;
    int len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &s, &len) == FAILURE) {
        return;
    }
    smart_str out = {};
    int i = 0;
    // Takes whole groups only and leaves i at the first byte of a remainder of 0, 1 or 2. For
    // "Man", the bytes 77, 97 and 110 split into 19, 22, 5 and 46, which gives "TWFu". The bytes
    // are unsigned, so the right shifts bring in no sign bits.
    for (; i + 2 < len; i += 3) {
        smart_str_appendc(&out, base64_table[s[i] >> 2]);
        smart_str_appendc(&out, base64_table[((s[i] & 0x03) << 4) | (s[i + 1] >> 4)]);
        smart_str_appendc(&out, base64_table[((s[i + 1] & 0x0f) << 2) | (s[i + 2] >> 6)]);
        smart_str_appendc(&out, base64_table[s[i + 2] & 0x3f]);
    }
    // The missing low bits of the last digit are zero, and "=" fills the group up to four
    // characters. One byte left gives two digits and two signs, "M" becoming "TQ==". Two bytes
    // left give three digits and one sign, "Ma" becoming "TWE=".
    if (i < len) {
        smart_str_appendc(&out, base64_table[s[i] >> 2]);
        if (i + 1 < len) {
            smart_str_appendc(&out, base64_table[((s[i] & 0x03) << 4) | (s[i + 1] >> 4)]);
            smart_str_appendc(&out, base64_table[(s[i + 1] & 0x0f) << 2]);
        } else {
            smart_str_appendc(&out, base64_table[(s[i] & 0x03) << 4]);
            smart_str_appendc(&out, '=');
        }
        smart_str_appendc(&out, '=');
    }
    RETURN_SMART_STR(out);
}

/* the value of a character of the alphabet, -1 for white space, -2 otherwise */
static int base64_value(unsigned char c)
{
    // The search covers exactly the 64 digits and not the NUL that ends the table. The position
    // found is the digit's value: 0 for "A", 26 for "a", 63 for "/".
    const char *p = c ? (const char *) memchr(base64_table, c, 64) : NULL;

    if (p) {
        return (int) (p - base64_table);
    }
    // The two negative results matter to strict decoding, which skips white space but refuses
    // other foreign characters.
    return (c == ' ' || c == '\t' || c == '\r' || c == '\n') ? -1 : -2;
}

/* base64_decode(string $data [, bool $strict = false]) */
PHP_FUNCTION(base64_decode)
{
    unsigned char *s;
    int len;
    zend_bool strict = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|b", &s, &len, &strict) == FAILURE) {
        return;
    }
    smart_str out = {};
    // i counts the digits accepted, while k in the loop is the place in the input. Keeping them
    // apart means a skipped character, such as a line break, does not shift the grouping.
    int i = 0, padding = 0;
    // Holds the bits already known of the next output byte, moved to their final place, until the
    // next digit supplies the rest.
    unsigned char pending = 0;
    for (int k = 0; k < len; k++) {
        // Padding signs yield no bits. They are only counted here, and the strict check after the
        // loop judges their number.
        if (s[k] == '=') {
            padding++;
            continue;
        }
        int ch = base64_value(s[k]);
        // Without strict, both negative results are passed over. With it, only white space is.
        if (ch < 0 && (!strict || ch == -1)) {
            continue;
        }
        if (ch < 0 || padding) {
            // The text collected so far still belongs to this function, so it has to be freed
            // before returning false.
            smart_str_free(&out);
            RETURN_FALSE;
        }
        // The place within the group decides how the 6 bits are split. Tracing "TWFu", with the
        // digits 19, 22, 5 and 46: 19 leaves 76 pending; 22 completes 77 and leaves 96; 5
        // completes 97 and leaves 64; 46 completes 110. That is "Man". The first digit of a group
        // writes nothing, and each of the other three writes one byte.
        switch (i % 4) {
        case 0:
            pending = (unsigned char) (ch << 2);
            break;
        case 1:
            smart_str_appendc(&out, (char) (pending | (ch >> 4)));
            pending = (unsigned char) ((ch & 0x0f) << 4);
            break;
        case 2:
            smart_str_appendc(&out, (char) (pending | (ch >> 2)));
            pending = (unsigned char) ((ch & 0x03) << 6);
            break;
        default:
            smart_str_appendc(&out, (char) (pending | ch));
            break;
        }
        // Bits still pending when the input ends are dropped: "TQ" writes the byte 77 at its
        // second digit and nothing more.
        i++;
    }
    /* a lone character in the last group, or padding of the wrong length */
    if (strict && (i % 4 == 1 || (padding && (padding > 2 || (i + padding) % 4 != 0)))) {
        // With two digits, "TQ==" passes because 2 + 2 is a multiple of 4, and "TQ=" fails because
        // 2 + 1 is not. "TQ" with no padding at all passes too, since the length is checked only
        // when a sign was seen. One digit alone in a group has 6 bits, too few for a byte.
        smart_str_free(&out);
        RETURN_FALSE;
    }
    RETURN_SMART_STR(out);
}
