/*
** zend_compare.cpp: loose and strict comparison of values.
**
** Loose comparison first looks at the pair of types: numbers compare as
** numbers, two strings as numbers when both are numeric (else bytewise),
** null and booleans as booleans, arrays by size and then element by
** element. Any other pair is compared again once both operands are
** numbers. Strict comparison (===) wants the same type and the same value.
*/
#include <ctype.h>
#include <string.h>

#include "zend.h"
#include "zend_operators.h"
#include "zend/zend_operands.h"

// Orders and tests pairs of zvals for the comparison operators, and offers the byte string
// comparisons they rest on. compare_function is the centre: it writes a negative, zero or positive
// long into result, and the equality and smaller-than functions turn that sign into a boolean. It
// recurses through zend_compare_arrays for elements and through zend_compare_object_with for cast
// objects. is_identical_function is a separate path that converts nothing. In both paths SUCCESS
// or FAILURE tells whether the comparison could be made, while the answer itself is in result.
#define TYPE_PAIR(t1, t2) (((t1) << 4) | (t2))
// Evaluates n up to twice, so arguments with side effects do not belong here.
#define ZEND_NORMALIZE_BOOL(n) ((n) > 0 ? 1 : ((n) < 0 ? -1 : 0))

/* Beyond 2^53 doubles no longer tell consecutive integers apart. */
#define ZEND_DOUBLE_EXACT_MAX 9007199254740991.

static inline uint zend_min_len(uint a, uint b)
{
    return a < b ? a : b;
}

ZEND_API int zend_binary_strcmp(const char *s1, uint len1, const char *s2, uint len2)
{
    int retval;

    if (s1 == s2) {
        return 0;
    }
    // The common prefix decides first and the lengths break a tie: "abc" against "abcde" gives 3 -
    // 5 = -2. Callers may rely on the sign but not on the size of the result.
    retval = memcmp(s1, s2, zend_min_len(len1, len2));
    return retval ? retval : (int) (len1 - len2);
}

ZEND_API int zend_binary_strncmp(const char *s1, uint len1, const char *s2, uint len2,
                                 uint length)
{
    int retval;

    if (s1 == s2) {
        return 0;
    }
    // Both strings are treated as cut to length bytes. "ab" and "abcd" with length 3 agree on two
    // bytes and then give 2 - 3 = -1; with length 2 they are equal.
    retval = memcmp(s1, s2, zend_min_len(length, zend_min_len(len1, len2)));
    return retval ? retval : (int) (zend_min_len(length, len1) - zend_min_len(length, len2));
}

static int zend_casecmp_prefix(const char *s1, const char *s2, uint len)
{
    while (len--) {
        // tolower is defined for unsigned char values and EOF, so a plain char above 127 must not
        // reach it as a negative number. The folding follows the current locale.
        int c1 = tolower(*(const unsigned char *) s1++);
        int c2 = tolower(*(const unsigned char *) s2++);

        if (c1 != c2) {
            return c1 - c2;
        }
    }
    return 0;
}

ZEND_API int zend_binary_strcasecmp(const char *s1, uint len1, const char *s2, uint len2)
{
    int retval;

    if (s1 == s2) {
        return 0;
    }
    retval = zend_casecmp_prefix(s1, s2, zend_min_len(len1, len2));
    return retval ? retval : (int) (len1 - len2);
}

ZEND_API int zend_binary_strncasecmp(const char *s1, uint len1, const char *s2, uint len2,
                                     uint length)
{
    int retval;

    if (s1 == s2) {
        return 0;
    }
    retval = zend_casecmp_prefix(s1, s2, zend_min_len(length, zend_min_len(len1, len2)));
    return retval ? retval : (int) (zend_min_len(length, len1) - zend_min_len(length, len2));
}

// Reads the string fields directly, so both zvals must already be strings.
static int zend_binary_zval_strcmp(const zval *s1, const zval *s2)
{
    return zend_binary_strcmp(Z_STRVAL_P(s1), (uint) Z_STRLEN_P(s1), Z_STRVAL_P(s2),
                              (uint) Z_STRLEN_P(s2));
}

