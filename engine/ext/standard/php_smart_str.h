/*
** php_smart_str.h: a growable byte string in request memory, for the
** functions that build a result piece by piece (implode, str_replace,
** var_export, sprintf...). The buffer is over-allocated so that appends are
** cheap, and always has room for a terminating NUL, which smart_str_0
** writes.
*/
#ifndef PHP_SMART_STR_H
#define PHP_SMART_STR_H

#include <limits.h>
#include "php.h"

typedef struct {
    char *c;
    size_t len;
    size_t a;
} smart_str;

static inline void smart_str_alloc(smart_str *dest, size_t extra)
{
    if (extra >= (size_t) INT_MAX - dest->len) {
        zend_error_noreturn(E_ERROR, "String size overflow");
    }
    size_t needed = dest->len + extra + 1;
    if (needed <= dest->a)
        return;
    size_t size = dest->a ? dest->a : 128;
    while (size < needed)
        size *= 2;
    dest->c = (char *) erealloc(dest->c, size);
    dest->a = size;
}

static inline void smart_str_appendl(smart_str *dest, const char *src, size_t len)
{
    smart_str_alloc(dest, len);
    memcpy(dest->c + dest->len, src, len);
    dest->len += len;
}

static inline void smart_str_appends(smart_str *dest, const char *src)
{
    smart_str_appendl(dest, src, strlen(src));
}

static inline void smart_str_appendc(smart_str *dest, char c)
{
    smart_str_alloc(dest, 1);
    dest->c[dest->len++] = c;
}

/* n copies of c */
static inline void smart_str_appendc_n(smart_str *dest, char c, size_t n)
{
    smart_str_alloc(dest, n);
    memset(dest->c + dest->len, c, n);
    dest->len += n;
}

static inline void smart_str_append_long(smart_str *dest, long n)
{
    char buf[24];
    int len = snprintf(buf, sizeof(buf), "%ld", n);

    smart_str_appendl(dest, buf, len);
}

static inline void smart_str_append_unsigned(smart_str *dest, unsigned long n)
{
    char buf[24];
    int len = snprintf(buf, sizeof(buf), "%lu", n);

    smart_str_appendl(dest, buf, len);
}

/* Terminates the string; an empty one gets a buffer too. */
static inline void smart_str_0(smart_str *dest)
{
    smart_str_alloc(dest, 0);
    dest->c[dest->len] = '\0';
}

static inline void smart_str_free(smart_str *dest)
{
    if (dest->c)
        efree(dest->c);
    dest->c = NULL;
    dest->len = dest->a = 0;
}

/* Hands the string to a zval as its value; the smart_str is empty after. */
#define ZVAL_SMART_STR(z, s)                                  \
    do {                                                      \
        smart_str_0(&(s));                                    \
        ZVAL_STRINGL((z), (s).c, (int) (s).len, 0);           \
        (s).c = NULL;                                         \
        (s).len = (s).a = 0;                                  \
    } while (0)
#define RETVAL_SMART_STR(s) ZVAL_SMART_STR(return_value, s)
#define RETURN_SMART_STR(s) { RETVAL_SMART_STR(s); return; }

#endif
