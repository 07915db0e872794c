/*
** string_compare.cpp: comparing strings: byte-wise (strcmp and its
** case-folding and length-limited forms, substr_compare), in natural
** order (numbers by value: "img12" after "img10"), and by similarity
** (similar_text, levenshtein).
*/
#include <ctype.h>
#include "ext/standard/php_string.h"

/* strcmp(string $str1, string $str2) */
PHP_FUNCTION(strcmp)
{
    char *s1, *s2;
    int s1_len, s2_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ss", &s1, &s1_len, &s2, &s2_len) ==
        FAILURE) {
        return;
    }
    // Both lengths are passed, so NUL bytes do not end the comparison. Callers should rely on the
    // sign of the result, not on a particular value.
    RETURN_LONG(zend_binary_strcmp(s1, s1_len, s2, s2_len));
}

/* strcasecmp(string $str1, string $str2) */
PHP_FUNCTION(strcasecmp)
{
    char *s1, *s2;
    int s1_len, s2_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ss", &s1, &s1_len, &s2, &s2_len) ==
        FAILURE) {
        return;
    }
    RETURN_LONG(zend_binary_strcasecmp(s1, s1_len, s2, s2_len));
}

// Does the work of strncmp and strncasecmp, which differ only in fold_case. At most len bytes of
// each string take part.
static void php_strncmp_common(INTERNAL_FUNCTION_PARAMETERS, int fold_case)
{
    char *s1, *s2;
    int s1_len, s2_len;
    long len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ssl", &s1, &s1_len, &s2, &s2_len,
                              &len) == FAILURE) {
        return;
    }
    // Must come before the casts to uint below, where -1 would turn into a huge limit and the
    // whole strings would be compared.
    if (len < 0) {
        zend_error(E_WARNING, "Length must be greater than or equal to 0");
        RETURN_FALSE;
    }
    if (fold_case) {
        RETURN_LONG(zend_binary_strncasecmp(s1, s1_len, s2, s2_len, (uint) len));
    }
    RETURN_LONG(zend_binary_strncmp(s1, s1_len, s2, s2_len, (uint) len));
}