ZEND_API void zendi_smart_strcmp(zval *result, zval *s1, zval *s2)
{
    int ret1, ret2 = 0;
    // oflow2 and ret2 start at 0 because the second string is not parsed when the first is not
    // numeric.
    int oflow1, oflow2 = 0;
    long lval1 = 0, lval2 = 0;
    double dval1 = 0.0, dval2 = 0.0;

    // Returns 0 for a non-numeric string, else IS_LONG or IS_DOUBLE with the value in lval1 or
    // dval1. oflow1 becomes 1 or -1 for an integer too large or too small for a long.
    ret1 = is_numeric_string_ex(Z_STRVAL_P(s1), Z_STRLEN_P(s1), &lval1, &dval1, 0, &oflow1);
    if (ret1) {
        ret2 = is_numeric_string_ex(Z_STRVAL_P(s2), Z_STRLEN_P(s2), &lval2, &dval2, 0, &oflow2);
    }
    // One non-numeric side is enough to compare bytes: "10" and "1e1" are equal as numbers, while
    // "10" and "1e1x" differ as text.
    if (!ret1 || !ret2) {
        ZVAL_LONG(result, ZEND_NORMALIZE_BOOL(zend_binary_zval_strcmp(s1, s2)));
        return;
    }
    // With 64-bit longs, "9223372036854775808" and "9223372036854775809" both become the double
    // 2^63 and need their digits. With 32-bit longs, "3000000000" overflows as well but is exact
    // as a double, which is why the size is tested too.
    if (oflow1 != 0 && oflow1 == oflow2 && dval1 - dval2 == 0. &&
        ((oflow1 == 1 && dval1 > ZEND_DOUBLE_EXACT_MAX) ||
         (oflow1 == -1 && dval1 < -ZEND_DOUBLE_EXACT_MAX))) {
        /* integers past a long on the same side that the doubles cannot
        ** tell apart: only their digits can */
        ZVAL_LONG(result, ZEND_NORMALIZE_BOOL(zend_binary_zval_strcmp(s1, s2)));
        return;
    }
    if (ret1 == IS_DOUBLE || ret2 == IS_DOUBLE) {
        if (ret1 != IS_DOUBLE) {
            // The side of the overflow settles the order without rounding the long: "5" against
            // "99999999999999999999" has oflow2 = 1 and yields -1.
            if (oflow2) {
                /* a long against an integer beyond the longs */
                ZVAL_LONG(result, -1 * oflow2);
                return;
            }
            dval1 = (double) lval1;
        } else if (ret2 != IS_DOUBLE) {
            if (oflow1) {
                ZVAL_LONG(result, oflow1);
                return;
            }
            dval2 = (double) lval2;
        } else if (dval1 == dval2 && !isfinite(dval1)) {
            /* both overflowed to the same infinity: compare the digits */
            ZVAL_LONG(result, ZEND_NORMALIZE_BOOL(zend_binary_zval_strcmp(s1, s2)));
            return;
        }
        // Two equal infinities must not get this far: their difference is NaN, which the macro
        // turns into 0, so "1e1000" and "1e1001" would count as equal.
        ZVAL_LONG(result, ZEND_NORMALIZE_BOOL(dval1 - dval2));
        return;
    }
    ZVAL_LONG(result, lval1 > lval2 ? 1 : (lval1 < lval2 ? -1 : 0));
}

// Callback for zend_hash_compare. The table stores zval pointers, so z1 and z2 point at those
// pointers and need one more dereference.
static int hash_zval_compare_function(const void *z1, const void *z2, void ***tsrm_ls)
{
    zval result;

    if (compare_function(&result, *(zval **) z1, *(zval **) z2, tsrm_ls) == FAILURE) {
        // Elements that cannot be compared count as different, so the arrays do not come out
        // equal.
        return 1;
    }
    return (int) Z_LVAL(result);
}

ZEND_API void zend_compare_arrays(zval *result, zval *a1, zval *a2, void ***tsrm_ls)
{
    // The 0 asks for an unordered comparison: elements are matched by key, so arrays with the same
    // pairs in another order are equal. is_identical_function passes 1 instead.
    ZVAL_LONG(result, zend_hash_compare(Z_ARRVAL_P(a1), Z_ARRVAL_P(a2),
                                        hash_zval_compare_function, 0, tsrm_ls));
}

/* An object against a value of another type: the object cast to that type
** (sign 1: the object is op1), else the object is the greater. */
static int zend_compare_object_with(zval *result, zval *object, zval *other, int sign,
                                    void ***tsrm_ls)
{
    zval cast;
    int ret;

    if (zend_object_ops.cast(object, &cast, Z_TYPE_P(other), tsrm_ls) == FAILURE) {
        ZVAL_LONG(result, sign);
        return SUCCESS;
    }
    // The cast value takes the object's original place, left for sign 1 and right for -1, so the
    // sign of result needs no flipping.
    ret = sign > 0 ? compare_function(result, &cast, other, tsrm_ls)
                   : compare_function(result, other, &cast, tsrm_ls);
    // The cast can own memory, such as a string, and is released once the comparison has used it.
    zval_dtor(&cast);
    return ret;
}

