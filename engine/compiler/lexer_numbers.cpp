/*
** lexer_numbers.cpp: numeric literals.
**
** Integers are decimal, octal (leading 0), hexadecimal (0x) or binary (0b).
** As in the engine, an integer that does not fit a 32-bit long becomes a
** float: decimal and octal when the value overflows, hexadecimal from nine
** significant digits (or eight above 0x7FFFFFFF), binary from 32
** significant digits. An octal literal ends at its first digit 8 or 9.
** Floats are read in the C locale whatever the process's locale is.
*/
#include "lexer_internal.h"

#include <limits.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>

static locale_t c_locale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", (locale_t) 0);
    return locale;
}

/* The value of the digits in [s, e) that are below base, read as a float. */
static double digits_to_double(const char *s, const char *e, int base)
{
    double value = 0;
    for (; s < e; s++) {
        int d = lex_digit_value((unsigned char) *s);
        if (d >= base)
            break;
        value = value * base + d;
    }
    return value;
}

/* Reads [s, e) in base as a long; false when the value exceeds LONG_MAX. */
static bool digits_to_long(const char *s, const char *e, int base, long *out)
{
    unsigned long long value = 0;
    for (; s < e; s++) {
        int d = lex_digit_value((unsigned char) *s);
        if (d >= base)
            break;
        value = value * (unsigned) base + (unsigned) d;
        if (value > LONG_MAX)
            return false;
    }
    *out = (long) value;
    return true;
}

static int long_token(lex_token *tok, long value)
{
    tok->value_type = LEX_VALUE_LONG;
    tok->value.lval = value;
    return T_LNUMBER;
}

static int double_token(lex_token *tok, double value)
{
    tok->value_type = LEX_VALUE_DOUBLE;
    tok->value.dval = value;
    return T_DNUMBER;
}

/* 0x... and 0b...: the digits after leading zeros decide long or float. */
static int prefixed_integer(lexer *lx, lex_token *tok, int base, unsigned long_digits)
{
    const char *s = lx->cur + 2;
    const char *e = s;
    while (lex_digit_value((unsigned char) *e) < base)
        e++;
    lx->cur = e;
    while (s < e && *s == '0')
        s++;
    size_t len = (size_t) (e - s);
    long value;
    bool fits = len < long_digits || (base == 16 && len == long_digits && *s <= '7');
    if (fits && digits_to_long(s, e, base, &value))
        return long_token(tok, value);
    return double_token(tok, digits_to_double(s, e, base));
}

static bool is_hex_start(const char *p)
{
    return p[0] == '0' && (p[1] | 0x20) == 'x' && lex_is((unsigned char) p[2], CC_HEX);
}

static bool is_binary_start(const char *p)
{
    return p[0] == '0' && (p[1] | 0x20) == 'b' && (p[2] == '0' || p[2] == '1');
}

int lex_number(lexer *lx, lex_token *tok)
{
    const char *p = lx->cur;
    if (is_hex_start(p))
        return prefixed_integer(lx, tok, 16, 2 * sizeof(long));
    if (is_binary_start(p))
        return prefixed_integer(lx, tok, 2, 8 * sizeof(long));

    const char *q = p;
    while (lex_is((unsigned char) *q, CC_DIGIT))
        q++;
    const char *digits_end = q;
    bool is_float = false;
    if (*q == '.') {
        is_float = true;
        q++;
        while (lex_is((unsigned char) *q, CC_DIGIT))
            q++;
    }
    if ((*q | 0x20) == 'e') {
        const char *r = q + 1;
        if (*r == '+' || *r == '-')
            r++;
        if (lex_is((unsigned char) *r, CC_DIGIT)) {
            is_float = true;
            q = r;
            while (lex_is((unsigned char) *q, CC_DIGIT))
                q++;
        }
    }
    lx->cur = q;
    if (is_float)
        return double_token(tok, strtod_l(p, NULL, c_locale()));

    long value;
    int base = (p[0] == '0' && digits_end - p > 1) ? 8 : 10;
    if (digits_to_long(p, digits_end, base, &value))
        return long_token(tok, value);
    if (base == 8)
        return double_token(tok, digits_to_double(p, digits_end, 8));
    return double_token(tok, strtod_l(p, NULL, c_locale()));
}

/* In "$a[...]", a decimal key without leading zeros that fits a long is a
   number; every other numeric key stays the string it is. */
int lex_num_string(lexer *lx, lex_token *tok)
{
    static const char long_min_digits[] = "2147483648";
    const char *p = lx->cur;
    const char *e;
    bool decimal = false;
    if (is_hex_start(p)) {
        e = p + 2;
        while (lex_is((unsigned char) *e, CC_HEX))
            e++;
    } else if (is_binary_start(p)) {
        e = p + 2;
        while (*e == '0' || *e == '1')
            e++;
    } else {
        e = p;
        while (lex_is((unsigned char) *e, CC_DIGIT))
            e++;
        decimal = p[0] != '0' || e - p == 1;
    }
    lx->cur = e;
    size_t len = (size_t) (e - p);
    const size_t max_len = sizeof long_min_digits - 1;
    if (decimal && (len < max_len || (len == max_len && memcmp(p, long_min_digits, len) < 0))) {
        long value = 0;
        digits_to_long(p, e, 10, &value);
        tok->value_type = LEX_VALUE_LONG;
        tok->value.lval = value;
    } else {
        lex_set_string(tok, p, len);
    }
    return T_NUM_STRING;
}
