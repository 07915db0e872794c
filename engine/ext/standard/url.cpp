/*
** url.cpp: the percent-encoding of URLs: urlencode/urldecode (the form
** encoding, with '+' for a space) and rawurlencode/rawurldecode (RFC
** 3986).
*/
#include <ctype.h>
#include "ext/standard/php_encoding.h"
#include "ext/standard/php_smart_str.h"

// Indexed by a value from 0 to 15; the upper-case digits are the form RFC 3986 recommends.
static const char php_hexchars[] = "0123456789ABCDEF";

// The raw flag changes two characters: a space becomes "%20" instead of '+', and '~' stays as it
// is instead of becoming "%7E".
static void php_url_encode(INTERNAL_FUNCTION_PARAMETERS, int raw)
{
    char *s;
    int len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &s, &len) == FAILURE) {
        return;
    }
    smart_str out = {};
    for (int i = 0; i < len; i++) {
        // Unsigned, so that isalnum gets a valid argument and the shift below gives 0 to 15 for
        // bytes above 127.
        unsigned char c = (unsigned char) s[i];
        if (isalnum(c) || c == '-' || c == '_' || c == '.' || (raw && c == '~')) {
            smart_str_appendc(&out, (char) c);
        } else if (!raw && c == ' ') {
            smart_str_appendc(&out, '+');
        } else {
            smart_str_appendc(&out, '%');
            // The high half comes first: '/' is 0x2F, giving 2 and 15, so "%2F".
            smart_str_appendc(&out, php_hexchars[c >> 4]);
            smart_str_appendc(&out, php_hexchars[c & 15]);
        }
    }
    RETURN_SMART_STR(out);
}

// Reads exactly two characters, which the caller must have checked to be hexadecimal digits: "4a"
// gives 4 * 16 + 10 = 74.
static int php_htoi(const char *s)
{
    int value = 0;

    for (int i = 0; i < 2; i++) {
        int c = tolower((unsigned char) s[i]);
        value = value * 16 + (isdigit(c) ? c - '0' : c - 'a' + 10);
    }
    return value;
}

// Decodes in a single pass, so "%2B" gives a '+' that is not turned into a space afterwards.
static void php_url_decode(INTERNAL_FUNCTION_PARAMETERS, int raw)
{
    char *s;
    int len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &s, &len) == FAILURE) {
        return;
    }
    smart_str out = {};
    for (int i = 0; i < len; i++) {
        if (!raw && s[i] == '+') {
            smart_str_appendc(&out, ' ');
        } else if (s[i] == '%' && i + 2 < len && isxdigit((unsigned char) s[i + 1]) &&
                   isxdigit((unsigned char) s[i + 2])) {
            smart_str_appendc(&out, (char) php_htoi(s + i + 1));
            // Passes the two digits; the loop's own step passes the '%'.
            i += 2;
        } else {
            smart_str_appendc(&out, s[i]);
        }
    }
    RETURN_SMART_STR(out);
}

/* urlencode(string $str) */
PHP_FUNCTION(urlencode)
{
    php_url_encode(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* rawurlencode(string $str) */
PHP_FUNCTION(rawurlencode)
{
    php_url_encode(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* urldecode(string $str) */
PHP_FUNCTION(urldecode)
{
    php_url_decode(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* rawurldecode(string $str) */
PHP_FUNCTION(rawurldecode)
{
    php_url_decode(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}