ZEND_API int compare_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    // Declared outside the loop because op1 and op2 may point at these copies during the second
    // round.
    zval op1_copy, op2_copy;
    int converted = 0;

    // Runs at most twice. The first round looks for a direct case, and failing that turns both
    // operands into numbers; the second compares what came out. For "12" against 12 the string
    // becomes the long 12, and the LONG, LONG case then yields 0.
    for (;;) {
        switch (TYPE_PAIR(Z_TYPE_P(op1), Z_TYPE_P(op2))) {
            case TYPE_PAIR(IS_LONG, IS_LONG):
                // Compared rather than subtracted, since the difference of two longs can overflow.
                ZVAL_LONG(result, Z_LVAL_P(op1) > Z_LVAL_P(op2)
                                      ? 1
                                      : (Z_LVAL_P(op1) < Z_LVAL_P(op2) ? -1 : 0));
                return SUCCESS;
            case TYPE_PAIR(IS_DOUBLE, IS_LONG):
                ZVAL_LONG(result, ZEND_NORMALIZE_BOOL(Z_DVAL_P(op1) - (double) Z_LVAL_P(op2)));
                return SUCCESS;
            case TYPE_PAIR(IS_LONG, IS_DOUBLE):
                ZVAL_LONG(result, ZEND_NORMALIZE_BOOL((double) Z_LVAL_P(op1) - Z_DVAL_P(op2)));
                return SUCCESS;
            case TYPE_PAIR(IS_DOUBLE, IS_DOUBLE):
                // Equal values, like infinities included, are settled before any subtraction.
                if (Z_DVAL_P(op1) == Z_DVAL_P(op2)) {
                    ZVAL_LONG(result, 0);
                } else {
                    ZVAL_LONG(result, ZEND_NORMALIZE_BOOL(Z_DVAL_P(op1) - Z_DVAL_P(op2)));
                }
                return SUCCESS;
            case TYPE_PAIR(IS_ARRAY, IS_ARRAY):
                zend_compare_arrays(result, op1, op2, tsrm_ls);
                return SUCCESS;
            case TYPE_PAIR(IS_NULL, IS_NULL):
                ZVAL_LONG(result, 0);
                return SUCCESS;
            case TYPE_PAIR(IS_NULL, IS_BOOL):
                // Null counts as false, so it equals false and is smaller than true.
                ZVAL_LONG(result, Z_LVAL_P(op2) ? -1 : 0);
                return SUCCESS;
            case TYPE_PAIR(IS_BOOL, IS_NULL):
                ZVAL_LONG(result, Z_LVAL_P(op1) ? 1 : 0);
                return SUCCESS;
            case TYPE_PAIR(IS_BOOL, IS_BOOL):
                ZVAL_LONG(result, ZEND_NORMALIZE_BOOL(Z_LVAL_P(op1) - Z_LVAL_P(op2)));
                return SUCCESS;
            case TYPE_PAIR(IS_STRING, IS_STRING):
                zendi_smart_strcmp(result, op1, op2);
                return SUCCESS;
            case TYPE_PAIR(IS_NULL, IS_STRING):
                // Null is compared as an empty string, and the result is not normalized: against
                // "abc" it is 0 - 3 = -3. Users of result must therefore test its sign, not
                // compare it with -1 or 1.
                ZVAL_LONG(result, zend_binary_strcmp("", 0, Z_STRVAL_P(op2),
                                                     (uint) Z_STRLEN_P(op2)));
                return SUCCESS;
            case TYPE_PAIR(IS_STRING, IS_NULL):
                ZVAL_LONG(result, zend_binary_strcmp(Z_STRVAL_P(op1), (uint) Z_STRLEN_P(op1),
                                                     "", 0));
                return SUCCESS;
            case TYPE_PAIR(IS_OBJECT, IS_NULL):
                // An object is greater than null without any cast being tried.
                ZVAL_LONG(result, 1);
                return SUCCESS;
            case TYPE_PAIR(IS_NULL, IS_OBJECT):
                ZVAL_LONG(result, -1);
                return SUCCESS;
            case TYPE_PAIR(IS_OBJECT, IS_OBJECT):
                ZVAL_LONG(result, zend_object_ops.compare(op1, op2, tsrm_ls));
                return SUCCESS;
            default:
                break;
        }
        // Pairs of two objects, or an object and null, have returned above, so the other operand
        // here is some other type that the object can be cast to.
        if (Z_TYPE_P(op1) == IS_OBJECT) {
            return zend_compare_object_with(result, op1, op2, 1, tsrm_ls);
        }
        if (Z_TYPE_P(op2) == IS_OBJECT) {
            return zend_compare_object_with(result, op2, op1, -1, tsrm_ls);
        }
        if (!converted) {
            // Null and booleans are handled before the number conversion, so null against an empty
            // array compares false with false and gives 0, instead of reaching the rule that an
            // array is greater.
            if (Z_TYPE_P(op1) == IS_NULL) {
                op2 = zendi_convert_to_boolean(op2, &op2_copy, result);
                ZVAL_LONG(result, Z_LVAL_P(op2) ? -1 : 0);
                return SUCCESS;
            }
            if (Z_TYPE_P(op2) == IS_NULL) {
                op1 = zendi_convert_to_boolean(op1, &op1_copy, result);
                ZVAL_LONG(result, Z_LVAL_P(op1) ? 1 : 0);
                return SUCCESS;
            }
            if (Z_TYPE_P(op1) == IS_BOOL) {
                op2 = zendi_convert_to_boolean(op2, &op2_copy, result);
                // Both sides are 0 or 1 here: true against "0" gives 1 - 0 = 1.
                ZVAL_LONG(result, ZEND_NORMALIZE_BOOL(Z_LVAL_P(op1) - Z_LVAL_P(op2)));
                return SUCCESS;
            }
            if (Z_TYPE_P(op2) == IS_BOOL) {
                op1 = zendi_convert_to_boolean(op1, &op1_copy, result);
                ZVAL_LONG(result, ZEND_NORMALIZE_BOOL(Z_LVAL_P(op1) - Z_LVAL_P(op2)));
                return SUCCESS;
            }
            op1 = zendi_convert_scalar_to_number(op1, &op1_copy, result, tsrm_ls);
            op2 = zendi_convert_scalar_to_number(op2, &op2_copy, result, tsrm_ls);
            // Marks that conversion has been tried; without it a pair that still matches no case
            // would loop for ever.
            converted = 1;
        } else if (Z_TYPE_P(op1) == IS_ARRAY) {
            // An array stays an array through the number conversion, and it ranks above anything
            // that is not one: an array against 5 yields 1. Two arrays were dealt with in the
            // switch.
            ZVAL_LONG(result, 1);
            return SUCCESS;
        } else if (Z_TYPE_P(op2) == IS_ARRAY) {
            ZVAL_LONG(result, -1);
            return SUCCESS;
        } else {
            // result is set to 0 even though the comparison failed, so it looks like equality
            // unless the return value is checked.
            ZVAL_LONG(result, 0);
            return FAILURE;
        }
    }
}