/* strncmp(string $str1, string $str2, int $len) */
PHP_FUNCTION(strncmp)
{
    php_strncmp_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* strncasecmp(string $str1, string $str2, int $len) */
PHP_FUNCTION(strncasecmp)
{
    php_strncmp_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

// The bound is tested first, so the byte at end is never read. The cast is needed because isdigit
// is not defined for negative char values.
static inline int php_at_digit(const char *p, const char *end)
{
    return p < end && isdigit((unsigned char) *p);
}

/* Two runs of digits that begin with no zero: the longer run is the
** greater number; of equal lengths the first differing digit decides. */
static int php_compare_right(const char **a, const char *aend, const char **b, const char *bend)
{
    // Holds the first difference, which counts only if both runs end together. For "12" and "9" it
    // becomes -1 at the first digit, but the second run ends first and the result is 1. For "123"
    // and "125" the lengths match and the -1 stands.
    int bias = 0;

    for (;; (*a)++, (*b)++) {
        int da = php_at_digit(*a, aend), db = php_at_digit(*b, bend);
        if (!da && !db) {
            return bias;
        }
        if (!da) {
            return -1;
        }
        if (!db) {
            return 1;
        }
        if (!bias && **a != **b) {
            bias = **a < **b ? -1 : 1;
        }
    }
}

/* Runs of digits where one begins with a zero compare as fractions: the
** first differing digit decides. */
static int php_compare_left(const char **a, const char *aend, const char **b, const char *bend)
{
    // Here the length matters only when one run is the beginning of the other, and then the
    // shorter is less. "012" against "02" is settled at the second digit, 1 < 2, so "012" comes
    // first. On a result of 0 both pointers have moved past their runs, as in php_compare_right.
    for (;; (*a)++, (*b)++) {
        int da = php_at_digit(*a, aend), db = php_at_digit(*b, bend);
        if (!da && !db) {
            return 0;
        }
        if (!da) {
            return -1;
        }
        if (!db) {
            return 1;
        }
        if (**a != **b) {
            return **a < **b ? -1 : 1;
        }
    }
}

// Walks both strings in step, comparing digit runs as numbers and other bytes one at a time, and
// returns -1, 0 or 1. An empty string sorts before any other. Bytes are read only below aend and
// bend, with 0 standing for the end.
int strnatcmp_ex(const char *a, size_t a_len, const char *b, size_t b_len, int fold_case)
{
    const char *ap = a, *bp = b, *aend = a + a_len, *bend = b + b_len;
    int leading = 1;

    if (a_len == 0 || b_len == 0) {
        return a_len == b_len ? 0 : (a_len > b_len ? 1 : -1);
    }
    for (;;) {
        unsigned char ca = ap < aend ? *ap : 0, cb = bp < bend ? *bp : 0;

        /* leading zeros of the strings themselves do not count */
        while (leading && ca == '0' && php_at_digit(ap + 1, aend)) {
            // The last digit is always kept, because a zero is dropped only when another digit
            // follows: "007" is compared as "7", but "0" stays "0". This happens once, at the very
            // start; zeros in later runs select php_compare_left instead.
            ca = *++ap;
        }
        while (leading && cb == '0' && php_at_digit(bp + 1, bend)) {
            cb = *++bp;
        }
        leading = 0;

        // White space at this point is skipped on both sides, so "a  1" and "a 1" compare equal.
        while (ap < aend && isspace(ca)) {
            ca = ++ap < aend ? *ap : 0;
        }
        while (bp < bend && isspace(cb)) {
            cb = ++bp < bend ? *bp : 0;
        }

        if (isdigit(ca) && isdigit(cb)) {
            // A zero at the head of either run selects the comparison as fractions, otherwise the
            // runs compare by size. Both helpers advance ap and bp through the pointers passed to
            // them.
            int result = (ca == '0' || cb == '0') ? php_compare_left(&ap, aend, &bp, bend)
                                                  : php_compare_right(&ap, aend, &bp, bend);
            if (result != 0) {
                return result;
            }
            if (ap == aend && bp == bend) {
                return 0;
            }
            // The runs were equal and the pointers have moved past them, so ca and cb are stale
            // and must be read again before the comparison below.
            ca = ap < aend ? *ap : 0;
            cb = bp < bend ? *bp : 0;
        }
        if (fold_case) {
            // Folding to upper case also decides where the bytes between "Z" and "a" sort: "_"
            // (95) comes after "A" (65) and therefore after the letters.
            ca = (unsigned char) toupper(ca);
            cb = (unsigned char) toupper(cb);
        }
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        ++ap;
        ++bp;
        // The tests use >= because trailing white space may have brought a pointer to its end
        // already, and the increment then takes it one further. If just one string is used up, it
        // is the lesser.
        if (ap >= aend && bp >= bend) {
            return 0;
        }
        if (ap >= aend) {
            return -1;
        }
        if (bp >= bend) {
            return 1;
        }
    }
}

// Shared by strnatcmp and strnatcasecmp, which pass 0 or 1 for fold_case.
static void php_strnatcmp(INTERNAL_FUNCTION_PARAMETERS, int fold_case)
{
    char *s1, *s2;
    int s1_len, s2_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ss", &s1, &s1_len, &s2, &s2_len) ==
        FAILURE) {
        return;
    }
    RETURN_LONG(strnatcmp_ex(s1, s1_len, s2, s2_len, fold_case));
}

/* strnatcmp(string $str1, string $str2) */
PHP_FUNCTION(strnatcmp)
{
    php_strnatcmp(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* strnatcasecmp(string $str1, string $str2) */
PHP_FUNCTION(strnatcasecmp)
{
    php_strnatcmp(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* substr_compare(string $main_str, string $str, int $offset [, int $length
** [, bool $case_insensitivity = false]]) */
PHP_FUNCTION(substr_compare)
{
    char *s1, *s2;
    int s1_len, s2_len;
    long offset, len = 0;
    zend_bool cs = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ssl|lb", &s1, &s1_len, &s2, &s2_len,
                              &offset, &len, &cs) == FAILURE) {
        return;
    }
    // A length given explicitly must be positive, which leaves 0 free to mean "not given" further
    // down.
    if (ZEND_NUM_ARGS() >= 4 && len <= 0) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "The length must be greater than zero");
        RETURN_FALSE;
    }
    // A negative offset counts from the end of the main string, and one reaching too far back
    // starts at 0.
    if (offset < 0) {
        offset = s1_len + offset;
        if (offset < 0) {
            offset = 0;
        }
    }
    if (offset >= s1_len) {
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "The start position cannot exceed initial string length");
        RETURN_FALSE;
    }
    // Without a length the limit is the longer of the two parts, so a difference in length shows.
    // "abcde" from offset 2 against "cd" compares "cde" with "cd" over 3 bytes and is greater;
    // with a length of 2 they are equal.
    uint cmp_len = (uint) (len ? len : (s2_len > s1_len - offset ? s2_len : s1_len - offset));
    if (cs) {
        RETURN_LONG(zend_binary_strncasecmp(s1 + offset, s1_len - offset, s2, s2_len, cmp_len));
    }
    RETURN_LONG(zend_binary_strncmp(s1 + offset, s1_len - offset, s2, s2_len, cmp_len));
}

/* The first longest common substring of the two. */
static void php_similar_str(const char *txt1, int len1, const char *txt2, int len2, int *pos1,
                            int *pos2, int *max)
{
    *max = 0;
    // Tries each pair of starting points and measures the match from there, so the time grows with
    // the product of the lengths and of the match length.
    for (int p = 0; p < len1; p++) {
        for (int q = 0; q < len2; q++) {
            int l = 0;
            while (p + l < len1 && q + l < len2 && txt1[p + l] == txt2[q + l]) {
                l++;
            }
            // The strict comparison keeps the earliest of equally long matches. With no common
            // byte pos1 and pos2 are not written, so the caller has to set them.
            if (l > *max) {
                *max = l;
                *pos1 = p;
                *pos2 = q;
            }
        }
    }
}

