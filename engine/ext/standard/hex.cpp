/*
** hex.cpp: bin2hex and hex2bin, bytes as pairs of lower-case hexadecimal
** digits and back.
*/
#include <ctype.h>
#include "ext/standard/php_encoding.h"

/* bin2hex(string $str) */
PHP_FUNCTION(bin2hex)
{
    unsigned char *s;
    int len;
    static const char digits[] = "0123456789abcdef";

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &s, &len) == FAILURE) {
        return;
    }
    char *result = (char *) safe_emalloc(len, 2, 1);
    for (int i = 0; i < len; i++) {
        result[2 * i] = digits[s[i] >> 4];
        result[2 * i + 1] = digits[s[i] & 15];
    }
    result[2 * len] = '\0';
    RETURN_STRINGL(result, 2 * len, 0);
}

static int php_hex_value(unsigned char c)
{
    if (isdigit(c)) {
        return c - '0';
    }
    c = (unsigned char) tolower(c);
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

/* hex2bin(string $data): false for an odd length or a character that is
** no hexadecimal digit */
PHP_FUNCTION(hex2bin)
{
    unsigned char *s;
    int len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &s, &len) == FAILURE) {
        return;
    }
    if (len % 2 != 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Hexadecimal input string must have an even length");
        RETURN_FALSE;
    }
    char *result = (char *) emalloc(len / 2 + 1);
    for (int i = 0; i < len / 2; i++) {
        int hi = php_hex_value(s[2 * i]), lo = php_hex_value(s[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            efree(result);
            RETURN_FALSE;
        }
        result[i] = (char) ((hi << 4) | lo);
    }
    result[len / 2] = '\0';
    RETURN_STRINGL(result, len / 2, 0);
}