ZEND_API int numeric_compare_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    // These are shallow copies that still share strings with the operands. The copy constructors
    // below give them their own, so that converting them to double leaves op1 and op2 untouched.
    zval op1_copy = *op1, op2_copy = *op2;

    zval_copy_ctor(&op1_copy);
    zval_copy_ctor(&op2_copy);
    convert_to_double(&op1_copy);
    convert_to_double(&op2_copy);
    ZVAL_LONG(result, ZEND_NORMALIZE_BOOL(Z_DVAL(op1_copy) - Z_DVAL(op2_copy)));
    return SUCCESS;
}

/* Compares the string forms of op1 and op2 with `cmp`. */
static int zend_compare_as_strings(zval *result, zval *op1, zval *op2,
                                   long (*cmp)(const zval *, const zval *))
{
    zval op1_copy, op2_copy;
    // Each flag is set when the operand was not a string and its text was built in the copy. Only
    // then is there something to compare from the copy and to destroy afterwards.
    int use_copy1 = 0, use_copy2 = 0;

    zend_make_printable_zval(op1, &op1_copy, &use_copy1);
    zend_make_printable_zval(op2, &op2_copy, &use_copy2);
    ZVAL_LONG(result, cmp(use_copy1 ? &op1_copy : op1, use_copy2 ? &op2_copy : op2));
    if (use_copy1) {
        zval_dtor(&op1_copy);
    }
    if (use_copy2) {
        zval_dtor(&op2_copy);
    }
    return SUCCESS;
}

static long zend_bytes_cmp(const zval *s1, const zval *s2)
{
    // Adapts the int comparison to the callback type, which returns long.
    return zend_binary_zval_strcmp(s1, s2);
}

