/*
** hash.cpp: crc32() (the CRC-32 of IEEE 802.3, as a signed 32-bit
** integer) and sha1() (FIPS 180-1, in hexadecimal or raw), written here
** like md5().
*/
#include "ext/standard/php_basic.h"
#include "ext/standard/md5.h"

// Computes two digests of a PHP string. crc32 fills this table of 256 remainders on its first
// call, then folds the input through it one byte at a time. sha1 hands its argument to php_sha1,
// which feeds 64-byte blocks to php_sha1_block, first straight from the input and then from a
// padded copy of what is left. The five-word state carries the result from block to block, so the
// blocks must go in order.
static uint32_t php_crc32_table[256];

// Works out the remainder of each byte value in eight shifts, lowest bit first; 0xEDB88320 is the
// CRC-32 polynomial with its bits reversed to suit that direction. Value 128, for example, shifts
// down to 1 in seven steps, and the eighth leaves 0xEDB88320.
static void php_crc32_init(void)
{
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t c = i;
        for (int k = 0; k < 8; k++) {
            c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        php_crc32_table[i] = c;
    }
}

/* crc32(string $str) */
PHP_FUNCTION(crc32)
{
    char *p;
    int nr;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &p, &nr) == FAILURE) {
        return;
    }
    // A function-local static is initialized once even if several threads make their first call
    // together: the others wait until the table is full.
    static const bool initialized = (php_crc32_init(), true);
    (void) initialized;
    uint32_t crc = 0xFFFFFFFFU;
    for (int i = 0; i < nr; i++) {
        crc = (crc >> 8) ^ php_crc32_table[(crc ^ (unsigned char) p[i]) & 0xFF];
    }
    // For an empty string the loop does not run, the two inversions cancel and the result is 0.
    RETURN_LONG((long) (crc ^ 0xFFFFFFFFU));
}

#define ROL(x, n) (((x) << (n)) | ((x) >> (32 - (n))))

/* one 64-byte block into the state */
static void php_sha1_block(uint32_t state[5], const unsigned char *block)
{
    uint32_t w[80];

    for (int i = 0; i < 16; i++) {
        w[i] = ((uint32_t) block[4 * i] << 24) | ((uint32_t) block[4 * i + 1] << 16) |
               ((uint32_t) block[4 * i + 2] << 8) | (uint32_t) block[4 * i + 3];
    }
    for (int i = 16; i < 80; i++) {
        w[i] = ROL(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; i++) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999U;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1U;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCU;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6U;
        }
        // The sums wrap modulo 2^32, as SHA-1 requires, because the operands are unsigned 32-bit.
        uint32_t temp = ROL(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = ROL(b, 30);
        b = a;
        a = temp;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

static void php_sha1(const unsigned char *data, size_t len, unsigned char digest[20])
{
    uint32_t state[5] = {0x67452301U, 0xEFCDAB89U, 0x98BADCFEU, 0x10325476U, 0xC3D2E1F0U};
    unsigned char tail[128];
    size_t full = len & ~(size_t) 63;

    for (size_t i = 0; i < full; i += 64) {
        php_sha1_block(state, data + i);
    }
    size_t rest = len - full;
    memcpy(tail, data + full, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the eight length bytes must fit behind the rest: 55 + 1 + 8 = 64 fills one
    // block exactly, while a rest of 56 needs a second.
    size_t tail_len = rest < 56 ? 64 : 128;
    memset(tail + rest + 1, 0, tail_len - rest - 1);
    unsigned long long bits = (unsigned long long) len * 8;
    // Stores the length in bits, highest byte first, at the very end: for "abc" the last byte is
    // 24.
    for (int i = 0; i < 8; i++) {
        tail[tail_len - 1 - i] = (unsigned char) (bits >> (8 * i));
    }
    for (size_t i = 0; i < tail_len; i += 64) {
        php_sha1_block(state, tail + i);
    }
    for (int i = 0; i < 5; i++) {
        digest[4 * i] = (unsigned char) (state[i] >> 24);
        digest[4 * i + 1] = (unsigned char) (state[i] >> 16);
        digest[4 * i + 2] = (unsigned char) (state[i] >> 8);
        digest[4 * i + 3] = (unsigned char) state[i];
    }
}

/* sha1(string $str [, bool $raw_output = false]) */
PHP_FUNCTION(sha1)
{
    char *arg;
    int arg_len;
    zend_bool raw_output = 0;
    unsigned char digest[20];
    char sha1str[41];

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|b", &arg, &arg_len, &raw_output) ==
        FAILURE) {
        return;
    }
    php_sha1((const unsigned char *) arg, arg_len, digest);
    if (raw_output) {
        // The digest lies on the stack, so the final 1 asks for a copy.
        RETURN_STRINGL((char *) digest, 20, 1);
    }
    make_digest_ex(sha1str, digest, 20);
    RETURN_STRINGL(sha1str, 40, 1);
}
