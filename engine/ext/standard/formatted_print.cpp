/*
** formatted_print.cpp: sprintf, vsprintf, printf and vprintf.
**
** A conversion is %[argnum$][flags][width][.precision]specifier. Flags are
** '-' (align left), '+' (always a sign), ' ' or '0' (the padding
** character) and '\'c' (pad with c). The specifiers are b c d e E f F g G
** o s u x X and %%. Numbers are formatted by the engine's own converters
** so that output is the same on every host.
*/
#include <ctype.h>
#include <limits.h>
#include <math.h>
#include "ext/standard/php_string.h"
#include "ext/standard/php_var_args.h"

#define ALIGN_LEFT 0
#define ALIGN_RIGHT 1
#define ADJ_WIDTH 1
#define ADJ_PRECISION 2
#define FLOAT_PRECISION 6
#define MAX_FLOAT_PRECISION 53

/* Appends add[0..len) padded to min_width; with expprec (strings with a
** precision) at most `precision` bytes of it. A sign goes before zero
** padding. */
static void php_sprintf_appendstring(smart_str *out, const char *add, int min_width,
                                     int precision, char padding, int alignment, int len,
                                     int neg, int expprec, int always_sign)
{
    int copy_len = expprec ? (precision < len ? precision : len) : len;
    int npad = min_width < copy_len ? 0 : min_width - copy_len;

    if (alignment == ALIGN_RIGHT) {
        if ((neg || always_sign) && padding == '0') {
            smart_str_appendc(out, *add++);
            len--;
            copy_len--;
        }
        smart_str_appendc_n(out, padding, npad);
    }
    smart_str_appendl(out, add, copy_len);
    if (alignment == ALIGN_LEFT) {
        smart_str_appendc_n(out, padding, npad);
    }
}

static void php_sprintf_appendint(smart_str *out, long number, int width, char padding,
                                  int alignment, int always_sign)
{
    char buf[24];
    int len;

    if (number < 0) {
        len = snprintf(buf, sizeof(buf), "%ld", number);
    } else if (always_sign) {
        len = snprintf(buf, sizeof(buf), "+%ld", number);
    } else {
        len = snprintf(buf, sizeof(buf), "%ld", number);
    }
    php_sprintf_appendstring(out, buf, width, 0, padding, alignment, len, number < 0, 0,
                             always_sign);
}

static void php_sprintf_appenduint(smart_str *out, unsigned long number, int width,
                                   char padding, int alignment)
{
    char buf[24];
    int len = snprintf(buf, sizeof(buf), "%lu", number);

    php_sprintf_appendstring(out, buf, width, 0, padding, alignment, len, 0, 0, 0);
}

static void php_sprintf_appenddouble(smart_str *out, double number, int width, char padding,
                                     int alignment, int precision, int adjust, char fmt,
                                     int always_sign)
{
    char num_buf[NUM_BUF_SIZE];
    int is_negative = 0;
    int len;

    if ((adjust & ADJ_PRECISION) == 0) {
        precision = FLOAT_PRECISION;
    } else if (precision > MAX_FLOAT_PRECISION) {
        precision = MAX_FLOAT_PRECISION;
    }
    if (isnan(number)) {
        php_sprintf_appendstring(out, "NaN", 3, 0, padding, alignment, 3, number < 0, 0,
                                 always_sign);
        return;
    }
    if (isinf(number)) {
        is_negative = number < 0;
        php_sprintf_appendstring(out, is_negative ? "-Inf" : "Inf", 3, 0, padding, alignment,
                                 is_negative ? 4 : 3, is_negative, 0, always_sign);
        return;
    }
    switch (fmt) {
    case 'e':
    case 'E':
    case 'f':
    case 'F': {
        boolean_e neg;
        char *s = php_conv_fp(fmt == 'f' ? 'F' : fmt, number, &neg, precision, '.', 0, &len,
                              num_buf + 1);
        is_negative = neg == YES;
        if (is_negative) {
            *--s = '-';
            len++;
        } else if (always_sign) {
            *--s = '+';
            len++;
        }
        php_sprintf_appendstring(out, s, width, 0, padding, alignment, len, is_negative, 0,
                                 always_sign);
        return;
    }
    default: { /* g, G */
        if (precision == 0) {
            precision = 1;
        }
        char *s = php_gcvt(number, precision, '.', fmt == 'G' ? 'E' : 'e', num_buf + 1);
        if (*s == '-') {
            is_negative = 1;
        } else if (always_sign) {
            *--s = '+';
        }
        len = (int) strlen(s);
        php_sprintf_appendstring(out, s, width, 0, padding, alignment, len, is_negative, 0,
                                 always_sign);
        return;
    }
    }
}

