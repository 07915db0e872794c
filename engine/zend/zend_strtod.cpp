/*
** zend_strtod.cpp: decimal text to double and back.
**
** The C library does the correctly rounded work; this file fixes what the
** engine accepts and produces around it. Reading stops where the engine's
** number syntax ends (the C library would also take "inf", "nan" and
** "0x1p3"), and digits are produced in the C locale so that the
** formatting layer alone decides on the decimal point.
*/
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zend_strtod.h"

static locale_t zend_c_locale(void)
{
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", (locale_t) 0);
    return c_locale;
}

static inline int zend_strtod_is_digit(char c)
{
    return c >= '0' && c <= '9';
}

ZEND_API double zend_strtod(const char *s00, const char **se)
{
    const char *s = s00;
    const char *start;
    int digits = 0;

    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) {
        s++;
    }
    start = s;
    if (*s == '-' || *s == '+') {
        s++;
    }
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        /* only the "0" belongs to the number; the C library would read hex */
        if (se) {
            *se = s + 1;
        }
        return *start == '-' ? -0.0 : 0.0;
    }
    for (; zend_strtod_is_digit(*s); s++) {
        digits++;
    }
    if (*s == '.') {
        for (s++; zend_strtod_is_digit(*s); s++) {
            digits++;
        }
    }
    if (!digits) {
        if (se) {
            *se = s00;
        }
        return 0.0;
    }
    if (*s == 'e' || *s == 'E') {
        const char *e = s + 1;

        if (*e == '-' || *e == '+') {
            e++;
        }
        if (zend_strtod_is_digit(*e)) {
            for (s = e; zend_strtod_is_digit(*s); s++) {
            }
        }
    }
    if (se) {
        *se = s;
    }
    return strtod_l(start, NULL, zend_c_locale());
}

ZEND_API double zend_hex_strtod(const char *str, const char **endptr)
{
    const char *s = str;
    double value = 0;
    int any = 0;
    char c;

    if (*s == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s += 2;
    }
    while ((c = *s++)) {
        if (c >= '0' && c <= '9') {
            c -= '0';
        } else if (c >= 'A' && c <= 'F') {
            c -= 'A' - 10;
        } else if (c >= 'a' && c <= 'f') {
            c -= 'a' - 10;
        } else {
            break;
        }
        any = 1;
        value = value * 16 + c;
    }
    if (endptr) {
        *endptr = any ? s - 1 : str;
    }
    return value;
}

ZEND_API double zend_oct_strtod(const char *str, const char **endptr)
{
    const char *s = str;
    double value = 0;
    int any = 0;
    char c;

    if (*s == '\0') {
        if (endptr) {
            *endptr = str;
        }
        return 0.0;
    }
    s++; /* the leading '0' */
    while ((c = *s++)) {
        if (c < '0' || c > '7') {
            break;
        }
        value = value * 8 + c - '0';
        any = 1;
    }
    if (endptr) {
        *endptr = any ? s - 1 : str;
    }
    return value;
}

/* Keeps only the digits of printf's output in place and returns how many
** came before the first non-digit (the integer part). */
static int zend_dtoa_collect_digits(char *text, int *count)
{
    int int_digits = -1;
    int n = 0;

    for (const char *p = text; *p && *p != 'e'; p++) {
        if (zend_strtod_is_digit(*p)) {
            text[n++] = *p;
        } else if (int_digits < 0) {
            int_digits = n;
        }
    }
    *count = n;
    return int_digits < 0 ? n : int_digits;
}

static char *zend_dtoa_format(double value, int mode, int ndigits, int *decpt)
{
    size_t size = (size_t) (mode == 3 ? ndigits + 330 : ndigits + 40);
    char *text = (char *) malloc(size);
    int count;

    if (!text) {
        return NULL;
    }
    if (mode == 3) {
        int int_digits, lead = 0;

        snprintf(text, size, "%.*f", ndigits, value);
        int_digits = zend_dtoa_collect_digits(text, &count);
        while (lead < count && text[lead] == '0') {
            lead++;
        }
        if (lead == count) {
            /* rounds to nothing: no digits, the point after the last place */
            text[0] = '\0';
            *decpt = -ndigits;
            return text;
        }
        memmove(text, text + lead, (size_t) (count - lead));
        count -= lead;
        *decpt = int_digits - lead;
    } else {
        snprintf(text, size, "%.*e", ndigits - 1, value);
        *decpt = atoi(strchr(text, 'e') + 1) + 1;
        zend_dtoa_collect_digits(text, &count);
    }
    while (count > 1 && text[count - 1] == '0') {
        count--;
    }
    text[count] = '\0';
    return text;
}

ZEND_API char *zend_dtoa(double value, int mode, int ndigits, int *decpt, int *sign, char **rve)
{
    char *digits;

    *sign = signbit(value) ? 1 : 0;
    if (!isfinite(value)) {
        *decpt = 9999;
        digits = strdup(isinf(value) ? "Infinity" : "NaN");
    } else if (value == 0) {
        *decpt = 1;
        digits = strdup("0");
    } else {
        /* printf's digits, with a '.' whatever the thread's locale */
        locale_t previous = uselocale(zend_c_locale());

        if (mode == 3) {
            ndigits = ndigits < 0 ? 0 : ndigits;
        } else {
            mode = 2;
            ndigits = ndigits < 1 ? 1 : ndigits;
        }
        digits = zend_dtoa_format(fabs(value), mode, ndigits, decpt);
        uselocale(previous);
    }
    if (digits && rve) {
        *rve = digits + strlen(digits);
    }
    return digits;
}

ZEND_API void zend_freedtoa(char *s)
{
    free(s);
}
