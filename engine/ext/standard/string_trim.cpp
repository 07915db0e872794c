/*
** string_trim.cpp: character lists ("a..z" ranges included) and what
** works with them: trim, ltrim, rtrim, addcslashes; and addslashes and
** stripslashes, the quoting of ', ", \ and NUL.
*/
#include "ext/standard/php_string.h"

// Sets mask[b] to 1 for a byte b in the list and to 0 otherwise, so php_trim and php_addcslashes
// can test a byte with one lookup. The mask must have room for 256 entries. A warning does not
// stop the scan, so the other characters of a list with a bad range still count.
void php_charmask(const unsigned char *input, int len, char *mask, void ***tsrm_ls)
{
    const unsigned char *end = input + len;
    const unsigned char *start = input;

    memset(mask, 0, 256);
    for (; input < end; input++) {
        unsigned char c = *input;
        // For "a..e", c is 'a' and input[3] is 'e', so 'e' - 'a' + 1 = 5 entries are marked; the
        // extra 3 and the loop's own step then pass the whole range. "a..a" is accepted and marks
        // one entry. The test against end keeps input[3] inside the list.
        if (input + 3 < end && input[1] == '.' && input[2] == '.' && input[3] >= c) {
            memset(mask + c, 1, input[3] - c + 1);
            input += 3;
        } else if (input + 1 < end && input[0] == '.' && input[1] == '.') {
            /* a range that is missing an end or runs backwards */
            if (input == start) {
                php_error_docref(NULL, tsrm_ls, E_WARNING,
                                 "Invalid '..'-range, no character to the left of '..'");
            } else if (input + 2 >= end) {
                php_error_docref(NULL, tsrm_ls, E_WARNING,
                                 "Invalid '..'-range, no character to the right of '..'");
            } else if (input[-1] > input[2]) {
                // Here just the first dot is passed over. The second comes round again as a plain
                // character, so "z..a" warns and marks 'z', '.' and 'a'.
                php_error_docref(NULL, tsrm_ls, E_WARNING,
                                 "Invalid '..'-range, '..'-range needs to be incrementing");
            } else {
                php_error_docref(NULL, tsrm_ls, E_WARNING, "Invalid '..'-range");
            }
        } else {
            mask[c] = 1;
        }
    }
}

// The mode is a bit set: 1 trims the left, 2 the right, 3 both. The trimming moves c and shrinks
// len, and the remainder is copied, so the input stays as it was. A NULL what selects the default
// list, while a non-NULL what of length 0 gives an empty mask and trims nothing.
void php_trim(char *c, int len, char *what, int what_len, zval *return_value, int mode,
              void ***tsrm_ls)
{
    char mask[256];

    if (what) {
        php_charmask((const unsigned char *) what, what_len, mask, tsrm_ls);
    } else {
        // The length is written out because the list ends in a NUL byte that must be trimmed too;
        // strlen would stop at 5.
        php_charmask((const unsigned char *) " \n\r\t\v\0", 6, mask, tsrm_ls);
    }
    if (mode & 1) {
        int trimmed = 0;
        // Without the cast, bytes above 127 would be negative indexes where char is signed.
        while (trimmed < len && mask[(unsigned char) c[trimmed]]) {
            trimmed++;
        }
        len -= trimmed;
        c += trimmed;
    }
    if (mode & 2) {
        // After a string made up of trimmed characters len is already 0, and the first test keeps
        // c[len - 1] from being read.
        while (len > 0 && mask[(unsigned char) c[len - 1]]) {
            len--;
        }
    }
    RETVAL_STRINGL(c, len, 1);
}

static void php_do_trim(INTERNAL_FUNCTION_PARAMETERS, int mode)
{
    char *str, *what = NULL;
    int str_len, what_len = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|s", &str, &str_len, &what,
                              &what_len) == FAILURE) {
        return;
    }
    php_trim(str, str_len, what, what_len, return_value, mode, tsrm_ls);
}

