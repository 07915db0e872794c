/*
** zend_strtod.h: the engine's conversions between decimal text and double.
**
** The engine reads numbers with its own rules, not the C library's: no
** "inf", "nan" or hexadecimal floats, and '.' as the decimal point in every
** locale. zend_dtoa gives the digits of a double for the formatting layer.
*/
#ifndef ZEND_STRTOD_H
#define ZEND_STRTOD_H

#include "zend_types.h"

BEGIN_EXTERN_C()

/* Reads [space][sign]digits[.digits][e[sign]digits] from s00 (at least one
** digit), correctly rounded; *se (when not NULL) gets the end of what was
** read, s00 itself when nothing was. */
ZEND_API double zend_strtod(const char *s00, const char **se);

/* Hexadecimal and octal digits (after an optional "0x" / a leading '0')
** accumulated into a double, for integers too large for a long. */
ZEND_API double zend_hex_strtod(const char *str, const char **endptr);
ZEND_API double zend_oct_strtod(const char *str, const char **endptr);

/* The decimal digits of |value|: mode 2 `ndigits` significant digits (at
** least 1), mode 3 `ndigits` (>= 0) digits after the point; correctly
** rounded (half to even), trailing zeros dropped. *decpt is where the
** point goes (value = 0.digits * 10^decpt; 9999 with "Infinity" or "NaN"),
** *sign is 1 for a negative value (also -0.0), *rve (when not NULL) the
** end of the digits. The result comes from malloc; free it with
** zend_freedtoa. */
ZEND_API char *zend_dtoa(double value, int mode, int ndigits, int *decpt, int *sign, char **rve);
ZEND_API void zend_freedtoa(char *s);

END_EXTERN_C()

#endif