/* the number in base 2^n (b, o, x, X): its bits as unsigned */
static void php_sprintf_append2n(smart_str *out, long number, int width, char padding,
                                 int alignment, int n, const char *chartable)
{
    char buf[40];
    unsigned long num = (unsigned long) number;
    int i = sizeof(buf) - 1;
    unsigned long andbits = (1UL << n) - 1;

    buf[i] = '\0';
    do {
        buf[--i] = chartable[num & andbits];
        num >>= n;
    } while (num > 0);
    php_sprintf_appendstring(out, buf + i, width, 0, padding, alignment, (int) sizeof(buf) - 1 - i,
                             0, 0, 0);
}

/* a run of digits as a number; -1 when it does not fit an int */
static int php_sprintf_getnumber(const char *buffer, int *pos)
{
    long num = 0;

    while (buffer[*pos] >= '0' && buffer[*pos] <= '9') {
        num = num * 10 + (buffer[*pos] - '0');
        (*pos)++;
        if (num > INT_MAX) {
            return -1;
        }
    }
    return (int) num;
}

/* The formatted string of args[0] (the format) with args[1..argc), as a
** smart_str; false (0) after a warning. */
static int php_formatted_print(zval ***args, int argc, smart_str *out, void ***tsrm_ls)
{
    zval format_copy;
    int use_copy;

    zend_make_printable_zval(*args[0], &format_copy, &use_copy);
    zval *zformat = use_copy ? &format_copy : *args[0];
    const char *format = Z_STRVAL_P(zformat);
    int format_len = Z_STRLEN_P(zformat);
    int currarg = 1;
    int inpos = 0;
    int ok = 1;

    while (inpos < format_len && ok) {
        if (format[inpos] != '%') {
            smart_str_appendc(out, format[inpos++]);
            continue;
        }
        if (format[inpos + 1] == '%') {
            smart_str_appendc(out, '%');
            inpos += 2;
            continue;
        }
        /* a conversion */
        int alignment = ALIGN_RIGHT, adjusting = 0, always_sign = 0;
        int width = 0, precision = 0, argnum;
        char padding = ' ';

        inpos++;
        if (isascii((unsigned char) format[inpos]) && !isalpha((unsigned char) format[inpos])) {
            int temppos = inpos;
            while (isdigit((unsigned char) format[temppos])) {
                temppos++;
            }
            if (format[temppos] == '$') {
                argnum = php_sprintf_getnumber(format, &inpos);
                if (argnum <= 0) {
                    php_error_docref(NULL, tsrm_ls, E_WARNING,
                                     "Argument number must be greater than zero");
                    ok = 0;
                    break;
                }
                inpos++; /* the '$' */
            } else {
                argnum = currarg++;
            }
            for (;; inpos++) {
                char c = format[inpos];
                if (c == ' ' || c == '0') {
                    padding = c;
                } else if (c == '-') {
                    alignment = ALIGN_LEFT;
                } else if (c == '+') {
                    always_sign = 1;
                } else if (c == '\'' && inpos + 1 < format_len) {
                    padding = format[++inpos];
                } else {
                    break;
                }
            }
            if (isdigit((unsigned char) format[inpos])) {
                if ((width = php_sprintf_getnumber(format, &inpos)) < 0) {
                    php_error_docref(NULL, tsrm_ls, E_WARNING,
                                     "Width must be greater than zero and less than %d", INT_MAX);
                    ok = 0;
                    break;
                }
                adjusting |= ADJ_WIDTH;
            }
            if (format[inpos] == '.') {
                inpos++;
                if (isdigit((unsigned char) format[inpos])) {
                    if ((precision = php_sprintf_getnumber(format, &inpos)) < 0) {
                        php_error_docref(NULL, tsrm_ls, E_WARNING,
                                         "Precision must be greater than zero and less than %d",
                                         INT_MAX);
                        ok = 0;
                        break;
                    }
                }
                adjusting |= ADJ_PRECISION;
            }
        } else {
            argnum = currarg++;
        }
        if (format[inpos] == 'l') {
            inpos++;
        }
        if (argnum >= argc) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Too few arguments");
            ok = 0;
            break;
        }

        zval tmp = **args[argnum];
        zval_copy_ctor(&tmp);
        switch (format[inpos]) {
        case 's': {
            zval str;
            int copied;
            zend_make_printable_zval(&tmp, &str, &copied);
            zval *s = copied ? &str : &tmp;
            php_sprintf_appendstring(out, Z_STRVAL_P(s), width, precision, padding, alignment,
                                     Z_STRLEN_P(s), 0, adjusting & ADJ_PRECISION, 0);
            if (copied) {
                zval_dtor(&str);
            }
            break;
        }
        case 'd':
            convert_to_long(&tmp);
            php_sprintf_appendint(out, Z_LVAL(tmp), width, padding, alignment, always_sign);
            break;
        case 'u':
            convert_to_long(&tmp);
            php_sprintf_appenduint(out, (unsigned long) Z_LVAL(tmp), width, padding, alignment);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
            convert_to_double(&tmp);
            php_sprintf_appenddouble(out, Z_DVAL(tmp), width, padding, alignment, precision,
                                     adjusting, format[inpos], always_sign);
            break;
        case 'c':
            convert_to_long(&tmp);
            smart_str_appendc(out, (char) Z_LVAL(tmp));
            break;
        case 'o':
            convert_to_long(&tmp);
            php_sprintf_append2n(out, Z_LVAL(tmp), width, padding, alignment, 3,
                                 "0123456789abcdef");
            break;
        case 'x':
            convert_to_long(&tmp);
            php_sprintf_append2n(out, Z_LVAL(tmp), width, padding, alignment, 4,
                                 "0123456789abcdef");
            break;
        case 'X':
            convert_to_long(&tmp);
            php_sprintf_append2n(out, Z_LVAL(tmp), width, padding, alignment, 4,
                                 "0123456789ABCDEF");
            break;
        case 'b':
            convert_to_long(&tmp);
            php_sprintf_append2n(out, Z_LVAL(tmp), width, padding, alignment, 1, "01");
            break;
        case '%':
            smart_str_appendc(out, '%');
            break;
        default:
            break;
        }
        zval_dtor(&tmp);
        if (format[inpos] != '\0') {
            inpos++;
        }
    }
    if (use_copy) {
        zval_dtor(&format_copy);
    }
    if (!ok) {
        smart_str_free(out);
    }
    return ok;
}