/* trim(string $str [, string $charlist]) */
PHP_FUNCTION(trim)
{
    php_do_trim(INTERNAL_FUNCTION_PARAM_PASSTHRU, 3);
}

/* ltrim(string $str [, string $charlist]) */
PHP_FUNCTION(ltrim)
{
    php_do_trim(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* rtrim(string $str [, string $charlist]) */
PHP_FUNCTION(rtrim)
{
    php_do_trim(INTERNAL_FUNCTION_PARAM_PASSTHRU, 2);
}

// Returns the buffer built in out, which the caller then owns, with its length in *new_length. The
// length is needed because NUL bytes outside the list are copied as they are.
char *php_addcslashes(const char *str, int length, int *new_length, const char *what,
                      int wlength, void ***tsrm_ls)
{
    char flags[256];
    smart_str out = {};

    php_charmask((const unsigned char *) what, wlength, flags, tsrm_ls);
    for (int i = 0; i < length; i++) {
        unsigned char c = (unsigned char) str[i];
        if (flags[c]) {
            smart_str_appendc(&out, '\\');
            if (c < 32 || c > 126) {
                const char *named = strchr("\a\b\t\n\v\f\r", c);
                // strchr also finds the terminating NUL of its string, so c == 0 has to be sent to
                // the octal branch by the first test.
                if (c && named) {
                    smart_str_appendc(&out, "abtnvfr"[named - "\a\b\t\n\v\f\r"]);
                } else {
                    // Three digits and the NUL fill the array exactly, as the largest byte, 255,
                    // is "377". The zero padding keeps a digit that follows from being read as
                    // part of the escape: byte 1 before '2' gives "\0012".
                    char octal[4];
                    snprintf(octal, sizeof(octal), "%03o", c);
                    smart_str_appendl(&out, octal, 3);
                }
                continue;
            }
        }
        smart_str_appendc(&out, (char) c);
    }
    smart_str_0(&out);
    *new_length = (int) out.len;
    return out.c;
}

/* addcslashes(string $str, string $charlist) */
PHP_FUNCTION(addcslashes)
{
    char *str, *what;
    int str_len, what_len, new_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ss", &str, &str_len, &what,
                              &what_len) == FAILURE) {
        return;
    }
    if (str_len == 0) {
        RETURN_EMPTY_STRING();
    }
    if (what_len == 0) {
        RETURN_STRINGL(str, str_len, 1);
    }
    char *result = php_addcslashes(str, str_len, &new_len, what, what_len, tsrm_ls);
    // The final 0 hands the buffer to the return value without a copy, so it must not be freed
    // here.
    RETURN_STRINGL(result, new_len, 0);
}

/* addslashes(string $str) */
PHP_FUNCTION(addslashes)
{
    char *str;
    int str_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &str, &str_len) == FAILURE) {
        return;
    }
    smart_str out = {};
    for (int i = 0; i < str_len; i++) {
        switch (str[i]) {
        case '\0':
            // A NUL byte becomes two characters, a backslash and the digit 0, which stripslashes
            // turns back into NUL.
            smart_str_appendl(&out, "\\0", 2);
            break;
        case '\'':
        case '"':
        case '\\':
            smart_str_appendc(&out, '\\');
            /* fall through */
        default:
            smart_str_appendc(&out, str[i]);
            break;
        }
    }
    RETURN_SMART_STR(out);
}

/* stripslashes(string $str): "\0" gives a NUL byte, "\x" gives x */
PHP_FUNCTION(stripslashes)
{
    char *str;
    int str_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &str, &str_len) == FAILURE) {
        return;
    }
    smart_str out = {};
    for (int i = 0; i < str_len; i++) {
        if (str[i] == '\\') {
            // Stepping past the backslash first means that a doubled one gives a single backslash
            // and does not start a new escape. A lone backslash at the end of the string is
            // dropped.
            if (++i < str_len) {
                smart_str_appendc(&out, str[i] == '0' ? '\0' : str[i]);
            }
        } else {
            smart_str_appendc(&out, str[i]);
        }
    }
    RETURN_SMART_STR(out);
}
