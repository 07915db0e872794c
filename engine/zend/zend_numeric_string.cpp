/*
** zend_numeric_string.cpp: which strings are numbers, and which numbers.
**
** A numeric string is optional leading whitespace, then a decimal integer,
** a decimal float ("1.5", ".5", "1e3") or a hexadecimal integer ("0x1A").
** An integer that does not fit a long is a double. Trailing characters
** make the string non-numeric unless the caller allows them; then the
** leading number counts.
*/
#include <stdlib.h>
#include <string.h>

#include "zend.h"
#include "zend_operators.h"
#include "zend_strtod.h"

/* Digits of the longest long ("-2147483648" without the sign, plus one). */
#define MAX_LENGTH_OF_LONG 11
static const char long_min_digits[] = "2147483648";

static inline int zend_is_digit(char c)
{
    return c >= '0' && c <= '9';
}

static inline int zend_is_xdigit(char c)
{
    return zend_is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

ZEND_API zend_uchar is_numeric_string_ex(const char *str, int length, long *lval, double *dval,
                                         int allow_errors, int *oflow_info)
{
    const char *ptr;
    int base = 10, digits = 0, decimal_double = 0;
    double local_dval = 0.0;
    zend_uchar type = IS_LONG;

    if (oflow_info) {
        *oflow_info = 0;
    }
    if (!length) {
        return 0;
    }
    while (*str == ' ' || *str == '\t' || *str == '\n' || *str == '\r' || *str == '\v' ||
           *str == '\f') {
        str++;
        length--;
    }
    ptr = str;
    if (*ptr == '-' || *ptr == '+') {
        ptr++;
    }

    if (zend_is_digit(*ptr)) {
        /* a sign rules out hex: "-0x1A" is the integer 0 followed by text */
        if (length > 2 && *str == '0' && (str[1] == 'x' || str[1] == 'X')) {
            base = 16;
            ptr += 2;
        }
        while (*ptr == '0') {
            ptr++;
        }
        /* Count the significant digits; a point or an exponent makes a
        ** double, and so does an integer too long for a long. */
        for (; digits < MAX_LENGTH_OF_LONG; digits++, ptr++) {
            if (zend_is_digit(*ptr) || (base == 16 && zend_is_xdigit(*ptr))) {
                continue;
            }
            if (base == 10) {
                if (*ptr == '.') {
                    decimal_double = 1;
                } else if (*ptr == 'e' || *ptr == 'E') {
                    const char *e = ptr + 1;

                    if (*e == '-' || *e == '+') {
                        ptr = e++;
                    }
                    decimal_double = zend_is_digit(*e);
                }
            }
            break;
        }
        if (base == 10) {
            if (digits >= MAX_LENGTH_OF_LONG) {
                /* counting stopped: too many digits for a long, whatever follows */
                if (oflow_info) {
                    *oflow_info = *str == '-' ? -1 : 1;
                }
                decimal_double = 1;
            }
        } else if (!(digits < (int) sizeof(long) * 2 ||
                     (digits == (int) sizeof(long) * 2 && ptr[-digits] <= '7'))) {
            local_dval = zend_hex_strtod(str, &ptr);
            if (oflow_info) {
                *oflow_info = 1;
            }
            type = IS_DOUBLE;
        }
    } else if (*ptr == '.' && zend_is_digit(ptr[1])) {
        decimal_double = 1;
    } else {
        return 0;
    }
    if (decimal_double) {
        type = IS_DOUBLE;
        local_dval = zend_strtod(str, &ptr);
    }

    if (ptr != str + length) {
        if (!allow_errors) {
            return 0;
        }
        if (allow_errors == -1) {
            zend_error(E_NOTICE, "A non well formed numeric value encountered");
        }
    }

    if (type == IS_LONG) {
        if (digits == MAX_LENGTH_OF_LONG - 1) {
            /* ten digits: a long only up to 2147483647 (2147483648 when negative) */
            int cmp = strcmp(&ptr[-digits], long_min_digits);

            if (!(cmp < 0 || (cmp == 0 && *str == '-'))) {
                if (dval) {
                    *dval = zend_strtod(str, NULL);
                }
                if (oflow_info) {
                    *oflow_info = *str == '-' ? -1 : 1;
                }
                return IS_DOUBLE;
            }
        }
        if (lval) {
            *lval = strtol(str, NULL, base);
        }
        return IS_LONG;
    }
    if (dval) {
        *dval = local_dval;
    }
    return IS_DOUBLE;
}

ZEND_API zend_uchar is_numeric_string(const char *str, int length, long *lval, double *dval,
                                      int allow_errors)
{
    return is_numeric_string_ex(str, length, lval, dval, allow_errors, NULL);
}
