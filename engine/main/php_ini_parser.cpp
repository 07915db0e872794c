/*
** php_ini_parser.cpp: the ini syntax of php.ini and of the SAPI's entries.
**
**   ; comment
**   [section]            sections group nothing, except [PATH=...] and
**                        [HOST=...], whose entries belong to other hosts
**                        and directories and are skipped
**   name = value         value: empty, "double" (with \" and \\),
**                        'single', or bare text up to a ';' comment
**
** Bare values: On, Yes, True are "1"; Off, No, False, None, Null are "";
** a lone constant name is the constant's value; text with any of the
** operators | & ^ ~ ! ( ) is an expression over numbers and constants,
** with the binary operators of equal precedence, left to right, as PHP
** reads "E_ALL & ~E_NOTICE"; anything else stands as written.
*/
#include <ctype.h>
#include "php.h"

typedef struct _php_ini_scanner {
    const char *p;
    const char *end;
    void ***tsrm_ls;
    const char *error; /* set by the expression reader */
} php_ini_scanner;

static void php_ini_trim(const char **start, const char **end)
{
    while (*start < *end && isspace((unsigned char) **start)) {
        (*start)++;
    }
    while (*end > *start && isspace((unsigned char) (*end)[-1])) {
        (*end)--;
    }
}

static bool php_ini_is_word(const char *start, const char *end)
{
    if (start == end || !(isalpha((unsigned char) *start) || *start == '_')) {
        return false;
    }
    for (const char *p = start; p < end; p++) {
        if (!isalnum((unsigned char) *p) && *p != '_') {
            return false;
        }
    }
    return true;
}

/* The value of the constant name[0..len-1] as a string zval of request
** memory; false when no such constant exists. */
static bool php_ini_constant(const char *name, size_t len, zval *result, void ***tsrm_ls)
{
    char *terminated = estrndup(name, len);
    bool found = zend_get_constant(terminated, len, result, tsrm_ls);
    efree(terminated);
    if (found) {
        convert_to_string(result);
    }
    return found;
}

static long php_ini_expr(php_ini_scanner *s);

static void php_ini_skip_space(php_ini_scanner *s)
{
    while (s->p < s->end && isspace((unsigned char) *s->p)) {
        s->p++;
    }
}

static long php_ini_operand(php_ini_scanner *s)
{
    php_ini_skip_space(s);
    if (s->p >= s->end) {
        s->error = "syntax error, unexpected end of value";
        return 0;
    }
    char c = *s->p;
    if (c == '~' || c == '!') {
        s->p++;
        long v = php_ini_operand(s);
        return c == '~' ? ~v : !v;
    }
    if (c == '(') {
        s->p++;
        long v = php_ini_expr(s);
        php_ini_skip_space(s);
        if (s->p >= s->end || *s->p != ')') {
            s->error = "syntax error, unexpected end of value, expecting ')'";
            return 0;
        }
        s->p++;
        return v;
    }
    const char *start = s->p;
    while (s->p < s->end && (isalnum((unsigned char) *s->p) || *s->p == '_' || *s->p == '.')) {
        s->p++;
    }
    if (start == s->p) {
        s->error = "syntax error, unexpected character in expression";
        return 0;
    }
    zval constant;
    if (php_ini_is_word(start, s->p) &&
        php_ini_constant(start, s->p - start, &constant, s->tsrm_ls)) {
        long v = strtol(Z_STRVAL(constant), NULL, 10);
        zval_dtor(&constant);
        return v;
    }
    return strtol(start, NULL, 10);
}

static long php_ini_expr(php_ini_scanner *s)
{
    long v = php_ini_operand(s);
    while (!s->error) {
        php_ini_skip_space(s);
        if (s->p >= s->end || (*s->p != '|' && *s->p != '&' && *s->p != '^')) {
            break;
        }
        char op = *s->p++;
        long rhs = php_ini_operand(s);
        v = op == '|' ? (v | rhs) : op == '&' ? (v & rhs) : (v ^ rhs);
    }
    return v;
}

static bool php_ini_is_keyword(const char *start, size_t len, const char *const *words)
{
    for (; *words; words++) {
        if (strlen(*words) == len && strncasecmp(start, *words, len) == 0) {
            return true;
        }
    }
    return false;
}