/* The arguments of vsprintf and vprintf: the format and the array's
** values, as one list. */
static zval ***php_formatted_print_get_array(zval **format, zval *array, int *argc)
{
    HashTable *ht;
    zval **entry;
    HashPosition pos;
    int i = 1;

    if (Z_TYPE_P(array) != IS_ARRAY) {
        convert_to_array(array);
    }
    ht = Z_ARRVAL_P(array);
    *argc = 1 + zend_hash_num_elements(ht);
    zval ***args = (zval ***) safe_emalloc(*argc, sizeof(zval **), 0);
    args[0] = format;
    for (zend_hash_internal_pointer_reset_ex(ht, &pos);
         zend_hash_get_current_data_ex(ht, (void **) &entry, &pos) == SUCCESS;
         zend_hash_move_forward_ex(ht, &pos)) {
        args[i++] = entry;
    }
    return args;
}

/* sprintf and printf: the format and its values as separate arguments */
static int php_sprintf_args(INTERNAL_FUNCTION_PARAMETERS, smart_str *out)
{
    int argc = ZEND_NUM_ARGS();

    if (argc < 1) {
        zend_wrong_param_count(tsrm_ls);
        return 0;
    }
    zval ***args = php_var_args(argc, tsrm_ls);
    int ok = php_formatted_print(args, argc, out, tsrm_ls);
    efree(args);
    return ok;
}

/* vsprintf and vprintf: the format and an array of values */
static int php_vsprintf_args(INTERNAL_FUNCTION_PARAMETERS, smart_str *out)
{
    zval *format, *array;
    int argc;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "zz/", &format, &array) == FAILURE) {
        return 0;
    }
    zval ***args = php_formatted_print_get_array(&format, array, &argc);
    int ok = php_formatted_print(args, argc, out, tsrm_ls);
    efree(args);
    return ok;
}

/* sprintf(string $format [, mixed $args [, mixed $... ]]) */
PHP_FUNCTION(sprintf)
{
    smart_str out = {};

    if (!php_sprintf_args(INTERNAL_FUNCTION_PARAM_PASSTHRU, &out)) {
        RETURN_FALSE;
    }
    RETURN_SMART_STR(out);
}

/* vsprintf(string $format, array $args) */
PHP_FUNCTION(vsprintf)
{
    smart_str out = {};

    if (!php_vsprintf_args(INTERNAL_FUNCTION_PARAM_PASSTHRU, &out)) {
        RETURN_FALSE;
    }
    RETURN_SMART_STR(out);
}

/* printf(string $format [, mixed $args [, mixed $... ]]): the length written */
PHP_FUNCTION(printf)
{
    smart_str out = {};

    if (!php_sprintf_args(INTERNAL_FUNCTION_PARAM_PASSTHRU, &out)) {
        RETURN_FALSE;
    }
    if (out.len) {
        PHPWRITE(out.c, out.len);
    }
    RETVAL_LONG((long) out.len);
    smart_str_free(&out);
}

/* vprintf(string $format, array $args): the length written */
PHP_FUNCTION(vprintf)
{
    smart_str out = {};

    if (!php_vsprintf_args(INTERNAL_FUNCTION_PARAM_PASSTHRU, &out)) {
        RETURN_FALSE;
    }
    if (out.len) {
        PHPWRITE(out.c, out.len);
    }
    RETVAL_LONG((long) out.len);
    smart_str_free(&out);
}
