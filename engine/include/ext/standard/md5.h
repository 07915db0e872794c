/*
** md5.h: the MD5 message digest (RFC 1321), incremental, and its
** lower-case hexadecimal form.
*/
#ifndef PHP_MD5_H
#define PHP_MD5_H

#include "php.h"

typedef struct {
    zend_uint lo, hi;      /* bytes hashed so far, 64 bits */
    zend_uint a, b, c, d;  /* the state */
    unsigned char buffer[64];
    zend_uint block[16];
} PHP_MD5_CTX;

BEGIN_EXTERN_C()

PHPAPI void PHP_MD5Init(PHP_MD5_CTX *ctx);
PHPAPI void PHP_MD5Update(PHP_MD5_CTX *ctx, const void *data, size_t size);
PHPAPI void PHP_MD5Final(unsigned char *result, PHP_MD5_CTX *ctx);

/* The 16 digest bytes as 32 lower-case hexadecimal digits and a NUL. */
PHPAPI void make_digest(char *md5str, const unsigned char *digest);
/* The same for any number of bytes: 2 * len digits and a NUL. */
PHPAPI void make_digest_ex(char *md5str, const unsigned char *digest, int len);

PHP_FUNCTION(md5);

END_EXTERN_C()

#endif