/* Reads a bare value [start, end) into *out (emalloc'ed). */
static const char *php_ini_bare_value(const char *start, const char *end, char **out,
                                      uint *out_len, void ***tsrm_ls)
{
    static const char *const true_words[] = {"on", "yes", "true", NULL};
    static const char *const false_words[] = {"off", "no", "false", "none", "null", NULL};
    size_t len = end - start;

    if (php_ini_is_keyword(start, len, true_words)) {
        *out = estrndup("1", 1);
        *out_len = 1;
        return NULL;
    }
    if (php_ini_is_keyword(start, len, false_words)) {
        *out = estrndup("", 0);
        *out_len = 0;
        return NULL;
    }
    zval constant;
    if (php_ini_is_word(start, end) && php_ini_constant(start, len, &constant, tsrm_ls)) {
        *out = Z_STRVAL(constant);
        *out_len = Z_STRLEN(constant);
        return NULL;
    }
    if (memchr(start, '|', len) || memchr(start, '&', len) || memchr(start, '^', len) ||
        memchr(start, '~', len) || memchr(start, '!', len) || memchr(start, '(', len)) {
        php_ini_scanner s = {start, end, tsrm_ls, NULL};
        long v = php_ini_expr(&s);
        php_ini_skip_space(&s);
        if (!s.error && s.p < s.end) {
            s.error = "syntax error, unexpected character in expression";
        }
        if (s.error) {
            return s.error;
        }
        *out_len = zend_spprintf(out, 0, "%ld", v);
        return NULL;
    }
    *out = estrndup(start, len);
    *out_len = len;
    return NULL;
}

/* Reads a quoted value starting at the opening quote; *next is set past
** the closing one. */
static const char *php_ini_quoted_value(const char *p, const char *end, const char **next,
                                        char **out, uint *out_len)
{
    char quote = *p++;
    char *buf = (char *) emalloc(end - p + 1);
    uint len = 0;

    while (p < end && *p != quote) {
        if (quote == '"' && *p == '\\' && p + 1 < end && (p[1] == '"' || p[1] == '\\')) {
            p++;
        }
        buf[len++] = *p++;
    }
    if (p >= end) {
        efree(buf);
        return "syntax error, unexpected end of line, expecting closing quote";
    }
    buf[len] = '\0';
    *next = p + 1;
    *out = buf;
    *out_len = len;
    return NULL;
}

/* Parses the value part of one line: [start, end) after the '='. */
static const char *php_ini_value(const char *start, const char *end, char **out, uint *out_len,
                                 void ***tsrm_ls)
{
    php_ini_trim(&start, &end);
    if (start < end && (*start == '"' || *start == '\'')) {
        const char *next;
        const char *error = php_ini_quoted_value(start, end, &next, out, out_len);
        if (error) {
            return error;
        }
        while (next < end && isspace((unsigned char) *next)) {
            next++;
        }
        if (next < end && *next != ';') {
            efree(*out);
            return "syntax error, unexpected text after the closing quote";
        }
        return NULL;
    }
    const char *comment = (const char *) memchr(start, ';', end - start);
    if (comment) {
        end = comment;
        php_ini_trim(&start, &end);
    }
    return php_ini_bare_value(start, end, out, out_len, tsrm_ls);
}

/* The end of the line that starts at p. */
static const char *php_ini_line_end(const char *p, const char *end)
{
    const char *eol = (const char *) memchr(p, '\n', end - p);
    return eol ? eol : end;
}

PHPAPI int php_ini_parse_string(const char *text, size_t len, php_ini_pair_cb line,
                                php_ini_error_cb error, void *arg, void ***tsrm_ls)
{
    const char *p = text, *end = text + len;
    int lineno = 0;
    bool skipping_section = false;

    while (p < end) {
        const char *eol = php_ini_line_end(p, end);
        const char *start = p, *stop = eol;
        p = eol < end ? eol + 1 : end;
        lineno++;

        php_ini_trim(&start, &stop);
        if (start == stop || *start == ';') {
            continue;
        }
        if (*start == '[') {
            const char *close = (const char *) memchr(start, ']', stop - start);
            if (!close) {
                error(lineno, "syntax error, unexpected end of line, expecting ']'", arg);
                return FAILURE;
            }
            skipping_section = strncasecmp(start + 1, "PATH=", 5) == 0 ||
                               strncasecmp(start + 1, "HOST=", 5) == 0;
            continue;
        }
        const char *equals = (const char *) memchr(start, '=', stop - start);
        if (!equals) {
            error(lineno, "syntax error, unexpected end of line, expecting '='", arg);
            return FAILURE;
        }
        const char *name = start, *name_end = equals;
        php_ini_trim(&name, &name_end);
        if (name == name_end) {
            error(lineno, "syntax error, unexpected '='", arg);
            return FAILURE;
        }
        char *value;
        uint value_len;
        const char *message = php_ini_value(equals + 1, stop, &value, &value_len, tsrm_ls);
        if (message) {
            error(lineno, message, arg);
            return FAILURE;
        }
        if (!skipping_section) {
            line(name, name_end - name, value, value_len, arg);
        }
        efree(value);
    }
    return SUCCESS;
}