/* The common substring and, recursively, what the parts left and right of
** it have in common. */
static int php_similar_char(const char *txt1, int len1, const char *txt2, int len2)
{
    int pos1 = 0, pos2 = 0, max;

    php_similar_str(txt1, len1, txt2, len2, &pos1, &pos2, &max);
    int sum = max;
    if (sum) {
        // A side is followed only if both strings have text there. The matched part is left out,
        // so the pieces get shorter and the recursion ends. "World" and "Word" share "Wor" (3),
        // nothing lies to the left, and "ld" and "d" on the right add 1, for a sum of 4.
        if (pos1 && pos2) {
            sum += php_similar_char(txt1, pos1, txt2, pos2);
        }
        if (pos1 + max < len1 && pos2 + max < len2) {
            sum += php_similar_char(txt1 + pos1 + max, len1 - pos1 - max, txt2 + pos2 + max,
                                    len2 - pos2 - max);
        }
    }
    return sum;
}

/* similar_text(string $first, string $second [, float &$percent]) */
PHP_FUNCTION(similar_text)
{
    char *t1, *t2;
    int t1_len, t2_len;
    zval *percent = NULL;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "ss|z", &t1, &t1_len, &t2, &t2_len,
                              &percent) == FAILURE) {
        return;
    }
    // Handled apart because the percentage would otherwise divide by zero.
    if (t1_len + t2_len == 0) {
        if (percent) {
            zval_dtor(percent);
            ZVAL_DOUBLE(percent, 0);
        }
        RETURN_LONG(0);
    }
    int sim = php_similar_char(t1, t1_len, t2, t2_len);
    if (percent) {
        // Releases the variable's old value before it is overwritten; a string or array held there
        // would otherwise leak.
        zval_dtor(percent);
        // Matched bytes count in both strings, hence 200 and not 100: "World" and "Word" give 4 *
        // 200 / 9, about 88.9, and equal strings give 100.
        ZVAL_DOUBLE(percent, sim * 200.0 / (t1_len + t2_len));
    }
    RETURN_LONG(sim);
}

// Bounds the work, which grows with the product of the lengths, to 255 * 255 = 65025 steps. Longer
// strings get a warning and -1.
#define LEVENSHTEIN_MAX_LENGTH 255

/* levenshtein(string $str1, string $str2 [, int $cost_ins, int $cost_rep, int $cost_del]) */
PHP_FUNCTION(levenshtein)
{
    char *s1, *s2;
    int l1, l2;
    long cost_ins = 1, cost_rep = 1, cost_del = 1;
    int argc = ZEND_NUM_ARGS();

    // The three costs are given together or not at all.
    if (argc != 2 && argc != 5) {
        WRONG_PARAM_COUNT;
    }
    if (zend_parse_parameters(argc, tsrm_ls, "ss|lll", &s1, &l1, &s2, &l2, &cost_ins, &cost_rep,
                              &cost_del) == FAILURE) {
        return;
    }
    if (l1 > LEVENSHTEIN_MAX_LENGTH || l2 > LEVENSHTEIN_MAX_LENGTH) {
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "Argument string(s) too long");
        RETURN_LONG(-1);
    }
    // With one string empty only one kind of edit is possible: inserting all of s2 here, or
    // deleting all of s1 below.
    if (l1 == 0) {
        RETURN_LONG(l2 * cost_ins);
    }
    if (l2 == 0) {
        RETURN_LONG(l1 * cost_del);
    }
    // Two rows of the edit table suffice. p1[j] is the cost of turning the bytes of s1 handled so
    // far into the first j bytes of s2, and p2 is the row being built for one more byte of s1.
    long *p1 = (long *) safe_emalloc(l2 + 1, sizeof(long), 0);
    long *p2 = (long *) safe_emalloc(l2 + 1, sizeof(long), 0);
    for (int i2 = 0; i2 <= l2; i2++) {
        p1[i2] = i2 * cost_ins;
    }
    for (int i1 = 0; i1 < l1; i1++) {
        p2[0] = p1[0] + cost_del;
        for (int i2 = 0; i2 < l2; i2++) {
            // c0 replaces the byte, or keeps it at no cost if equal; c1 deletes the byte of s1; c2
            // inserts the byte of s2. The cheapest is stored. For "ab" and "b" the rows are 0 1,
            // then 1 1, then 2 1, so the result is 1.
            long c0 = p1[i2] + (s1[i1] == s2[i2] ? 0 : cost_rep);
            long c1 = p1[i2 + 1] + cost_del;
            long c2 = p2[i2] + cost_ins;
            if (c1 < c0) {
                c0 = c1;
            }
            if (c2 < c0) {
                c0 = c2;
            }
            p2[i2 + 1] = c0;
        }
        // Exchanging the pointers makes the finished row the previous one without copying. After
        // the last round the final row is therefore in p1.
        long *tmp = p1;
        p1 = p2;
        p2 = tmp;
    }
    long result = p1[l2];
    efree(p1);
    efree(p2);
    RETURN_LONG(result);
}
