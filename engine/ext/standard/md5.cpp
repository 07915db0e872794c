/*
** md5.cpp: the MD5 message digest of RFC 1321, and md5().
**
** The state is four 32-bit words; input is consumed in 64-byte blocks of
** sixteen little-endian words, each block mixed in four rounds of sixteen
** steps. The final block is padded with 0x80, zeros and the message
** length in bits.
*/
#include "ext/standard/md5.h"

// The four mixing functions work bit by bit. F takes the bit of y where x is 1 and that of z where
// it is 0, written with one AND instead of two; G chooses between x and y by z in the same way. H
// is the parity of the three.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

// One step: add, rotate left by s, add b. The sums rely on unsigned 32-bit wraparound, and s must
// lie between 1 and 31 so that neither shift reaches the word size. Arguments are evaluated more
// than once, so they must have no side effects.
#define MD5_STEP(f, a, b, c, d, x, t, s)                                  \
    do {                                                                  \
        (a) += f((b), (c), (d)) + (x) + (t);                              \
        (a) = ((a) << (s)) | ((a) >> (32 - (s)));                         \
        (a) += (b);                                                       \
    } while (0)

/* Mixes whole 64-byte blocks into the state; returns the bytes after them. */
static const unsigned char *md5_body(PHP_MD5_CTX *ctx, const unsigned char *p, size_t size)
{
    // The state is worked on in locals and stored back only after the last block.
    zend_uint a = ctx->a, b = ctx->b, c = ctx->c, d = ctx->d;

    // The test comes after the first block and size is unsigned, so size must be a non-zero
    // multiple of 64; otherwise the subtraction would pass zero and wrap. PHP_MD5Update masks the
    // size and PHP_MD5Final passes exactly 64.
    do {
        zend_uint *x = ctx->block;
        for (int i = 0; i < 16; i++) {
            // Building words from single bytes gives the same result on any byte order and needs
            // no alignment of p: bytes 01 02 03 04 become 0x04030201. The casts come before the
            // shifts so that a high byte is not shifted into the sign of an int.
            x[i] = (zend_uint) p[i * 4] | ((zend_uint) p[i * 4 + 1] << 8) |
                   ((zend_uint) p[i * 4 + 2] << 16) | ((zend_uint) p[i * 4 + 3] << 24);
        }
        zend_uint sa = a, sb = b, sc = c, sd = d;

        // The variables change roles from step to step, in the order a, d, c, b, instead of being
        // moved around. This round reads the words in order, 0 to 15.
        MD5_STEP(MD5_F, a, b, c, d, x[0], 0xd76aa478, 7);
        MD5_STEP(MD5_F, d, a, b, c, x[1], 0xe8c7b756, 12);
        MD5_STEP(MD5_F, c, d, a, b, x[2], 0x242070db, 17);
        MD5_STEP(MD5_F, b, c, d, a, x[3], 0xc1bdceee, 22);
        MD5_STEP(MD5_F, a, b, c, d, x[4], 0xf57c0faf, 7);
        MD5_STEP(MD5_F, d, a, b, c, x[5], 0x4787c62a, 12);
        MD5_STEP(MD5_F, c, d, a, b, x[6], 0xa8304613, 17);
        MD5_STEP(MD5_F, b, c, d, a, x[7], 0xfd469501, 22);
        MD5_STEP(MD5_F, a, b, c, d, x[8], 0x698098d8, 7);
        MD5_STEP(MD5_F, d, a, b, c, x[9], 0x8b44f7af, 12);
        MD5_STEP(MD5_F, c, d, a, b, x[10], 0xffff5bb1, 17);
        MD5_STEP(MD5_F, b, c, d, a, x[11], 0x895cd7be, 22);
        MD5_STEP(MD5_F, a, b, c, d, x[12], 0x6b901122, 7);
        MD5_STEP(MD5_F, d, a, b, c, x[13], 0xfd987193, 12);
        MD5_STEP(MD5_F, c, d, a, b, x[14], 0xa679438e, 17);
        MD5_STEP(MD5_F, b, c, d, a, x[15], 0x49b40821, 22);

        // The second round starts at word 1 and goes on by 5 modulo 16: 1, 6, 11, 0 and so on.
        MD5_STEP(MD5_G, a, b, c, d, x[1], 0xf61e2562, 5);
        MD5_STEP(MD5_G, d, a, b, c, x[6], 0xc040b340, 9);
        MD5_STEP(MD5_G, c, d, a, b, x[11], 0x265e5a51, 14);
        MD5_STEP(MD5_G, b, c, d, a, x[0], 0xe9b6c7aa, 20);
        MD5_STEP(MD5_G, a, b, c, d, x[5], 0xd62f105d, 5);
        MD5_STEP(MD5_G, d, a, b, c, x[10], 0x02441453, 9);
        MD5_STEP(MD5_G, c, d, a, b, x[15], 0xd8a1e681, 14);
        MD5_STEP(MD5_G, b, c, d, a, x[4], 0xe7d3fbc8, 20);
        MD5_STEP(MD5_G, a, b, c, d, x[9], 0x21e1cde6, 5);
        MD5_STEP(MD5_G, d, a, b, c, x[14], 0xc33707d6, 9);
        MD5_STEP(MD5_G, c, d, a, b, x[3], 0xf4d50d87, 14);
        MD5_STEP(MD5_G, b, c, d, a, x[8], 0x455a14ed, 20);
        MD5_STEP(MD5_G, a, b, c, d, x[13], 0xa9e3e905, 5);
        MD5_STEP(MD5_G, d, a, b, c, x[2], 0xfcefa3f8, 9);
        MD5_STEP(MD5_G, c, d, a, b, x[7], 0x676f02d9, 14);
        MD5_STEP(MD5_G, b, c, d, a, x[12], 0x8d2a4c8a, 20);

        // The third round starts at word 5 and goes on by 3 modulo 16: 5, 8, 11, 14, 1.
        MD5_STEP(MD5_H, a, b, c, d, x[5], 0xfffa3942, 4);
        MD5_STEP(MD5_H, d, a, b, c, x[8], 0x8771f681, 11);
        MD5_STEP(MD5_H, c, d, a, b, x[11], 0x6d9d6122, 16);
        MD5_STEP(MD5_H, b, c, d, a, x[14], 0xfde5380c, 23);
        MD5_STEP(MD5_H, a, b, c, d, x[1], 0xa4beea44, 4);
        MD5_STEP(MD5_H, d, a, b, c, x[4], 0x4bdecfa9, 11);
        MD5_STEP(MD5_H, c, d, a, b, x[7], 0xf6bb4b60, 16);
        MD5_STEP(MD5_H, b, c, d, a, x[10], 0xbebfbc70, 23);
        MD5_STEP(MD5_H, a, b, c, d, x[13], 0x289b7ec6, 4);
        MD5_STEP(MD5_H, d, a, b, c, x[0], 0xeaa127fa, 11);
        MD5_STEP(MD5_H, c, d, a, b, x[3], 0xd4ef3085, 16);
        MD5_STEP(MD5_H, b, c, d, a, x[6], 0x04881d05, 23);
        MD5_STEP(MD5_H, a, b, c, d, x[9], 0xd9d4d039, 4);
        MD5_STEP(MD5_H, d, a, b, c, x[12], 0xe6db99e5, 11);
        MD5_STEP(MD5_H, c, d, a, b, x[15], 0x1fa27cf8, 16);
        MD5_STEP(MD5_H, b, c, d, a, x[2], 0xc4ac5665, 23);

        // The fourth round starts at word 0 and goes on by 7 modulo 16: 0, 7, 14, 5.
        MD5_STEP(MD5_I, a, b, c, d, x[0], 0xf4292244, 6);
        MD5_STEP(MD5_I, d, a, b, c, x[7], 0x432aff97, 10);
        MD5_STEP(MD5_I, c, d, a, b, x[14], 0xab9423a7, 15);
        MD5_STEP(MD5_I, b, c, d, a, x[5], 0xfc93a039, 21);
        MD5_STEP(MD5_I, a, b, c, d, x[12], 0x655b59c3, 6);
        MD5_STEP(MD5_I, d, a, b, c, x[3], 0x8f0ccc92, 10);
        MD5_STEP(MD5_I, c, d, a, b, x[10], 0xffeff47d, 15);
        MD5_STEP(MD5_I, b, c, d, a, x[1], 0x85845dd1, 21);
        MD5_STEP(MD5_I, a, b, c, d, x[8], 0x6fa87e4f, 6);
        MD5_STEP(MD5_I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
        MD5_STEP(MD5_I, c, d, a, b, x[6], 0xa3014314, 15);
        MD5_STEP(MD5_I, b, c, d, a, x[13], 0x4e0811a1, 21);
        MD5_STEP(MD5_I, a, b, c, d, x[4], 0xf7537e82, 6);
        MD5_STEP(MD5_I, d, a, b, c, x[11], 0xbd3af235, 10);
        MD5_STEP(MD5_I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
        MD5_STEP(MD5_I, b, c, d, a, x[9], 0xeb86d391, 21);

        // Adding the state from before the block is part of the algorithm; without it the steps
        // could be run backwards from the result.
        a += sa;
        b += sb;
        c += sc;
        d += sd;
        p += 64;
    } while (size -= 64);

    ctx->a = a;
    ctx->b = b;
    ctx->c = c;
    ctx->d = d;
    return p;
}

// Must run before the first PHP_MD5Update, and again before a context is reused. The start values
// are the ones the standard fixes; any other value gives different digests.
PHPAPI void PHP_MD5Init(PHP_MD5_CTX *ctx)
{
    ctx->a = 0x67452301;
    ctx->b = 0xefcdab89;
    ctx->c = 0x98badcfe;
    ctx->d = 0x10325476;
    ctx->lo = 0;
    ctx->hi = 0;
}

// Takes input in pieces of any size; the digest depends only on the bytes in sequence. Fewer than
// 64 bytes stay in ctx->buffer between calls, and their number is the low six bits of lo.
PHPAPI void PHP_MD5Update(PHP_MD5_CTX *ctx, const void *data, size_t size)
{
    const unsigned char *p = (const unsigned char *) data;
    zend_uint saved_lo = ctx->lo;

    // lo counts bytes modulo 2^29 and hi counts the units of 2^29 above that. As 2^29 bytes are
    // 2^32 bits, lo times 8 and hi then form the two halves of the length in bits. A sum smaller
    // than before means the 29 bits wrapped.
    if ((ctx->lo = (saved_lo + size) & 0x1fffffff) < saved_lo) {
        ctx->hi++;
    }
    ctx->hi += (zend_uint) size >> 29;

    size_t used = saved_lo & 0x3f;
    // Buffered bytes come before the new ones, so their block is completed first. With 60 waiting
    // and 10 arriving, 4 fill the block, it is mixed, and 6 go on.
    if (used) {
        size_t free = 64 - used;
        if (size < free) {
            memcpy(&ctx->buffer[used], p, size);
            return;
        }
        memcpy(&ctx->buffer[used], p, free);
        p += free;
        size -= free;
        md5_body(ctx, ctx->buffer, 64);
    }
    // Whole blocks are read straight from the input without passing through the buffer: of 200
    // bytes, 192 are mixed here and 8 remain. The test also keeps a size of zero away from
    // md5_body.
    if (size >= 64) {
        p = md5_body(ctx, p, size & ~(size_t) 0x3f);
        size &= 0x3f;
    }
    memcpy(ctx->buffer, p, size);
}

static void md5_put_le32(unsigned char *out, zend_uint v)
{
    out[0] = (unsigned char) v;
    out[1] = (unsigned char) (v >> 8);
    out[2] = (unsigned char) (v >> 16);
    out[3] = (unsigned char) (v >> 24);
}

// Pads and mixes the last block or two, then writes 16 bytes to result. The context is zeroed
// afterwards and needs PHP_MD5Init before it is used again.
PHPAPI void PHP_MD5Final(unsigned char *result, PHP_MD5_CTX *ctx)
{
    size_t used = ctx->lo & 0x3f;
    // There is always room for this byte, because PHP_MD5Update leaves at most 63 in the buffer.
    ctx->buffer[used++] = 0x80;

    size_t free = 64 - used;
    // The length needs the last 8 bytes of a block. A 55-byte message leaves exactly 8 after the
    // 0x80 and fits; a 56-byte one leaves 7, so this block is filled with zeros and mixed, and a
    // second one carries the length.
    if (free < 8) {
        memset(&ctx->buffer[used], 0, free);
        md5_body(ctx, ctx->buffer, 64);
        used = 0;
        free = 64;
    }
    memset(&ctx->buffer[used], 0, free - 8);

    // Turns bytes into bits. lo is below 2^29, so the shift loses nothing.
    ctx->lo <<= 3;
    md5_put_le32(&ctx->buffer[56], ctx->lo);
    md5_put_le32(&ctx->buffer[60], ctx->hi);
    md5_body(ctx, ctx->buffer, 64);

    md5_put_le32(&result[0], ctx->a);
    md5_put_le32(&result[4], ctx->b);
    md5_put_le32(&result[8], ctx->c);
    md5_put_le32(&result[12], ctx->d);

    memset(ctx, 0, sizeof(*ctx));
}

// Writes two lowercase hex digits per byte, high half first, so 0x0F becomes 0f. md5str must have
// room for len * 2 + 1 characters.
PHPAPI void make_digest_ex(char *md5str, const unsigned char *digest, int len)
{
    static const char hexits[] = "0123456789abcdef";

    for (int i = 0; i < len; i++) {
        md5str[i * 2] = hexits[digest[i] >> 4];
        md5str[i * 2 + 1] = hexits[digest[i] & 0x0F];
    }
    md5str[len * 2] = '\0';
}

PHPAPI void make_digest(char *md5str, const unsigned char *digest)
{
    make_digest_ex(md5str, digest, 16);
}

/* md5(string $str [, bool $raw_output = false]) */
PHP_FUNCTION(md5)
{
    char *arg;
    int arg_len;
    zend_bool raw_output = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|b", &arg, &arg_len, &raw_output) ==
        FAILURE) {
        return;
    }

    PHP_MD5_CTX context;
    unsigned char digest[16];
    PHP_MD5Init(&context);
    PHP_MD5Update(&context, arg, arg_len);
    PHP_MD5Final(digest, &context);

    if (raw_output) {
        // The last argument asks for a copy, which is needed because digest lives on the stack.
        // The length is given since raw bytes may include zeros.
        RETURN_STRINGL((char *) digest, 16, 1);
    }
    // 32 hex digits and the terminating zero.
    char md5str[33];
    make_digest(md5str, digest);
    RETVAL_STRING(md5str, 1);
}
