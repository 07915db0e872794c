/*
** string_search.cpp: finding a needle in a haystack: strpos and
** stripos, strrpos and strripos (from the end), strstr and stristr (the
** rest of the haystack), strrchr (from the last occurrence of a byte). A
** needle that is not a string stands for the byte of that number.
*/
#include "ext/standard/php_string.h"

// Finds the first occurrence of needle in the bytes from haystack up to, but not including, end,
// and returns a pointer to it or NULL. Lengths are explicit, so zero bytes in either string are
// ordinary data. needle_len must be at least 1, since the last byte of the needle is read at once;
// callers deal with empty needles themselves.
const char *php_memnstr(const char *haystack, const char *needle, int needle_len,
                        const char *end)
{
    const char *p = haystack;
    char ne = needle[needle_len - 1];

    if (needle_len == 1) {
        return (const char *) memchr(p, *needle, end - p);
    }
    // A needle longer than the range cannot match, and leaving here keeps the subtraction below
    // from moving end to before haystack.
    if (needle_len > end - haystack) {
        return NULL;
    }
    // From here on end is the last position where a whole needle still fits, and it is itself a
    // valid start, hence the <= and the + 1 below.
    end -= needle_len;
    while (p <= end) {
        // memchr jumps to the next first-byte match, and the last byte is compared before the rest
        // to reject most candidates cheaply. For "abd" in "abcabd", offset 0 fails because its
        // third byte is c, and the next jump lands on offset 3, which matches.
        if ((p = (const char *) memchr(p, *needle, (end - p + 1))) && ne == p[needle_len - 1]) {
            // The last byte has already been compared, so it is left out here.
            if (!memcmp(needle, p, needle_len - 1)) {
                return p;
            }
        }
        // memchr found no further first byte, so p is NULL and must not be advanced.
        if (p == NULL) {
            return NULL;
        }
        p++;
    }
    return NULL;
}

/* The needle as a string: its own bytes, or the one byte its number
** names. FAILURE for a needle that has no number. */
static int php_needle(zval *needle, char *buf, const char **str, int *len)
{
    // For a needle that is not a string, the result points into buf, so the caller's two-byte
    // buffer has to live as long as the needle is used.
    switch (Z_TYPE_P(needle)) {
    case IS_STRING:
        *str = Z_STRVAL_P(needle);
        *len = Z_STRLEN_P(needle);
        return SUCCESS;
    case IS_LONG:
    case IS_BOOL:
        // Just the low byte of the number counts: 65 and 321 both stand for "A". True stands for
        // byte 1 and false for byte 0.
        buf[0] = (char) Z_LVAL_P(needle);
        break;
    case IS_NULL:
        // A null needle is one zero byte of length 1, not an empty needle, so it gets past the
        // callers' tests for an empty needle.
        buf[0] = '\0';
        break;
    case IS_DOUBLE:
        buf[0] = (char) (long) Z_DVAL_P(needle);
        break;
    // Arrays, objects and the other remaining types have no byte value.
    default:
        return FAILURE;
    }
    buf[1] = '\0';
    *str = buf;
    *len = 1;
    return SUCCESS;
}

// Adds the warning to php_needle, so that callers need do no more than return false on FAILURE.
static int php_needle_or_warn(zval *needle, char *buf, const char **str, int *len,
                              void ***tsrm_ls)
{
    if (php_needle(needle, buf, str, len) == FAILURE) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "needle is not a string or an integer");
        return FAILURE;
    }
    return SUCCESS;
}

/* strpos and stripos */
static void php_strpos(INTERNAL_FUNCTION_PARAMETERS, int fold_case)
{
    char *haystack;
    int haystack_len;
    zval *needle;
    long offset = 0;
    char buf[2];
    const char *n;
    int n_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "sz|l", &haystack, &haystack_len,
                              &needle, &offset) == FAILURE) {
        return;
    }
    // An offset equal to the length is accepted: it leaves an empty range, in which nothing is
    // found. Negative offsets are refused here, unlike in php_strrpos.
    if (offset < 0 || offset > haystack_len) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Offset not contained in string");
        RETURN_FALSE;
    }
    if (php_needle_or_warn(needle, buf, &n, &n_len, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
    // The case-sensitive search runs directly on the caller's bytes. An empty needle gives a
    // warning on this path, while the case-folding path below returns false silently.
    if (!fold_case) {
        if (n_len == 0) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Empty delimiter");
            RETURN_FALSE;
        }
        const char *found = php_memnstr(haystack + offset, n, n_len, haystack + haystack_len);
        if (!found) {
            RETURN_FALSE;
        }
        // The position is counted from the start of haystack, not from offset.
        RETURN_LONG(found - haystack);
    }
    if (haystack_len == 0 || n_len == 0 || n_len > haystack_len) {
        RETURN_FALSE;
    }
    // Lowercasing keeps the length, so a position in h_dup is the same position in haystack.
    char *h_dup = php_strtolower(estrndup(haystack, haystack_len), haystack_len);
    char *n_dup = php_strtolower(estrndup(n, n_len), n_len);
    const char *found = php_memnstr(h_dup + offset, n_dup, n_len, h_dup + haystack_len);
    if (found) {
        // RETVAL sets the result without leaving the function, so that both copies are still freed
        // below.
        RETVAL_LONG(found - h_dup);
    } else {
        RETVAL_FALSE;
    }
    efree(h_dup);
    efree(n_dup);
}

