/*
** csv.cpp: str_getcsv(), one line of comma-separated values: fields may
** be enclosed (a doubled enclosure stands for itself), the escape
** character keeps the character after it (and itself), white space before
** an enclosed field is dropped, and the line's end is not part of the last
** field.
*/
#include <ctype.h>
#include "ext/standard/php_string.h"

/* str_getcsv(string $input [, string $delimiter = "," [, string $enclosure = '"'
** [, string $escape = "\\"]]]) */
PHP_FUNCTION(str_getcsv)
{
    char *str, *delim_str = NULL, *enc_str = NULL, *esc_str = NULL;
    int str_len, delim_len = 0, enc_len = 0, esc_len = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|sss", &str, &str_len, &delim_str,
                              &delim_len, &enc_str, &enc_len, &esc_str, &esc_len) == FAILURE) {
        return;
    }
    char delim = delim_len ? delim_str[0] : ',';
    char enc = enc_len ? enc_str[0] : '"';
    char esc = esc_len ? esc_str[0] : '\\';

    array_init(return_value);
    if (str_len == 0) {
        add_next_index_null(return_value);
        return;
    }
    int n = str_len;
    while (n > 0 && (str[n - 1] == '\n' || str[n - 1] == '\r')) {
        n--;
    }
    int p = 0;
    for (;;) {
        smart_str field = {};
        int t = p;
        while (t < n && str[t] != delim && isspace((unsigned char) str[t])) {
            t++;
        }
        if (t < n && str[t] == enc) {
            p = t + 1;
            while (p < n) {
                char c = str[p];
                if (c == esc && esc != enc && p + 1 < n) {
                    smart_str_appendc(&field, c);
                    smart_str_appendc(&field, str[p + 1]);
                    p += 2;
                } else if (c == enc && p + 1 < n && str[p + 1] == enc) {
                    smart_str_appendc(&field, enc);
                    p += 2;
                } else if (c == enc) {
                    p++;
                    break;
                } else {
                    smart_str_appendc(&field, c);
                    p++;
                }
            }
            /* what follows the closing enclosure up to the delimiter stays */
            while (p < n && str[p] != delim) {
                smart_str_appendc(&field, str[p++]);
            }
        } else {
            while (p < n && str[p] != delim) {
                smart_str_appendc(&field, str[p++]);
            }
        }
        zval *value;
        MAKE_STD_ZVAL(value);
        ZVAL_SMART_STR(value, field);
        add_next_index_zval(return_value, value);
        if (p < n && str[p] == delim) {
            p++;
            continue;
        }
        break;
    }
}
