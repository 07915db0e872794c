/*
** path.cpp: the parts of a path: basename (with a suffix to drop),
** dirname and pathinfo. Both '/' and '\' separate, as on Windows.
*/
#include "ext/standard/php_basic.h"

/* The last component of s[0..len), trailing separators ignored, and
** without suffix when it ends with it (and is longer). */
static void php_basename(const char *s, int len, const char *suffix, int suffix_len,
                         const char **base, int *base_len)
{
    int end = len;

    while (end > 0 && IS_SLASH(s[end - 1])) {
        end--;
    }
    int start = end;
    while (start > 0 && !IS_SLASH(s[start - 1])) {
        start--;
    }
    int n = end - start;
    if (suffix && suffix_len < n && !memcmp(s + end - suffix_len, suffix, suffix_len)) {
        n -= suffix_len;
    }
    *base = s + start;
    *base_len = n;
}

/* The directory part of path[0..len) into buf (len + 2 bytes): "." when
** there is none, "/" for the root. Returns the length. */
static int php_dirname(const char *path, int len, char *buf)
{
    int end = len;

    if (len == 0) {
        buf[0] = '.';
        return 1;
    }
    while (end > 0 && IS_SLASH(path[end - 1])) {
        end--;
    }
    if (end == 0) {
        buf[0] = path[0];
        return 1;
    }
    while (end > 0 && !IS_SLASH(path[end - 1])) {
        end--;
    }
    if (end == 0) {
        buf[0] = '.';
        return 1;
    }
    while (end > 0 && IS_SLASH(path[end - 1])) {
        end--;
    }
    if (end == 0) {
        buf[0] = path[0];
        return 1;
    }
    memcpy(buf, path, end);
    return end;
}

/* basename(string $path [, string $suffix]) */
PHP_FUNCTION(basename)
{
    char *string, *suffix = NULL;
    int string_len, suffix_len = 0;
    const char *base;
    int base_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|s", &string, &string_len, &suffix,
                              &suffix_len) == FAILURE) {
        return;
    }
    php_basename(string, string_len, suffix, suffix_len, &base, &base_len);
    RETURN_STRINGL(base, base_len, 1);
}

/* dirname(string $path) */
PHP_FUNCTION(dirname)
{
    char *str;
    int str_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &str, &str_len) == FAILURE) {
        return;
    }
    char *buf = (char *) emalloc(str_len + 2);
    int len = php_dirname(str, str_len, buf);
    buf[len] = '\0';
    RETURN_STRINGL(buf, len, 0);
}

/* pathinfo(string $path [, int $options = PATHINFO_ALL]): an array of the
** parts, or the one part asked for */
PHP_FUNCTION(pathinfo)
{
    char *path;
    int path_len;
    long opt = PHP_PATHINFO_ALL;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s|l", &path, &path_len, &opt) ==
        FAILURE) {
        return;
    }
    zval tmp;
    array_init(&tmp);
    int has_dir = 0;
    for (int i = 0; i < path_len; i++) {
        has_dir |= IS_SLASH(path[i]);
    }
    if ((opt & PHP_PATHINFO_DIRNAME) && has_dir) {
        char *buf = (char *) emalloc(path_len + 2);
        int len = php_dirname(path, path_len, buf);
        add_assoc_stringl(&tmp, "dirname", buf, len, 1);
        efree(buf);
    } else if ((opt & PHP_PATHINFO_DIRNAME) && path_len > 0) {
        add_assoc_stringl(&tmp, "dirname", (char *) ".", 1, 1);
    }
    const char *base;
    int base_len;
    php_basename(path, path_len, NULL, 0, &base, &base_len);
    if (opt & PHP_PATHINFO_BASENAME) {
        add_assoc_stringl(&tmp, "basename", (char *) base, base_len, 1);
    }
    const char *dot = NULL;
    for (int i = base_len - 1; i >= 0; i--) {
        if (base[i] == '.') {
            dot = base + i;
            break;
        }
    }
    if ((opt & PHP_PATHINFO_EXTENSION) && dot) {
        add_assoc_stringl(&tmp, "extension", (char *) dot + 1, base_len - (int) (dot - base) - 1,
                          1);
    }
    if (opt & PHP_PATHINFO_FILENAME) {
        add_assoc_stringl(&tmp, "filename", (char *) base, dot ? (int) (dot - base) : base_len, 1);
    }
    if (opt == PHP_PATHINFO_ALL) {
        RETURN_ZVAL(&tmp, 0, 0);
    }
    zval **element;
    if (zend_hash_get_current_data(Z_ARRVAL(tmp), (void **) &element) == SUCCESS) {
        RETVAL_ZVAL(*element, 1, 0);
    } else {
        RETVAL_EMPTY_STRING();
    }
    zval_dtor(&tmp);
}
