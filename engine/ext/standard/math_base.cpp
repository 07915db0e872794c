/*
** math_base.cpp: numbers in bases 2 to 36: bindec, hexdec, octdec
** (strings to numbers, skipping other characters, going over to floats
** past the integer range), decbin, dechex, decoct (the bits of an integer
** as unsigned), base_convert.
*/
#include <limits.h>
#include <math.h>
#include "ext/standard/php_math.h"

static const char php_digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

/* The value of the digits of str in base: a long while it fits, then a double. */
static void php_basetozval(zval *arg, int base, zval *ret)
{
    long num = 0;
    double fnum = 0;
    int mode = 0;
    long cutoff = LONG_MAX / base;
    int cutlim = (int) (LONG_MAX % base);
    const char *s = Z_STRVAL_P(arg);

    for (int i = Z_STRLEN_P(arg); i > 0; i--) {
        int c = *s++;
        if (c >= '0' && c <= '9') {
            c -= '0';
        } else if (c >= 'A' && c <= 'Z') {
            c -= 'A' - 10;
        } else if (c >= 'a' && c <= 'z') {
            c -= 'a' - 10;
        } else {
            continue;
        }
        if (c >= base) {
            continue;
        }
        if (mode == 0) {
            if (num < cutoff || (num == cutoff && c <= cutlim)) {
                num = num * base + c;
                continue;
            }
            fnum = (double) num;
            mode = 1;
        }
        fnum = fnum * base + c;
    }
    if (mode == 1) {
        ZVAL_DOUBLE(ret, fnum);
    } else {
        ZVAL_LONG(ret, num);
    }
}

/* the digits of an unsigned long in base */
static void php_longtobase(zval *ret, unsigned long value, int base)
{
    char buf[(sizeof(unsigned long) << 3) + 1];
    char *end = buf + sizeof(buf) - 1, *ptr = end;

    *ptr = '\0';
    do {
        *--ptr = php_digits[value % base];
        value /= base;
    } while (ptr > buf && value);
    ZVAL_STRINGL(ret, ptr, end - ptr, 1);
}

/* the digits of a number (a double past the integer range) in base */
static void php_zvaltobase(zval *ret, zval *arg, int base, void ***tsrm_ls)
{
    if (Z_TYPE_P(arg) == IS_DOUBLE) {
        double fvalue = floor(Z_DVAL_P(arg));
        char buf[(sizeof(double) << 3) + 1];
        char *end = buf + sizeof(buf) - 1, *ptr = end;

        if (isinf(fvalue) || isnan(fvalue)) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Number too large");
            ZVAL_EMPTY_STRING(ret);
            return;
        }
        *ptr = '\0';
        do {
            *--ptr = php_digits[(int) fmod(fvalue, base)];
            fvalue /= base;
        } while (ptr > buf && fabs(fvalue) >= 1);
        ZVAL_STRINGL(ret, ptr, end - ptr, 1);
        return;
    }
    php_longtobase(ret, (unsigned long) Z_LVAL_P(arg), base);
}

/* bindec, hexdec, octdec: (string $str) */
static void php_base_to_dec(INTERNAL_FUNCTION_PARAMETERS, int base)
{
    zval *arg;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &arg) == FAILURE) {
        return;
    }
    zval copy = *arg;
    zval_copy_ctor(&copy);
    convert_to_string(&copy);
    php_basetozval(&copy, base, return_value);
    zval_dtor(&copy);
}

PHP_FUNCTION(bindec)
{
    php_base_to_dec(INTERNAL_FUNCTION_PARAM_PASSTHRU, 2);
}

PHP_FUNCTION(hexdec)
{
    php_base_to_dec(INTERNAL_FUNCTION_PARAM_PASSTHRU, 16);
}

PHP_FUNCTION(octdec)
{
    php_base_to_dec(INTERNAL_FUNCTION_PARAM_PASSTHRU, 8);
}

/* decbin, dechex, decoct: (int $number) */
static void php_dec_to_base(INTERNAL_FUNCTION_PARAMETERS, int base)
{
    long arg;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "l", &arg) == FAILURE) {
        return;
    }
    php_longtobase(return_value, (unsigned long) arg, base);
}

PHP_FUNCTION(decbin)
{
    php_dec_to_base(INTERNAL_FUNCTION_PARAM_PASSTHRU, 2);
}

PHP_FUNCTION(dechex)
{
    php_dec_to_base(INTERNAL_FUNCTION_PARAM_PASSTHRU, 16);
}

PHP_FUNCTION(decoct)
{
    php_dec_to_base(INTERNAL_FUNCTION_PARAM_PASSTHRU, 8);
}

/* base_convert(string $number, int $frombase, int $tobase) */
PHP_FUNCTION(base_convert)
{
    zval *number, temp;
    long frombase, tobase;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "zll", &number, &frombase, &tobase) ==
        FAILURE) {
        return;
    }
    if (frombase < 2 || frombase > 36) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Invalid `from base' (%ld)", frombase);
        RETURN_FALSE;
    }
    if (tobase < 2 || tobase > 36) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Invalid `to base' (%ld)", tobase);
        RETURN_FALSE;
    }
    zval copy = *number;
    zval_copy_ctor(&copy);
    convert_to_string(&copy);
    php_basetozval(&copy, (int) frombase, &temp);
    zval_dtor(&copy);
    php_zvaltobase(return_value, &temp, (int) tobase, tsrm_ls);
}