static long zend_locale_cmp(const zval *s1, const zval *s2)
{
    // strcoll orders by the locale's collation rules and reads up to the terminator, so bytes
    // behind an embedded zero play no part.
    return strcoll(Z_STRVAL_P(s1), Z_STRVAL_P(s2));
}

ZEND_API int string_compare_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    return zend_compare_as_strings(result, op1, op2, zend_bytes_cmp);
}

ZEND_API int string_locale_compare_function(zval *result, zval *op1, zval *op2,
                                            void ***tsrm_ls)
{
    return zend_compare_as_strings(result, op1, op2, zend_locale_cmp);
}

static int hash_zval_identical_function(const void *z1, const void *z2, void ***tsrm_ls)
{
    zval result;

    /* the table walk wants 0 for "the same" */
    if (is_identical_function(&result, *(zval **) z1, *(zval **) z2, tsrm_ls) == FAILURE) {
        return 1;
    }
    return !Z_LVAL(result);
}

ZEND_API int is_identical_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    int identical;

    // Differing types settle it with no conversion: 1 and 1.0 are not identical, though
    // compare_function finds them equal.
    if (Z_TYPE_P(op1) != Z_TYPE_P(op2)) {
        ZVAL_BOOL(result, 0);
        return SUCCESS;
    }
    switch (Z_TYPE_P(op1)) {
        case IS_NULL:
            identical = 1;
            break;
        case IS_BOOL:
        case IS_LONG:
        case IS_RESOURCE:
            // Booleans, longs and resource numbers share the same integer field of the zval.
            identical = Z_LVAL_P(op1) == Z_LVAL_P(op2);
            break;
        case IS_DOUBLE:
            // Plain floating-point equality: NaN is not identical to itself, while 0.0 and -0.0
            // are identical.
            identical = Z_DVAL_P(op1) == Z_DVAL_P(op2);
            break;
        case IS_STRING:
            // Testing the lengths first keeps memcmp inside both strings; zero bytes count like
            // any others.
            identical = Z_STRLEN_P(op1) == Z_STRLEN_P(op2) &&
                        !memcmp(Z_STRVAL_P(op1), Z_STRVAL_P(op2), (size_t) Z_STRLEN_P(op1));
            break;
        case IS_ARRAY:
            // Two zvals sharing one table need no walk. Otherwise the 1 asks for an ordered
            // comparison, so the same pairs in another order are not identical.
            identical = Z_ARRVAL_P(op1) == Z_ARRVAL_P(op2) ||
                        zend_hash_compare(Z_ARRVAL_P(op1), Z_ARRVAL_P(op2),
                                          hash_zval_identical_function, 1, tsrm_ls) == 0;
            break;
        case IS_OBJECT:
            // Identity means the same instance, not equal contents. The handle is compared
            // together with the handler table it belongs to.
            identical = Z_OBJ_HT_P(op1) == Z_OBJ_HT_P(op2) &&
                        Z_OBJ_HANDLE_P(op1) == Z_OBJ_HANDLE_P(op2);
            break;
        default:
            ZVAL_BOOL(result, 0);
            return FAILURE;
    }
    ZVAL_BOOL(result, identical);
    return SUCCESS;
}

ZEND_API int is_not_identical_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    if (is_identical_function(result, op1, op2, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    // Flips the 0 or 1 in place; the boolean type set by is_identical_function stays. After a
    // failure result is left as false.
    Z_LVAL_P(result) = !Z_LVAL_P(result);
    return SUCCESS;
}

ZEND_API int is_equal_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    if (compare_function(result, op1, op2, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    // Replaces the long from compare_function with a boolean. On FAILURE the long is left in
    // result, so the return value has to be checked first.
    ZVAL_BOOL(result, Z_LVAL_P(result) == 0);
    return SUCCESS;
}

ZEND_API int is_not_equal_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    if (compare_function(result, op1, op2, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    ZVAL_BOOL(result, Z_LVAL_P(result) != 0);
    return SUCCESS;
}

ZEND_API int is_smaller_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    if (compare_function(result, op1, op2, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    // Testing the sign and not the value -1 matters, as null against "abc" leaves -3.
    ZVAL_BOOL(result, Z_LVAL_P(result) < 0);
    return SUCCESS;
}

ZEND_API int is_smaller_or_equal_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    if (compare_function(result, op1, op2, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    ZVAL_BOOL(result, Z_LVAL_P(result) <= 0);
    return SUCCESS;
}
