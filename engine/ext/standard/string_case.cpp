/*
** string_case.cpp: letter case: strtolower, strtoupper, ucfirst,
** lcfirst, ucwords. Only the ASCII letters change (the "C" locale), so
** results do not depend on the host's locale.
*/
#include "ext/standard/php_string.h"

static inline char php_ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? (char) (c + ('a' - 'A')) : c;
}

static inline char php_ascii_upper(char c)
{
    return c >= 'a' && c <= 'z' ? (char) (c - ('a' - 'A')) : c;
}

char *php_strtolower(char *s, size_t len)
{
    for (size_t i = 0; i < len; i++) {
        s[i] = php_ascii_lower(s[i]);
    }
    return s;
}

char *php_strtoupper(char *s, size_t len)
{
    for (size_t i = 0; i < len; i++) {
        s[i] = php_ascii_upper(s[i]);
    }
    return s;
}

/* The argument string copied into return_value, for changing in place. */
static int php_case_arg(INTERNAL_FUNCTION_PARAMETERS)
{
    char *str;
    int str_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "s", &str, &str_len) == FAILURE) {
        return FAILURE;
    }
    RETVAL_STRINGL(str, str_len, 1);
    return SUCCESS;
}

/* strtolower(string $str) */
PHP_FUNCTION(strtolower)
{
    if (php_case_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU) == SUCCESS) {
        php_strtolower(Z_STRVAL_P(return_value), Z_STRLEN_P(return_value));
    }
}

/* strtoupper(string $str) */
PHP_FUNCTION(strtoupper)
{
    if (php_case_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU) == SUCCESS) {
        php_strtoupper(Z_STRVAL_P(return_value), Z_STRLEN_P(return_value));
    }
}

/* ucfirst(string $str) */
PHP_FUNCTION(ucfirst)
{
    if (php_case_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU) == SUCCESS &&
        Z_STRLEN_P(return_value) > 0) {
        Z_STRVAL_P(return_value)[0] = php_ascii_upper(Z_STRVAL_P(return_value)[0]);
    }
}

/* lcfirst(string $str) */
PHP_FUNCTION(lcfirst)
{
    if (php_case_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU) == SUCCESS &&
        Z_STRLEN_P(return_value) > 0) {
        Z_STRVAL_P(return_value)[0] = php_ascii_lower(Z_STRVAL_P(return_value)[0]);
    }
}

/* ucwords(string $str): the first letter of each word, words being
** separated by white space */
PHP_FUNCTION(ucwords)
{
    if (php_case_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU) == FAILURE) {
        return;
    }
    char *s = Z_STRVAL_P(return_value);
    int len = Z_STRLEN_P(return_value);
    for (int i = 0; i < len; i++) {
        if (i == 0 || memchr(" \t\r\n\f\v", s[i - 1], 6)) {
            s[i] = php_ascii_upper(s[i]);
        }
    }
}
