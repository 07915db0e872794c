/*
** snprintf.h: the engine's own printf family.
**
** The engine formats numbers itself rather than through the C library, so
** that output is the same everywhere: %G and %H print a double with
** `precision` significant digits in the engine's style (1.0E+20, 1.5E-7,
** INF, NAN, -0), %e prints its exponent without padding (1.5e+3), and the
** integer, string and pointer conversions behave as C's. %H is %G with a
** '.' whatever the locale.
*/
#ifndef PHP_SNPRINTF_H
#define PHP_SNPRINTF_H

#include <stdarg.h>
#include <stddef.h>
#include "zend_types.h"

typedef enum { NO = 0, YES = 1 } boolean_e;

/* Where the converter writes. `size` bytes are available at `buf` (the
** last is kept for the terminating NUL); `len` counts every character the
** format produced, also those that did not fit. When `grow` is set the
** converter calls it before writing past the room it has, and `grow`
** makes `size` larger than `needed`. */
typedef struct _php_format_buffer php_format_buffer;
struct _php_format_buffer {
    char *buf;
    size_t size;
    size_t len;
    void (*grow)(php_format_buffer *out, size_t needed);
};

BEGIN_EXTERN_C()

/* Formats into `out` and returns the number of characters produced. The
** result is not NUL-terminated: that is left to the caller. */
PHPAPI size_t php_format_converter(php_format_buffer *out, const char *format, va_list ap);

/* The snprintf pair returns the length the whole result has (as C99); the
** slprintf pair returns the length actually written. All four always
** terminate a buffer of non-zero length. */
PHPAPI int ap_php_snprintf(char *buf, size_t len, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
PHPAPI int ap_php_vsnprintf(char *buf, size_t len, const char *format, va_list ap);
PHPAPI int ap_php_slprintf(char *buf, size_t len, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
PHPAPI int ap_php_vslprintf(char *buf, size_t len, const char *format, va_list ap);

/* `value` with `precision` significant digits (at least one) into buf,
** which must hold precision + 8 bytes: plain notation while the point
** falls within those digits (or at most 3 zeros after it), else d.dddE+d
** with dec_point_exp as the exponent letter. Returns buf. */
PHPAPI char *php_gcvt(double value, int precision, char dec_point, char dec_point_exp, char *buf);

/* %f ('F') or %e/%E (format) of |num| with `precision` digits after the
** point (and the point even without them when add_dp), into buf, which
** must hold NUM_BUF_SIZE bytes; *is_negative tells the sign and *len the
** length. Returns buf. */
PHPAPI char *php_conv_fp(char format, double num, boolean_e *is_negative, int precision,
                         char dec_point, int add_dp, int *len, char *buf);

END_EXTERN_C()

#define NUM_BUF_SIZE 1024

#define slprintf ap_php_slprintf
#define vslprintf ap_php_vslprintf

#endif
