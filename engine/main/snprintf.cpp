/*
** snprintf.cpp: the engine's printf converter and the snprintf family.
**
** One converter serves every formatting entry point; where its output
** goes (a fixed buffer that truncates, or request memory that grows) is
** the caller's php_format_buffer. Doubles are printed from zend_dtoa's
** digits in the engine's own style, so that a value prints the same on
** every platform and in every locale the engine runs under.
*/
#include <locale.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "zend.h"
#include "zend_strtod.h"
#include "main/snprintf.h"

// Integer arguments are widened to one of these two types before conversion, so one pair of digit
// writers serves the whole range of length modifiers.
typedef long long wide_int;
typedef unsigned long long u_wide_int;

/* Digits of a double that %f and %e print at most (as the engine's own
** conversion does): precision beyond this is cut. */
#define NDIG 320
// Precision of a floating-point conversion that gives none: %f of 1.5 prints 1.500000.
#define FLOAT_DIGITS 6
#define FORMAT_CONV_MAX_PRECISION 500

// Which argument type a directive reads. LM_STD means int or unsigned int for integers and double
// for floating point; the h and hh modifiers leave it in place.
typedef enum {
    LM_STD,
    LM_LONG,
    LM_LONG_LONG,
    LM_SIZE_T,
    LM_INTMAX_T,
    LM_PTRDIFF_T,
    LM_LONG_DOUBLE
} length_modifier_e;

// Asks the C library at each call, so a later setlocale takes effect. %f, %g and %G use this
// character; %F, %e, %E and %H print a plain '.'.
static char php_locale_decimal_point(void)
{
    return *localeconv()->decimal_point;
}

// Formats value with at most `precision` significant digits, choosing between plain and
// exponential form by the size of the number. The text goes into buf, which the caller must make
// large enough, and buf is returned. The caller also picks the point and the exponent letter.
PHPAPI char *php_gcvt(double value, int precision, char dec_point, char dec_point_exp, char *buf)
{
    char *digits, *dst, *src;
    int i, decpt, sign;

    // Mode 2 asks for up to `precision` significant digits without trailing zeros. decpt says
    // where the point falls: 123.4 gives "1234" with decpt 3, and 0.05 gives "5" with decpt -1.
    // The digit string must go back through zend_freedtoa on both ways out.
    digits = zend_dtoa(value, 2, precision, &decpt, &sign, NULL);
    // zend_dtoa reports infinity and NaN with decpt 9999 and a word in place of digits; "Infinity"
    // is told from "NaN" by its first letter.
    if (decpt == 9999) {
        strcpy(buf, *digits == 'I' ? (sign ? "-INF" : "INF") : "NAN");
        zend_freedtoa(digits);
        return buf;
    }

    dst = buf;
    if (sign) {
        *dst++ = '-';
    }
    // With precision 6, 123456 has decpt 6 and stays plain, while 1234567 has decpt 7 and becomes
    // 1.23457e+6. At the small end, 0.0001 has decpt -3 and stays plain, while 0.00001 has decpt
    // -4 and becomes 1.0e-5.
    if ((decpt >= 0 && decpt > precision) || decpt < -3) {
        /* exponential form: d.ddd, the exponent letter, its sign, its digits */
        int exponent = decpt - 1;
        int negative = exponent < 0;

        if (negative) {
            exponent = -exponent;
        }
        src = digits;
        *dst++ = *src++;
        *dst++ = dec_point;
        // A lone digit still gets a fraction, so 1e25 prints as 1.0e+25.
        if (*src == '\0') {
            *dst++ = '0';
        } else {
            while (*src != '\0') {
                *dst++ = *src++;
            }
        }
        *dst++ = dec_point_exp;
        *dst++ = negative ? '-' : '+';
        if (exponent < 10) {
            *dst++ = (char) ('0' + exponent);
            *dst = '\0';
        } else {
            // The exponent's digits come out last first, so their number is counted before they
            // are stored. For 25, places becomes 1, the terminator goes to dst[2], then '5' to
            // dst[1] and '2' to dst[0].
            int places = 0;

            for (int rest = exponent; (rest /= 10) != 0; places++) {
            }
            dst[places + 1] = '\0';
            for (; exponent != 0; exponent /= 10) {
                dst[places--] = (char) ('0' + exponent % 10);
            }
        }
    } else if (decpt < 0) {
        /* 0.000ddd */
        *dst++ = '0';
        *dst++ = dec_point;
        // Writes -decpt zeros after the point: 0.0001 has decpt -3, so three zeros precede its
        // digit 1.
        do {
            *dst++ = '0';
        } while (++decpt < 0);
        for (src = digits; *src != '\0';) {
            *dst++ = *src++;
        }
        *dst = '\0';
    } else {
        /* ddd.ddd, with zeros up to the point when the digits end before it */
        for (i = 0, src = digits; i < decpt; i++) {
            *dst++ = *src != '\0' ? *src++ : '0';
        }
        // Digits left over form the fraction; a whole number ends without a point. When decpt is
        // 0, as for 0.5, the loop above wrote nothing, so the 0 before the point is added here.
        if (*src != '\0') {
            if (src == digits) {
                *dst++ = '0';
            }
            *dst++ = dec_point;
            for (i = decpt; digits[i] != '\0'; i++) {
                *dst++ = digits[i];
            }
        }
        *dst = '\0';
    }
    zend_freedtoa(digits);
    return buf;
}