/* strpos(string $haystack, mixed $needle [, int $offset = 0]) */
PHP_FUNCTION(strpos)
{
    php_strpos(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* stripos(string $haystack, mixed $needle [, int $offset = 0]) */
PHP_FUNCTION(stripos)
{
    php_strpos(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* strrpos and strripos: a non-negative offset is where the search may
** begin; a negative one how far before the end the match must begin */
static void php_strrpos(INTERNAL_FUNCTION_PARAMETERS, int fold_case)
{
    char *haystack;
    int haystack_len;
    zval *zneedle;
    long offset = 0;
    char buf[2];
    const char *needle;
    int needle_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "sz|l", &haystack, &haystack_len,
                              &zneedle, &offset) == FAILURE) {
        return;
    }
    if (php_needle_or_warn(zneedle, buf, &needle, &needle_len, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
    // An empty haystack or needle gives false without a warning.
    if (haystack_len == 0 || needle_len == 0) {
        RETURN_FALSE;
    }
    const char *p, *e;
    // p becomes the first and e the last position where a match may begin; the loop further down
    // walks from e back to p.
    if (offset >= 0) {
        if (offset > haystack_len) {
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "Offset is greater than the length of haystack");
            RETURN_FALSE;
        }
        p = haystack + offset;
        // The last place where the whole needle fits. If the needle is longer than what follows p,
        // e lies before p and the loop does not run.
        e = haystack + haystack_len - needle_len;
    } else {
        if (-offset > haystack_len) {
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "Offset is greater than the length of haystack");
            RETURN_FALSE;
        }
        p = haystack;
        // A match starting fewer than needle_len bytes from the end would run past it, so such an
        // offset is treated as the last place that fits. Otherwise the offset sets e: for "bc" in
        // "abcabc", -1 gives e = 4 and finds 4, while -3 gives e = 3 and finds 1.
        if (-offset < needle_len) {
            e = haystack + haystack_len - needle_len;
        } else {
            e = haystack + haystack_len + offset;
        }
    }
    char *h_dup = NULL, *n_dup = NULL;
    const char *h = haystack;
    // The bounds were worked out on haystack, so they are moved to the same distances inside the
    // lowercased copy, and h records the start from which the result is measured.
    if (fold_case) {
        h_dup = php_strtolower(estrndup(haystack, haystack_len), haystack_len);
        n_dup = php_strtolower(estrndup(needle, needle_len), needle_len);
        p = h_dup + (p - haystack);
        e = h_dup + (e - haystack);
        h = h_dup;
        needle = n_dup;
    }
    // False stands unless the loop finds a match and overwrites it.
    RETVAL_FALSE;
    // Going backwards makes the first hit the last occurrence. Because e starts no later than the
    // last fitting position, memcmp stays inside the haystack.
    for (; e >= p; e--) {
        if (*e == *needle && !memcmp(e, needle, needle_len)) {
            RETVAL_LONG(e - h);
            break;
        }
    }
    if (fold_case) {
        efree(h_dup);
        efree(n_dup);
    }
}

/* strrpos(string $haystack, string $needle [, int $offset = 0]) */
PHP_FUNCTION(strrpos)
{
    php_strrpos(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* strripos(string $haystack, string $needle [, int $offset = 0]) */
PHP_FUNCTION(strripos)
{
    php_strrpos(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* strstr and stristr */
static void php_strstr(INTERNAL_FUNCTION_PARAMETERS, int fold_case)
{
    char *haystack;
    int haystack_len;
    zval *zneedle;
    zend_bool part = 0;
    char buf[2];
    const char *needle;
    int needle_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "sz|b", &haystack, &haystack_len,
                              &zneedle, &part) == FAILURE) {
        return;
    }
    if (php_needle_or_warn(zneedle, buf, &needle, &needle_len, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
    if (needle_len == 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Empty delimiter");
        RETURN_FALSE;
    }
    // The match is kept as an offset rather than a pointer, because the lowercased copies are
    // freed before the result is cut. The result comes from haystack itself and so keeps its
    // capitals.
    long pos = -1;
    if (fold_case) {
        char *h_dup = php_strtolower(estrndup(haystack, haystack_len), haystack_len);
        char *n_dup = php_strtolower(estrndup(needle, needle_len), needle_len);
        const char *found = php_memnstr(h_dup, n_dup, needle_len, h_dup + haystack_len);
        if (found) {
            pos = found - h_dup;
        }
        efree(h_dup);
        efree(n_dup);
    } else {
        const char *found = php_memnstr(haystack, needle, needle_len, haystack + haystack_len);
        if (found) {
            pos = found - haystack;
        }
    }
    if (pos < 0) {
        RETURN_FALSE;
    }
    // For stristr with "USER" and "e", pos is 2: this form returns "US", the default below returns
    // "ER". The needle belongs to the second part.
    if (part) {
        RETURN_STRINGL(haystack, pos, 1);
    }
    RETURN_STRINGL(haystack + pos, haystack_len - pos, 1);
}

/* strstr(string $haystack, mixed $needle [, bool $before_needle = false]) */
PHP_FUNCTION(strstr)
{
    php_strstr(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* stristr(string $haystack, mixed $needle [, bool $before_needle = false]) */
PHP_FUNCTION(stristr)
{
    php_strstr(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* strrchr(string $haystack, mixed $needle): from the last occurrence of
** the needle's first byte */
PHP_FUNCTION(strrchr)
{
    char *haystack;
    int haystack_len;
    zval *zneedle;
    char buf[2];
    const char *needle;
    int needle_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "sz", &haystack, &haystack_len,
                              &zneedle) == FAILURE) {
        return;
    }
    if (php_needle_or_warn(zneedle, buf, &needle, &needle_len, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
    // Scanning from the end, the first hit is the last occurrence. The needle's later bytes are
    // ignored, so "xyz" searches for x.
    for (int i = haystack_len - 1; i >= 0; i--) {
        if (haystack[i] == needle[0]) {
            RETURN_STRINGL(haystack + i, haystack_len - i, 1);
        }
    }
    RETURN_FALSE;
}
