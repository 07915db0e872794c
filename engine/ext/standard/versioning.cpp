/*
** versioning.cpp: version_compare(), PHP's ordering of version strings:
** numbers compare as numbers, and the named parts rank
** any-other < dev < alpha = a < beta = b < RC = rc < (a number) < pl = p.
*/
#include <ctype.h>
#include "ext/standard/php_string.h"

/* The version with '.' between every change from digits to other
** characters and in place of "-", "_", "+" and other punctuation. */
static char *php_canonicalize_version(const char *version)
{
    size_t len = strlen(version);
    // Each input character yields at most two output characters, a dot and itself, so twice the
    // length plus the NUL is enough.
    char *buf = (char *) safe_emalloc(len, 2, 1), *q = buf;
    const char *p = version;

    if (len == 0) {
        *buf = '\0';
        return buf;
    }
    auto is_digit = [](char c) { return isdigit((unsigned char) c) && c != '.'; };
    auto is_other = [](char c) { return !isdigit((unsigned char) c) && c != '.'; };
    // The first character is copied unconditionally, which makes q[-1] valid throughout the loop.
    char lp = *q++ = *p++;
    while (*p) {
        // Tested before the digit change below, which would otherwise copy the separator itself.
        // The q[-1] check folds runs, so 1--2 becomes 1.2.
        if (*p == '-' || *p == '_' || *p == '+') {
            if (q[-1] != '.') {
                *q++ = '.';
            }
        } else if ((is_other(lp) && is_digit(*p)) || (is_digit(lp) && is_other(*p))) {
            if (q[-1] != '.') {
                *q++ = '.';
            }
            *q++ = *p;
        } else if (!isalnum((unsigned char) *p)) {
            if (q[-1] != '.') {
                *q++ = '.';
            }
        } else {
            *q++ = *p;
        }
        // Remembers the input character, not the dot that may have been written for it.
        lp = *p++;
    }
    *q = '\0';
    return buf;
}

static int php_sign(long n)
{
    // Callers test for exactly -1 and 1, so differences are reduced to those values or 0.
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

/* The rank of a named part; "#" stands for a number. */
static int php_special_form_order(const char *form)
{
    static const struct {
        const char *name;
        int order;
    } forms[] = {{"dev", 0}, {"alpha", 1}, {"a", 1}, {"beta", 2}, {"b", 2}, {"RC", 3},
                 {"rc", 3},  {"#", 4},     {"pl", 5}, {"p", 5}};

    for (const auto &f : forms) {
        // Matches by prefix and case: devel ranks as dev and patch as p, while Alpha is unknown
        // and gets -1, below dev.
        if (!strncmp(form, f.name, strlen(f.name))) {
            return f.order;
        }
    }
    return -1;
}

static int php_compare_special_version_forms(const char *form1, const char *form2)
{
    // Two unknown names both rank -1 and so count as equal, whatever their spelling.
    return php_sign(php_special_form_order(form1) - php_special_form_order(form2));
}

static int php_version_compare(const char *orig_ver1, const char *orig_ver2)
{
    // An empty version sorts below any non-empty one.
    if (!*orig_ver1 || !*orig_ver2) {
        if (!*orig_ver1 && !*orig_ver2) {
            return 0;
        }
        return *orig_ver1 ? 1 : -1;
    }
    // The "#N#" passed in by the recursion below must stay whole; splitting would turn its last #
    // into a dot. Duplicating it lets both strings be freed the same way at the end.
    char *ver1 = orig_ver1[0] == '#' ? estrdup(orig_ver1) : php_canonicalize_version(orig_ver1);
    char *ver2 = orig_ver2[0] == '#' ? estrdup(orig_ver2) : php_canonicalize_version(orig_ver2);
    char *p1 = ver1, *p2 = ver2, *n1 = ver1, *n2 = ver2;
    int compare = 0;

    while (*p1 && *p2 && n1 && n2) {
        // Cuts the current part off in place. A NULL here means it was the last part, which ends
        // the loop after this round.
        if ((n1 = strchr(p1, '.')) != NULL) {
            *n1 = '\0';
        }
        if ((n2 = strchr(p2, '.')) != NULL) {
            *n2 = '\0';
        }
        int d1 = isdigit((unsigned char) *p1), d2 = isdigit((unsigned char) *p2);
        if (d1 && d2) {
            compare = php_sign(strtol(p1, NULL, 10) - strtol(p2, NULL, 10));
        } else if (!d1 && !d2) {
            compare = php_compare_special_version_forms(p1, p2);
        } else if (d1) {
            // A number against a name takes part as "#N#", rank 4: above rc, below pl.
            compare = php_compare_special_version_forms("#N#", p2);
        } else {
            compare = php_compare_special_version_forms(p1, "#N#");
        }
        if (compare != 0) {
            break;
        }
        if (n1) {
            p1 = n1 + 1;
        }
        if (n2) {
            p2 = n2 + 1;
        }
    }
    if (compare == 0) {
        /* the longer version decides by what it has more */
        if (n1) {
            // A further number makes the longer version greater, so 1.0.1 is above 1.0. A further
            // name is ranked against a number instead: for 1.0rc1 and 1.0 the rest is rc.1, rank 3
            // against 4, giving -1.
            compare = isdigit((unsigned char) *p1) ? 1 : php_version_compare(p1, "#N#");
        } else if (n2) {
            // The mirror case, with the arguments in the same order so that the sign still
            // describes the first version.
            compare = isdigit((unsigned char) *p2) ? -1 : php_version_compare("#N#", p2);
        }
    }
    efree(ver1);
    efree(ver2);
    return compare;
}

/* version_compare(string $version1, string $version2 [, string $operator]):
** -1, 0 or 1, or with an operator whether it holds (null for an unknown one) */
PHP_FUNCTION(version_compare)
{
    char *v1, *v2, *op = NULL;
    int v1_len, v2_len, op_len = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ss|s", &v1, &v1_len, &v2, &v2_len, &op,
                              &op_len) == FAILURE) {
        return;
    }
    int compare = php_version_compare(v1, v2);
    if (!op) {
        RETURN_LONG(compare);
    }
    // Comparing op_len characters takes in the NUL after "<", so "<=" and "<>" do not match here
    // and go on to their own tests.
    if (!strncmp(op, "<", op_len) || !strncmp(op, "lt", op_len)) {
        RETURN_BOOL(compare == -1);
    }
    if (!strncmp(op, "<=", op_len) || !strncmp(op, "le", op_len)) {
        // compare is only ever -1, 0 or 1, so excluding 1 leaves less or equal.
        RETURN_BOOL(compare != 1);
    }
    if (!strncmp(op, ">", op_len) || !strncmp(op, "gt", op_len)) {
        RETURN_BOOL(compare == 1);
    }
    if (!strncmp(op, ">=", op_len) || !strncmp(op, "ge", op_len)) {
        RETURN_BOOL(compare != -1);
    }
    if (!strncmp(op, "==", op_len) || !strncmp(op, "eq", op_len)) {
        RETURN_BOOL(compare == 0);
    }
    if (!strncmp(op, "!=", op_len) || !strncmp(op, "<>", op_len) || !strncmp(op, "ne", op_len)) {
        RETURN_BOOL(compare != 0);
    }
    RETURN_NULL();
}