/* The digit of `digits` at place `i` (0 is the first), '0' outside them. */
static inline char php_digit_at(const char *digits, int count, int i)
{
    return i >= 0 && i < count ? digits[i] : '0';
}

// Converts a finite number for %F (fixed) or for %e and %E (exponential), with exactly `precision`
// digits after the point. The sign is reported through is_negative and is not written to buf.
// add_dp keeps the point even when no digits follow it.
PHPAPI char *php_conv_fp(char format, double num, boolean_e *is_negative, int precision,
                         char dec_point, int add_dp, int *len, char *buf)
{
    char *s = buf;
    char *digits;
    int decimal_point, sign, count;

    // Cuts the precision to at most 318, so a directive such as %.400f, which the parser lets
    // through, prints 318 decimals.
    if (precision >= NDIG - 1) {
        precision = NDIG - 2;
    }
    *is_negative = num < 0 ? YES : NO;
    // The digits are made from the magnitude, so the sign zend_dtoa returns is not needed; the
    // caller places it from is_negative.
    num = fabs(num);

    if (format == 'F') {
        // Mode 3 counts digits after the point, not significant ones. Trailing zeros are missing
        // from the result, and a value that rounds to zero can give an empty string; php_digit_at
        // supplies '0' in those places.
        digits = zend_dtoa(num, 3, precision, &decimal_point, &sign, NULL);
        count = (int) strlen(digits);
        if (decimal_point <= 0) {
            *s++ = '0';
        } else {
            for (int i = 0; i < decimal_point; i++) {
                *s++ = php_digit_at(digits, count, i);
            }
        }
        if (precision > 0 || add_dp) {
            *s++ = dec_point;
        }
        // Index decimal_point + i may lie before or after the stored digits. 0.05 with precision 3
        // gives "5" and decimal_point -1, so places -1, 0 and 1 yield 0, 5 and 0, printing 0.050.
        for (int i = 0; i < precision; i++) {
            *s++ = php_digit_at(digits, count, decimal_point + i);
        }
    } else {
        int exponent;

        // One digit stands before the point, hence precision + 1 significant digits. 12345.678
        // with precision 2 gives "123" and decimal_point 5, printed as 1.23e+4.
        digits = zend_dtoa(num, 2, precision + 1, &decimal_point, &sign, NULL);
        count = (int) strlen(digits);
        *s++ = digits[0];
        if (precision > 0 || add_dp) {
            *s++ = dec_point;
        }
        for (int i = 1; i <= precision; i++) {
            *s++ = php_digit_at(digits, count, i);
        }
        /* the exponent, with its sign and without leading zeros */
        *s++ = format;
        // The point moves to just after the first digit, which lowers the exponent by one from
        // decimal_point. Zero is given exponent 0.
        exponent = num == 0 ? 0 : decimal_point - 1;
        *s++ = exponent < 0 ? '-' : '+';
        {
            // A double's decimal exponent has at most three digits, so eight bytes are enough.
            // They are collected lowest first and copied out in reverse.
            char exp_buf[8];
            int n = 0;
            unsigned magnitude = (unsigned) (exponent < 0 ? -exponent : exponent);

            do {
                exp_buf[n++] = (char) ('0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude);
            while (n) {
                *s++ = exp_buf[--n];
            }
        }
    }
    zend_freedtoa(digits);
    *s = '\0';
    *len = (int) (s - buf);
    return buf;
}

/* Integer to decimal, written backwards ending at buf_end. */
static char *php_conv_10(wide_int num, int is_unsigned, boolean_e *is_negative, char *buf_end,
                         int *len)
{
    char *p = buf_end;
    u_wide_int magnitude;

    if (is_unsigned) {
        magnitude = (u_wide_int) num;
        *is_negative = NO;
    } else {
        *is_negative = num < 0 ? YES : NO;
        // Negating the smallest wide_int directly would overflow. Adding 1 first keeps the
        // negation in range, and the missing 1 is put back in unsigned arithmetic:
        // -9223372036854775808 becomes 9223372036854775807, then 9223372036854775808.
        magnitude = *is_negative ? (u_wide_int) (-(num + 1)) + 1 : (u_wide_int) num;
    }
    // Testing after the first digit makes zero print as "0". No terminator is written; the text is
    // bounded by the returned start and *len.
    do {
        *--p = (char) ('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    *len = (int) (buf_end - p);
    return p;
}

/* Integer to a power-of-two base (nbits 3: octal, 4: hex), backwards. */
static char *php_conv_p2(u_wide_int num, int nbits, char format, char *buf_end, int *len)
{
    static const char low_digits[] = "0123456789abcdef";
    static const char upper_digits[] = "0123456789ABCDEF";
    const char *digits = format == 'X' ? upper_digits : low_digits;
    // The mask picks out one digit: 7 for octal, 15 for hex. 255 in hex yields 15 twice, hence
    // "ff".
    int mask = (1 << nbits) - 1;
    char *p = buf_end;

    do {
        *--p = digits[num & mask];
        num >>= nbits;
    } while (num);
    *len = (int) (buf_end - p);
    return p;
}

// Appends n bytes to the output, and the other output helpers go through it. out->len advances
// even for bytes that do not fit, so it ends as the length the full text needs. With size 4 and no
// grow function, "hello" stores "hel" and leaves len at 5.
static void php_format_put(php_format_buffer *out, const char *s, size_t n)
{
    // The comparison is >= because one byte beyond the text is kept for the terminator. grow is
    // told the text length alone.
    if (out->grow && out->len + n >= out->size) {
        out->grow(out, out->len + n);
    }
    for (size_t i = 0; i < n; i++, out->len++) {
        // Checked for each byte, also after grow was called. With size 0 nothing is stored, so buf
        // is not touched.
        if (out->len + 1 < out->size) {
            out->buf[out->len] = s[i];
        }
    }
}

// A zero or negative n writes nothing, so callers may pass a plain width difference.
static void php_format_pad(php_format_buffer *out, char c, int n)
{
    for (; n > 0; n--) {
        php_format_put(out, &c, 1);
    }
}

// Takes the next argument as a signed integer. The type named in va_arg must match what the caller
// passed after promotion, or this and later arguments are misread. The list comes by pointer so
// that the caller sees it advance.
static wide_int php_signed_arg(length_modifier_e modifier, va_list *ap)
{
    switch (modifier) {
        case LM_LONG:
            return va_arg(*ap, long);
        case LM_LONG_LONG:
        case LM_LONG_DOUBLE:
            return va_arg(*ap, long long);
        case LM_SIZE_T:
            return va_arg(*ap, ssize_t);
        case LM_INTMAX_T:
            return va_arg(*ap, intmax_t);
        case LM_PTRDIFF_T:
            return va_arg(*ap, ptrdiff_t);
        default:
            return va_arg(*ap, int);
    }
}

// Unsigned counterpart of php_signed_arg. Reading at the argument's own width before widening
// keeps the upper bits clear: where int has 32 bits, %x of -1 prints ffffffff and not sixteen f's.
static u_wide_int php_unsigned_arg(length_modifier_e modifier, va_list *ap)
{
    switch (modifier) {
        case LM_LONG:
            return va_arg(*ap, unsigned long);
        case LM_LONG_LONG:
        case LM_LONG_DOUBLE:
            return va_arg(*ap, unsigned long long);
        case LM_SIZE_T:
            return va_arg(*ap, size_t);
        case LM_INTMAX_T:
            return va_arg(*ap, uintmax_t);
        case LM_PTRDIFF_T:
            return (u_wide_int) va_arg(*ap, ptrdiff_t);
        default:
            return va_arg(*ap, unsigned int);
    }
}

// Leaves *fmt on the first character that is not a digit; without any digit it returns 0 and does
// not move.
static int php_read_decimal(const char **fmt)
{
    int n = 0;

    while (**fmt >= '0' && **fmt <= '9') {
        n = n * 10 + (*(*fmt)++ - '0');
    }
    return n;
}

/* What stands between a '%' and its conversion character. */
typedef struct {
    int min_width, precision;
    // adjust_width and adjust_precision record that a width or precision was given, because the
    // number alone cannot tell: %.0f and %f both leave precision at 0, but the second must use
    // FLOAT_DIGITS.
    int adjust_left, adjust_width, adjust_precision;
    int alternate_form, print_sign, print_blank;
    // Filler for the width. The converter applies it to numbers and pads other conversions with
    // spaces.
    char pad_char;
    length_modifier_e modifier;
} php_format_directive;

/* Reads flags, width, precision and length modifier; returns the
** conversion character's position. */
static const char *php_parse_directive(const char *fmt, php_format_directive *directive,
                                       va_list *ap)
{
    memset(directive, 0, sizeof(*directive));
    directive->pad_char = ' ';
    directive->modifier = LM_STD;

    // Flags may come in any order and be repeated. A '0' here is taken as a flag, so in %05d the
    // width read afterwards is 5.
    for (;; fmt++) {
        if (*fmt == '-') {
            directive->adjust_left = 1;
        } else if (*fmt == '+') {
            directive->print_sign = 1;
        } else if (*fmt == '#') {
            directive->alternate_form = 1;
        } else if (*fmt == ' ') {
            directive->print_blank = 1;
        } else if (*fmt == '0') {
            directive->pad_char = '0';
        } else {
            break;
        }
    }
    if (*fmt >= '0' && *fmt <= '9') {
        directive->min_width = php_read_decimal(&fmt);
        directive->adjust_width = 1;
    } else if (*fmt == '*') {
        // A '*' width comes from the argument list ahead of the value to be printed, so it must be
        // read here, in format order. A negative one means left-adjust: -8 acts like the '-' flag
        // with width 8.
        directive->min_width = va_arg(*ap, int);
        fmt++;
        directive->adjust_width = 1;
        if (directive->min_width < 0) {
            directive->adjust_left = 1;
            directive->min_width = -directive->min_width;
        }
    }
    // A point with no number after it keeps the precision at 0 from the memset, so %.f prints no
    // decimals and %.s prints no characters.
    if (*fmt == '.') {
        directive->adjust_precision = 1;
        fmt++;
        if (*fmt >= '0' && *fmt <= '9') {
            directive->precision = php_read_decimal(&fmt);
        } else if (*fmt == '*') {
            directive->precision = va_arg(*ap, int);
            fmt++;
            if (directive->precision < 0) {
                directive->precision = 0;
            }
        }
        if (directive->precision > FORMAT_CONV_MAX_PRECISION) {
            directive->precision = FORMAT_CONV_MAX_PRECISION;
        }
    }

    switch (*fmt) {
        case 'L':
            fmt++;
            directive->modifier = LM_LONG_DOUBLE;
            break;
        case 'I':
            fmt++;
            if (fmt[0] == '6' && fmt[1] == '4') {
                fmt += 2;
                directive->modifier = LM_LONG_LONG;
            } else {
                if (fmt[0] == '3' && fmt[1] == '2') {
                    fmt += 2;
                }
                directive->modifier = LM_LONG;
            }
            break;
        case 'l':
            fmt++;
            if (*fmt == 'l') {
                fmt++;
                directive->modifier = LM_LONG_LONG;
            } else {
                directive->modifier = LM_LONG;
            }
            break;
        case 'z':
            fmt++;
            directive->modifier = LM_SIZE_T;
            break;
        case 'j':
            fmt++;
            directive->modifier = LM_INTMAX_T;
            break;
        case 't':
            fmt++;
            directive->modifier = LM_PTRDIFF_T;
            break;
        case 'h':
            /* short arguments arrive promoted to int */
            fmt++;
            if (*fmt == 'h') {
                fmt++;
            }
            break;
        default:
            break;
    }
    return fmt;
}

/* The sign a number shows in front of its digits. */
static char php_sign_char(boolean_e is_negative, const php_format_directive *directive)
{
    if (is_negative) {
        return '-';
    }
    // '+' wins over a blank when both flags are given. A '\0' result tells php_format_emit that
    // there is nothing to put in front.
    return directive->print_sign ? '+' : (directive->print_blank ? ' ' : '\0');
}

/* Left-pads the digits at *p with zeros up to the directive's precision. */
static void php_fix_precision(const php_format_directive *directive, char **p, int *len)
{
    // Counts digits only, since the sign is added later: -42 with precision 5 becomes 00042 here
    // and prints as -00042. The space before *p must be free for the zeros.
    if (directive->adjust_precision) {
        for (; *len < directive->precision; ++*len) {
            *--*p = '0';
        }
    }
}

/* Digits of an integer conversion, ending at buf_end; sets *prefix_char. */
static char *php_format_integer(char conversion, const php_format_directive *directive, va_list *ap,
                                char *buf_end, int *len, char *prefix_char)
{
    boolean_e is_negative = NO;
    char *p;

    *prefix_char = '\0';
    if (conversion == 'd' || conversion == 'i' || conversion == 'u') {
        int is_unsigned = conversion == 'u';
        // Unsigned values pass through wide_int and are cast back in php_conv_10, which keeps
        // their bits, so values above the signed maximum still print correctly.
        wide_int num = is_unsigned ? (wide_int) php_unsigned_arg(directive->modifier, ap)
                                   : php_signed_arg(directive->modifier, ap);

        p = php_conv_10(num, is_unsigned, &is_negative, buf_end, len);
        php_fix_precision(directive, &p, len);
        // %u shows no sign, even with the '+' or blank flag.
        if (!is_unsigned) {
            *prefix_char = php_sign_char(is_negative, directive);
        }
        return p;
    }

    u_wide_int num = php_unsigned_arg(directive->modifier, ap);

    p = php_conv_p2(num, conversion == 'o' ? 3 : 4, conversion, buf_end, len);
    php_fix_precision(directive, &p, len);
    // The octal mark is a leading zero, added only when there is none yet. With '#', 8 becomes
    // 010, but zero stays 0 and %#.4o of 8 stays 0010. In hex the mark goes before the precision's
    // zeros: %#.4x of 255 gives 0x00ff.
    if (directive->alternate_form && conversion == 'o' && *p != '0') {
        *--p = '0';
        ++*len;
    } else if (directive->alternate_form && conversion != 'o' && num != 0) {
        *--p = conversion;
        *--p = '0';
        *len += 2;
    }
    return p;
}

/* Text of a floating-point conversion, written from buf + 1 (buf[0] is
** kept for the sign); sets *prefix_char. */
static const char *php_format_double(char conversion, const php_format_directive *directive,
                                     double fp_num, char *buf, int *len, char *prefix_char)
{
    boolean_e is_negative = NO;
    int precision = directive->precision;
    char *s;

    *prefix_char = '\0';
    // NaN and the infinities return string literals with *prefix_char left at '\0'. This matters
    // because php_format_emit writes a prefix into the byte before the text, which a literal does
    // not have. "-INF" therefore carries its own minus.
    if (isnan(fp_num)) {
        *len = 3;
        return "NAN";
    }
    if (isinf(fp_num)) {
        *len = fp_num > 0 ? 3 : 4;
        return fp_num > 0 ? "INF" : "-INF";
    }
    if (conversion == 'g' || conversion == 'G' || conversion == 'H') {
        if (!directive->adjust_precision) {
            // %g counts significant digits, and at least one is needed: with precision 0, php_gcvt
            // would see decpt 1 > 0 for the value 5 and pick the exponential form; with 1 it
            // prints 5.
            precision = FLOAT_DIGITS;
        } else if (precision == 0) {
            precision = 1;
        }
        s = php_gcvt(fp_num, precision, conversion == 'H' ? '.' : php_locale_decimal_point(),
                     conversion == 'g' ? 'e' : 'E', &buf[1]);
        // The minus is taken off the text and handed back through *prefix_char, so zero padding
        // can go between sign and digits. The byte it occupied stays free for php_format_emit to
        // write the sign again.
        if (*s == '-') {
            is_negative = YES;
            s++;
        }
        *len = (int) strlen(s);
        if (directive->alternate_form && !strchr(s, '.')) {
            s[(*len)++] = '.';
        }
    } else {
        // php_conv_fp knows the fixed form only as 'F' and would take 'f' for an exponent letter.
        // The two differ here just in their decimal point.
        s = php_conv_fp(conversion == 'f' ? 'F' : conversion, fp_num, &is_negative,
                        directive->adjust_precision ? precision : FLOAT_DIGITS,
                        conversion == 'f' ? php_locale_decimal_point() : '.',
                        directive->alternate_form, len, &buf[1]);
    }
    *prefix_char = php_sign_char(is_negative, directive);
    return s;
}

/* Writes s[0..s_len-1] padded to the directive's width. With a prefix (a
** number's sign) s starts one byte later inside a buffer that has room. */
static void php_format_emit(php_format_buffer *out, const php_format_directive *directive,
                            const char *s, int s_len, char pad_char, char prefix_char)
{
    int min_width = directive->min_width;

    // The sign is stored in the byte before s, so s must point into a writable buffer whenever
    // prefix_char is set. From here on it counts as part of the text and of the width.
    if (prefix_char) {
        char *with_prefix = (char *) s - 1;

        *with_prefix = prefix_char;
        s = with_prefix;
        s_len++;
    }
    if (directive->adjust_width && !directive->adjust_left && min_width > s_len) {
        // -42 with width 6 and zero padding arrives as "-42", length 3. The sign goes out first,
        // leaving length 2 and width 5, so three zeros follow and the result is -00042.
        if (pad_char == '0' && prefix_char) {
            /* zeros go between the sign and the digits */
            php_format_put(out, s++, 1);
            s_len--;
            min_width--;
        }
        php_format_pad(out, pad_char, min_width - s_len);
    }
    php_format_put(out, s, (size_t) s_len);
    if (directive->adjust_width && directive->adjust_left && min_width > s_len) {
        php_format_pad(out, pad_char, min_width - s_len);
    }
}

// Walks the format, copying plain characters and turning each directive into a piece of text that
// php_format_emit pads and appends. Returns the full length of the output, including what did not
// fit. It writes no terminator, which is left to the caller.
PHPAPI size_t php_format_converter(php_format_buffer *out, const char *format, va_list ap_in)
{
    char num_buf[NUM_BUF_SIZE];
    char char_buf[2];
    va_list ap;

    // A local copy leaves the caller's list where it was. It also makes &ap a true va_list
    // pointer: on platforms where va_list is an array type, a parameter of that type has decayed
    // to a pointer.
    va_copy(ap, ap_in);
    for (const char *fmt = format; *fmt; fmt++) {
        php_format_directive directive;
        const char *s;
        int s_len;
        char prefix_char = '\0';
        char pad_char;

        if (*fmt != '%') {
            php_format_put(out, fmt, 1);
            continue;
        }
        // Leaves fmt on the conversion character, and the loop's own step then moves past it.
        fmt = php_parse_directive(fmt + 1, &directive, &ap);
        /* only numbers are padded with zeros */
        pad_char = ' ';

        switch (*fmt) {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X':
                // Integers are written backwards from the end of num_buf, so the digits need not
                // be counted first; s points at wherever the text begins.
                s = php_format_integer(*fmt, &directive, &ap, &num_buf[NUM_BUF_SIZE], &s_len,
                                       &prefix_char);
                pad_char = directive.pad_char;
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'H': {
                // A long double must be fetched as such to keep the argument list in step; it is
                // then narrowed, so only double precision is printed.
                double fp_num = directive.modifier == LM_LONG_DOUBLE
                                    ? (double) va_arg(ap, long double)
                                    : va_arg(ap, double);

                s = php_format_double(*fmt, &directive, fp_num, num_buf, &s_len, &prefix_char);
                pad_char = directive.pad_char;
                break;
            }
            case 's':
                s = va_arg(ap, const char *);
                // A null string prints as "(null)" in full, because the break comes before the
                // precision is applied.
                if (!s) {
                    s = "(null)";
                    s_len = 6;
                    break;
                }
                // The length is measured before the precision cuts it, so the string must be
                // terminated even when a precision is given.
                s_len = (int) strlen(s);
                if (directive.adjust_precision && directive.precision < s_len) {
                    s_len = directive.precision;
                }
                break;
            case 'c':
                char_buf[0] = (char) va_arg(ap, int);
                s = char_buf;
                s_len = 1;
                break;
            case '%':
                s = "%";
                s_len = 1;
                break;
            // Stores the number of bytes produced so far, counting those that did not fit, and
            // prints nothing.
            case 'n':
                *va_arg(ap, int *) = (int) out->len;
                continue;
            case 'p': {
                u_wide_int ptr = (u_wide_int) (uintptr_t) va_arg(ap, void *);
                char *p = php_conv_p2(ptr, 4, 'x', &num_buf[NUM_BUF_SIZE], &s_len);

                // A null pointer prints as a bare 0; others get the 0x mark.
                if (ptr) {
                    *--p = 'x';
                    *--p = '0';
                    s_len += 2;
                }
                s = p;
                break;
            }
            // Stepping back lets the loop's fmt++ land on the terminator again, which ends the
            // loop instead of reading beyond it.
            case '\0':
                /* a '%' that ends the format prints nothing */
                fmt--;
                continue;
            // Flags, precision and length modifier are dropped, but a width still applies: %5y
            // prints three spaces and then %y.
            default:
                /* an unknown conversion prints itself */
                char_buf[0] = '%';
                char_buf[1] = *fmt;
                s = char_buf;
                s_len = 2;
                break;
        }
        php_format_emit(out, &directive, s, s_len, pad_char, prefix_char);
    }
    va_end(ap);
    return out->len;
}

// Formats into a fixed buffer. With no grow function the output is truncated, while the returned
// length is that of the whole text.
static int php_format_into(char *buf, size_t len, const char *format, va_list ap)
{
    php_format_buffer out = { buf, len, 0, NULL };

    php_format_converter(&out, format, ap);
    // The terminator goes after the text or, when that was cut, into the last byte: ten characters
    // into a buffer of 8 put it at buf[7]. A length of 0 allows no write at all.
    if (len) {
        buf[out.len < len ? out.len : len - 1] = '\0';
    }
    return (int) out.len;
}

// A result of len or more tells the caller that the text was cut.
PHPAPI int ap_php_vsnprintf(char *buf, size_t len, const char *format, va_list ap)
{
    return php_format_into(buf, len, format, ap);
}

PHPAPI int ap_php_snprintf(char *buf, size_t len, const char *format, ...)
{
    va_list ap;
    int cc;

    va_start(ap, format);
    cc = php_format_into(buf, len, format, ap);
    va_end(ap);
    return cc;
}

// Differs from ap_php_vsnprintf in its result, which is the number of characters stored, so it can
// be used as an offset for appending.
PHPAPI int ap_php_vslprintf(char *buf, size_t len, const char *format, va_list ap)
{
    int cc = php_format_into(buf, len, format, ap);

    // A text of exactly len characters is cut too, since the terminator takes one byte. "hello"
    // with len 4 returns 3, and len 0 returns 0.
    return (size_t) cc >= len ? (len ? (int) len - 1 : 0) : cc;
}

PHPAPI int ap_php_slprintf(char *buf, size_t len, const char *format, ...)
{
    va_list ap;
    int cc;

    va_start(ap, format);
    cc = ap_php_vslprintf(buf, len, format, ap);
    va_end(ap);
    return cc;
}
