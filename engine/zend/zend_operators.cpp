/*
** zend_operators.cpp: the arithmetic, bitwise, string and logical
** operators, increment and decrement, and the opcode-to-operator tables.
**
** Every binary operator writes a fresh `result`; when `result` is also an
** operand (a compound assignment) the operand's old value is released as
** the result replaces it. Integer arithmetic that overflows a long gives a
** double; a division or modulo by zero warns and gives false, with FAILURE
** so that a caller evaluating constants leaves it for run time.
*/
#include <limits.h>
#include <string.h>

#include "zend.h"
#include "zend_operators.h"
#include "zend_string.h"
#include "zend_vm_opcodes.h"
#include "zend/zend_operands.h"

#define TYPE_PAIR(t1, t2) (((t1) << 4) | (t2))

// Type test that the arithmetic operators rely on after conversion. An array is the case it
// catches, since conversion leaves an array as it is.
static inline int zend_is_number(const zval *op)
{
    return Z_TYPE_P(op) == IS_LONG || Z_TYPE_P(op) == IS_DOUBLE;
}

// Expects a long or a double only: any type but IS_LONG is read through the double member, so
// callers first pass their operands through zend_numeric_operands.
static inline double zend_number_to_double(const zval *op)
{
    return Z_TYPE_P(op) == IS_LONG ? (double) Z_LVAL_P(op) : Z_DVAL_P(op);
}

/* Makes both operands numbers; arrays (with anything but an array, for
** `+`) cannot be, which is fatal. */
static int zend_numeric_operands(zval **op1, zval **op2, zval *op1_copy, zval *op2_copy,
                                 zval *result, void ***tsrm_ls)
{
    *op1 = zendi_convert_scalar_to_number(*op1, op1_copy, result, tsrm_ls);
    *op2 = zendi_convert_scalar_to_number(*op2, op2_copy, result, tsrm_ls);
    // Both operands are converted by now, so `[1] + 2` arrives here with one array still in place
    // and fails. add_function handles two arrays before calling this; for the other operators they
    // end here too.
    if (!zend_is_number(*op1) || !zend_is_number(*op2)) {
        zend_error(E_ERROR, "Unsupported operand types");
        return FAILURE;
    }
    return SUCCESS;
}

/* Array union: op1's elements, then those of op2 whose keys op1 lacks. */
static void zend_array_union(zval *result, zval *op1, zval *op2)
{
    zval *tmp;

    // The union of an array with itself adds no key, so `$a += $a` is already done. Returning also
    // keeps the merge from walking the table it inserts into.
    if (result == op1 && result == op2) {
        return;
    }
    if (result != op1) {
        *result = *op1;
        // The struct assignment shares op1's table; the copy constructor gives result a table of
        // its own. Without it the merge below would add op2's elements to op1 as well.
        zval_copy_ctor(result);
    }
    // The final 0 means existing keys are not overwritten: [0 => 'a'] + [0 => 'b', 1 => 'c'] gives
    // [0 => 'a', 1 => 'c']. Elements taken from op2 are shared by pointer, so zval_add_ref counts
    // the new holder of each.
    zend_hash_merge(Z_ARRVAL_P(result), Z_ARRVAL_P(op2), (copy_ctor_func_t) zval_add_ref,
                    (void *) &tmp, sizeof(zval *), 0);
}

// Two arrays give their union and everything else is added as numbers. The array test comes first
// because zend_numeric_operands would reject the pair.
ZEND_API int add_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    zval op1_copy, op2_copy;
    long lval;

    if (Z_TYPE_P(op1) == IS_ARRAY && Z_TYPE_P(op2) == IS_ARRAY) {
        zend_array_union(result, op1, op2);
        return SUCCESS;
    }
    if (zend_numeric_operands(&op1, &op2, &op1_copy, &op2_copy, result, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    // The type tests must precede the builtin, which reads both operands as longs. It stores a
    // wrapped sum on overflow, but then returns true and lval is ignored: LONG_MAX + 1 is added
    // again below as doubles.
    if (Z_TYPE_P(op1) == IS_LONG && Z_TYPE_P(op2) == IS_LONG &&
        !__builtin_add_overflow(Z_LVAL_P(op1), Z_LVAL_P(op2), &lval)) {
        ZVAL_LONG(result, lval);
    } else {
        ZVAL_DOUBLE(result, zend_number_to_double(op1) + zend_number_to_double(op2));
    }
    return SUCCESS;
}

// Works as add_function does but has no array case, so arrays are fatal here.
ZEND_API int sub_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    zval op1_copy, op2_copy;
    long lval;

    if (zend_numeric_operands(&op1, &op2, &op1_copy, &op2_copy, result, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    // An underflow takes the double branch as well: LONG_MIN - 1 does not fit a long, while 3 - 5
    // stays the long -2.
    if (Z_TYPE_P(op1) == IS_LONG && Z_TYPE_P(op2) == IS_LONG &&
        !__builtin_sub_overflow(Z_LVAL_P(op1), Z_LVAL_P(op2), &lval)) {
        ZVAL_LONG(result, lval);
    } else {
        ZVAL_DOUBLE(result, zend_number_to_double(op1) - zend_number_to_double(op2));
    }
    return SUCCESS;
}

// Any double operand makes the product a double, even a whole one: 2 * 1.5 gives 3.0, not the long
// 3.
ZEND_API int mul_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    zval op1_copy, op2_copy;

    if (zend_numeric_operands(&op1, &op2, &op1_copy, &op2_copy, result, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    if (Z_TYPE_P(op1) == IS_LONG && Z_TYPE_P(op2) == IS_LONG) {
        /* the exact product, rounded once when it leaves the longs */
        long long product = (long long) Z_LVAL_P(op1) * Z_LVAL_P(op2);

        // With a 32-bit long, 65536 * 65536 makes product 4294967296, which is above LONG_MAX, so
        // the result becomes a double.
        if (product > LONG_MAX || product < LONG_MIN) {
            ZVAL_DOUBLE(result, (double) product);
        } else {
            ZVAL_LONG(result, (long) product);
        }
    } else {
        ZVAL_DOUBLE(result, zend_number_to_double(op1) * zend_number_to_double(op2));
    }
    return SUCCESS;
}

// Shared by div_function and mod_function. An operand that is also the result has been converted
// to a number in place by then, so writing the boolean over it loses no string or other
// allocation.
static int zend_division_by_zero(zval *result)
{
    zend_error(E_WARNING, "Division by zero");
    ZVAL_BOOL(result, 0);
    return FAILURE;
}

// Gives a long only when two longs divide exactly; every other successful division gives a double.
ZEND_API int div_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    zval op1_copy, op2_copy;

    if (zend_numeric_operands(&op1, &op2, &op1_copy, &op2_copy, result, tsrm_ls) == FAILURE) {
        return FAILURE;
    }
    // Comparing as a double covers both number types in one test, negative zero included. Null and
    // non-numeric strings were converted to 0, so they count as zero divisors too.
    if (zend_number_to_double(op2) == 0) {
        return zend_division_by_zero(result);
    }
    if (Z_TYPE_P(op1) == IS_LONG && Z_TYPE_P(op2) == IS_LONG) {
        long a = Z_LVAL_P(op1), b = Z_LVAL_P(op2);

        // Has to come before the `%` below: the quotient, -LONG_MIN, is one more than LONG_MAX,
        // and both `/` and `%` on that pair are undefined for longs.
        if (b == -1 && a == LONG_MIN) {
            ZVAL_DOUBLE(result, (double) LONG_MIN / -1);
        } else if (a % b == 0) {
            ZVAL_LONG(result, a / b);
        } else {
            ZVAL_DOUBLE(result, (double) a / b);
        }
    } else {
        ZVAL_DOUBLE(result, zend_number_to_double(op1) / zend_number_to_double(op2));
    }
    return SUCCESS;
}

// Works on longs alone, so fractions are dropped before the division: 7.9 % 3 is 7 % 3, which is
// 1. The sign follows the left operand: -7 % 3 is -1.
ZEND_API int mod_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    zval op1_copy, op2_copy;
    long op1_lval;

    op1 = zendi_convert_to_long(op1, &op1_copy, result);
    // The left value is saved before op2 is converted, so nothing that conversion writes can
    // change it.
    op1_lval = Z_LVAL_P(op1);
    op2 = zendi_convert_to_long(op2, &op2_copy, result);
    // The test is on the converted long, so a divisor of 0.5 becomes 0 and counts as a division by
    // zero.
    if (Z_LVAL_P(op2) == 0) {
        return zend_division_by_zero(result);
    }
    /* x % -1 is 0, also where LONG_MIN / -1 would trap */
    ZVAL_LONG(result, Z_LVAL_P(op2) == -1 ? 0 : op1_lval % Z_LVAL_P(op2));
    return SUCCESS;
}

ZEND_API int boolean_xor_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    zval op1_copy, op2_copy;

    op1 = zendi_convert_to_boolean(op1, &op1_copy, result);
    op2 = zendi_convert_to_boolean(op2, &op2_copy, result);
    // A converted boolean holds 0 or 1, so the bitwise `^` is a logical exclusive or: 1 ^ 1 gives
    // 0 and 1 ^ 0 gives 1.
    ZVAL_BOOL(result, Z_LVAL_P(op1) ^ Z_LVAL_P(op2));
    return SUCCESS;
}

// Takes any type, since the operand is first reduced to a boolean; there is no failing case.
ZEND_API int boolean_not_function(zval *result, zval *op1, void ***tsrm_ls)
{
    zval op1_copy;

    op1 = zendi_convert_to_boolean(op1, &op1_copy, result);
    ZVAL_BOOL(result, !Z_LVAL_P(op1));
    return SUCCESS;
}

// Converts no operand beforehand: only longs, doubles and strings are accepted, and null, booleans
// and arrays are fatal. A string is inverted byte by byte and stays a string of the same length,
// even when it looks numeric.
ZEND_API int bitwise_not_function(zval *result, zval *op1, void ***tsrm_ls)
{
    switch (Z_TYPE_P(op1)) {
        case IS_LONG:
            ZVAL_LONG(result, ~Z_LVAL_P(op1));
            return SUCCESS;
        case IS_DOUBLE:
            // The fraction goes before the bits are inverted: 2.7 becomes 2, and ~2 is -3.
            ZVAL_LONG(result, ~zend_dval_to_lval(Z_DVAL_P(op1)));
            return SUCCESS;
        case IS_STRING: {
            int len = Z_STRLEN_P(op1);
            // The bytes are inverted in a copy so that op1's own string, which other zvals may
            // share if it is interned, stays as it was.
            char *str = estrndup(Z_STRVAL_P(op1), (uint) len);

            for (int i = 0; i < len; i++) {
                str[i] = (char) ~str[i];
            }
            // The last argument 0 hands `str` itself to result without another copy, so result now
            // owns it.
            ZVAL_STRINGL(result, str, len, 0);
            return SUCCESS;
        }
        default:
            zend_error(E_ERROR, "Unsupported operand types");
            return FAILURE;
    }
}

typedef enum { ZEND_BW_OR_OP, ZEND_BW_AND_OP, ZEND_BW_XOR_OP } zend_bitwise_op;

/* Two strings combine byte by byte: `|` keeps the longer one's tail,
** `&` and `^` stop with the shorter. */
static void zend_bitwise_strings(zval *result, zval *op1, zval *op2, zend_bitwise_op op)
{
    zval *longer = Z_STRLEN_P(op1) >= Z_STRLEN_P(op2) ? op1 : op2;
    zval *shorter = longer == op1 ? op2 : op1;
    // The base supplies both the length of the result and its starting bytes. For `|` the loop
    // covers only the shorter length, so the rest of the longer string survives unchanged: "AB" |
    // " " gives "aB".
    zval *base = op == ZEND_BW_OR_OP ? longer : shorter;
    int len = Z_STRLEN_P(base);
    char *str = estrndup(Z_STRVAL_P(base), (uint) len);
    const char *other = Z_STRVAL_P(base == longer ? shorter : longer);

    for (int i = 0; i < Z_STRLEN_P(shorter); i++) {
        switch (op) {
            case ZEND_BW_OR_OP:
                str[i] |= other[i];
                break;
            case ZEND_BW_AND_OP:
                str[i] &= other[i];
                break;
            case ZEND_BW_XOR_OP:
                str[i] ^= other[i];
                break;
        }
    }
    // Must wait until the loop is over, since `other` may point into this very string. `str` is a
    // separate copy, so it outlives the release.
    if (result == op1) {
        str_efree(Z_STRVAL_P(result));
    }
    ZVAL_STRINGL(result, str, len, 0);
}

// Common body of the three bitwise operators. Two strings are combined as bytes, any other pair as
// longs: "12" & "9" gives the string "1", but "12" & 9 gives the long 8.
static int zend_bitwise(zval *result, zval *op1, zval *op2, zend_bitwise_op op)
{
    zval op1_copy, op2_copy;
    long lval;

    if (Z_TYPE_P(op1) == IS_STRING && Z_TYPE_P(op2) == IS_STRING) {
        zend_bitwise_strings(result, op1, op2, op);
        return SUCCESS;
    }
    op1 = zendi_convert_to_long(op1, &op1_copy, result);
    op2 = zendi_convert_to_long(op2, &op2_copy, result);
    switch (op) {
        case ZEND_BW_OR_OP:
            lval = Z_LVAL_P(op1) | Z_LVAL_P(op2);
            break;
        case ZEND_BW_AND_OP:
            lval = Z_LVAL_P(op1) & Z_LVAL_P(op2);
            break;
        // Stands for ZEND_BW_XOR_OP; as the default it also ensures lval is set on every path.
        default:
            lval = Z_LVAL_P(op1) ^ Z_LVAL_P(op2);
            break;
    }
    ZVAL_LONG(result, lval);
    return SUCCESS;
}

ZEND_API int bitwise_or_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    return zend_bitwise(result, op1, op2, ZEND_BW_OR_OP);
}

ZEND_API int bitwise_and_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    return zend_bitwise(result, op1, op2, ZEND_BW_AND_OP);
}

ZEND_API int bitwise_xor_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    return zend_bitwise(result, op1, op2, ZEND_BW_XOR_OP);
}

/* Shift counts are taken modulo 32, as the processor takes them. */
#define ZEND_SHIFT_MASK 31

// A count of 33 is masked to 1, so 1 << 33 gives 2, and a count of -1 becomes 31. The shift runs
// on an unsigned long because shifting a negative long left is not defined in every language
// version.
ZEND_API int shift_left_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    zval op1_copy, op2_copy;
    long op1_lval;

    op1 = zendi_convert_to_long(op1, &op1_copy, result);
    op1_lval = Z_LVAL_P(op1);
    op2 = zendi_convert_to_long(op2, &op2_copy, result);
    ZVAL_LONG(result, (long) ((unsigned long) op1_lval << (Z_LVAL_P(op2) & ZEND_SHIFT_MASK)));
    return SUCCESS;
}

// Shifts the signed value, so the sign is kept: -8 >> 1 gives -4. The count is masked as in
// shift_left_function.
ZEND_API int shift_right_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    zval op1_copy, op2_copy;
    long op1_lval;

    op1 = zendi_convert_to_long(op1, &op1_copy, result);
    op1_lval = Z_LVAL_P(op1);
    op2 = zendi_convert_to_long(op2, &op2_copy, result);
    ZVAL_LONG(result, op1_lval >> (Z_LVAL_P(op2) & ZEND_SHIFT_MASK));
    return SUCCESS;
}

// Joins the printable forms of both operands. When result is op1 and already a string, that string
// is extended in place, so repeated `.=` need not build a new one each time; otherwise a new
// buffer is filled.
ZEND_API int concat_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    zval op1_copy, op2_copy;
    int use_copy1 = 0, use_copy2 = 0;
    int len1, len2;

    // Both printable copies are made before anything is released, so op2 is still readable if it
    // is the same zval as op1. Each flag says whether the holder was filled and must be destroyed
    // at the end.
    zend_make_printable_zval(op1, &op1_copy, &use_copy1);
    zend_make_printable_zval(op2, &op2_copy, &use_copy2);
    if (use_copy1) {
        /* op1 is not the string the result grows from: it goes now */
        if (result == op1) {
            zval_dtor(op1);
        }
        op1 = &op1_copy;
    }
    if (use_copy2) {
        op2 = &op2_copy;
    }
    // Both lengths are saved now, because growing the result below changes the length of op2 as
    // well when it is the same zval.
    len1 = Z_STRLEN_P(op1);
    len2 = Z_STRLEN_P(op2);
    // Two ints of at most INT_MAX cannot wrap when added as unsigned, so the test sees the true
    // total. Past it, len1 + len2 is safe as an int.
    if ((unsigned) len1 + (unsigned) len2 > INT_MAX) {
        zend_error(E_ERROR, "String size overflow");
        return FAILURE;
    }
    // An interned string lies in a shared arena and cannot be reallocated, so it takes the other
    // branch. If op1 was converted, op1 now points to the holder and this test is false too.
    if (result == op1 && !IS_INTERNED(Z_STRVAL_P(op1))) {
        /* grow the result's own string (op2 may be the same zval) */
        Z_STRVAL_P(result) = (char *) erealloc(Z_STRVAL_P(result), (size_t) (len1 + len2) + 1);
        // For `$a .= $a` with "ab", op2 sees the reallocated block; its first two bytes are copied
        // to offset 2, giving "abab". Source and target touch but do not overlap.
        memcpy(Z_STRVAL_P(result) + len1, Z_STRVAL_P(op2), (size_t) len2);
        Z_STRVAL_P(result)[len1 + len2] = '\0';
        Z_STRLEN_P(result) = len1 + len2;
    } else {
        char *buf = (char *) emalloc((size_t) (len1 + len2) + 1);

        memcpy(buf, Z_STRVAL_P(op1), (size_t) len1);
        memcpy(buf + len1, Z_STRVAL_P(op2), (size_t) len2);
        buf[len1 + len2] = '\0';
        ZVAL_STRINGL(result, buf, len1 + len2, 0);
    }
    // op1 and op2 were pointed at their holders above, so these calls free the temporary copies
    // and not the caller's operands.
    if (use_copy1) {
        zval_dtor(op1);
    }
    if (use_copy2) {
        zval_dtor(op2);
    }
    return SUCCESS;
}

/* The string after `str` in the sequence a..z, A..Z, 0..9 with carry, the
** way Perl counts: "a" -> "b", "Az" -> "Ba", "zz" -> "aaa", "a9" -> "b0".
** It stops at the first byte (from the end) that is no letter or digit. */
static void increment_string(zval *str)
{
    enum { NUMERIC, UPPER_CASE, LOWER_CASE } last = NUMERIC;
    int pos = Z_STRLEN_P(str) - 1;
    int carry = 0;
    char *s;

    if (Z_STRLEN_P(str) == 0) {
        str_efree(Z_STRVAL_P(str));
        ZVAL_STRINGL(str, "1", 1, 1);
        return;
    }
    // The loop writes into the bytes and a final carry frees them, neither of which may happen to
    // an interned string.
    if (IS_INTERNED(Z_STRVAL_P(str))) {
        Z_STRVAL_P(str) = estrndup(Z_STRVAL_P(str), (uint) Z_STRLEN_P(str));
    }
    s = Z_STRVAL_P(str);
    for (; pos >= 0; pos--) {
        char ch = s[pos];

        if (ch >= 'a' && ch <= 'z') {
            // The carry means the next byte to the left must advance too. In "Az", 'z' wraps to
            // 'a' with carry, then 'A' becomes 'B' without, and the loop ends with "Ba".
            carry = ch == 'z';
            s[pos] = carry ? 'a' : (char) (ch + 1);
            last = LOWER_CASE;
        } else if (ch >= 'A' && ch <= 'Z') {
            carry = ch == 'Z';
            s[pos] = carry ? 'A' : (char) (ch + 1);
            last = UPPER_CASE;
        } else if (ch >= '0' && ch <= '9') {
            carry = ch == '9';
            s[pos] = carry ? '0' : (char) (ch + 1);
            last = NUMERIC;
        } else {
            // Drops a pending carry at this byte: "a-9" becomes "a-0", with the 'a' untouched and
            // no character added.
            carry = 0;
        }
        if (!carry) {
            break;
        }
    }
    if (carry) {
        /* the carry runs off the front: a new first character */
        int len = Z_STRLEN_P(str);
        // One byte for the new first character and one for the terminator. `last` holds the kind
        // of the leftmost byte, which picks that character: "Zz" becomes "AAa" and "zz" becomes
        // "aaa".
        char *t = (char *) emalloc((size_t) len + 2);

        memcpy(t + 1, s, (size_t) len);
        t[len + 1] = '\0';
        t[0] = last == NUMERIC ? '1' : (last == UPPER_CASE ? 'A' : 'a');
        efree(s);
        Z_STRVAL_P(str) = t;
        Z_STRLEN_P(str) = len + 1;
    }
}

// Changes op1 in place. A numeric string turns into a number, any other string goes through
// increment_string, and null becomes 1. Booleans, arrays and other types are left unchanged with
// FAILURE.
ZEND_API int increment_function(zval *op1)
{
    long lval;
    double dval;

    switch (Z_TYPE_P(op1)) {
        case IS_LONG:
            if (Z_LVAL_P(op1) == LONG_MAX) {
                ZVAL_DOUBLE(op1, (double) LONG_MAX + 1);
            } else {
                Z_LVAL_P(op1)++;
            }
            return SUCCESS;
        case IS_DOUBLE:
            Z_DVAL_P(op1) = Z_DVAL_P(op1) + 1;
            return SUCCESS;
        case IS_NULL:
            ZVAL_LONG(op1, 1);
            return SUCCESS;
        case IS_STRING:
            switch (is_numeric_string(Z_STRVAL_P(op1), Z_STRLEN_P(op1), &lval, &dval, 0)) {
                case IS_LONG:
                    // Safe to release here because lval already holds the parsed value; the macros
                    // below overwrite the string pointer without freeing it.
                    str_efree(Z_STRVAL_P(op1));
                    if (lval == LONG_MAX) {
                        ZVAL_DOUBLE(op1, (double) lval + 1);
                    } else {
                        ZVAL_LONG(op1, lval + 1);
                    }
                    break;
                case IS_DOUBLE:
                    str_efree(Z_STRVAL_P(op1));
                    ZVAL_DOUBLE(op1, dval + 1);
                    break;
                default:
                    increment_string(op1);
                    break;
            }
            return SUCCESS;
        default:
            return FAILURE;
    }
}

// Not the mirror of increment_function: null falls to the default and stays null with FAILURE, and
// a non-numeric string is left unchanged though SUCCESS is returned. An empty string becomes the
// long -1.
ZEND_API int decrement_function(zval *op1)
{
    long lval;
    double dval;

    switch (Z_TYPE_P(op1)) {
        case IS_LONG:
            if (Z_LVAL_P(op1) == LONG_MIN) {
                ZVAL_DOUBLE(op1, (double) LONG_MIN - 1);
            } else {
                Z_LVAL_P(op1)--;
            }
            return SUCCESS;
        case IS_DOUBLE:
            Z_DVAL_P(op1) = Z_DVAL_P(op1) - 1;
            return SUCCESS;
        case IS_STRING:
            /* strings only count up; a numeric one counts down as its number */
            if (Z_STRLEN_P(op1) == 0) {
                str_efree(Z_STRVAL_P(op1));
                ZVAL_LONG(op1, -1);
                return SUCCESS;
            }
            switch (is_numeric_string(Z_STRVAL_P(op1), Z_STRLEN_P(op1), &lval, &dval, 0)) {
                case IS_LONG:
                    str_efree(Z_STRVAL_P(op1));
                    // LONG_MIN has no predecessor among the longs, so the step is made in doubles.
                    if (lval == LONG_MIN) {
                        ZVAL_DOUBLE(op1, (double) lval - 1);
                    } else {
                        ZVAL_LONG(op1, lval - 1);
                    }
                    break;
                case IS_DOUBLE:
                    str_efree(Z_STRVAL_P(op1));
                    ZVAL_DOUBLE(op1, dval - 1);
                    break;
                default:
                    break;
            }
            return SUCCESS;
        default:
            return FAILURE;
    }
}

// An assigning opcode shares the function of its plain operator; the caller makes it an assignment
// by passing the same zval as result and op1. Opcodes without a binary operator give NULL, so
// callers must test before calling.
ZEND_API binary_op_type get_binary_op(int opcode)
{
    switch (opcode) {
        case ZEND_ADD:
        case ZEND_ASSIGN_ADD:
            return add_function;
        case ZEND_SUB:
        case ZEND_ASSIGN_SUB:
            return sub_function;
        case ZEND_MUL:
        case ZEND_ASSIGN_MUL:
            return mul_function;
        case ZEND_DIV:
        case ZEND_ASSIGN_DIV:
            return div_function;
        case ZEND_MOD:
        case ZEND_ASSIGN_MOD:
            return mod_function;
        case ZEND_SL:
        case ZEND_ASSIGN_SL:
            return shift_left_function;
        case ZEND_SR:
        case ZEND_ASSIGN_SR:
            return shift_right_function;
        case ZEND_CONCAT:
        case ZEND_ASSIGN_CONCAT:
            return concat_function;
        case ZEND_IS_IDENTICAL:
            return is_identical_function;
        case ZEND_IS_NOT_IDENTICAL:
            return is_not_identical_function;
        case ZEND_IS_EQUAL:
            return is_equal_function;
        case ZEND_IS_NOT_EQUAL:
            return is_not_equal_function;
        case ZEND_IS_SMALLER:
            return is_smaller_function;
        case ZEND_IS_SMALLER_OR_EQUAL:
            return is_smaller_or_equal_function;
        case ZEND_BW_OR:
        case ZEND_ASSIGN_BW_OR:
            return bitwise_or_function;
        case ZEND_BW_AND:
        case ZEND_ASSIGN_BW_AND:
            return bitwise_and_function;
        case ZEND_BW_XOR:
        case ZEND_ASSIGN_BW_XOR:
            return bitwise_xor_function;
        case ZEND_BOOL_XOR:
            return boolean_xor_function;
        default:
            return NULL;
    }
}

// Covers only the two operators that write a separate result; increment and decrement work in
// place on one zval and have no entry. Other opcodes give NULL.
ZEND_API unary_op_type get_unary_op(int opcode)
{
    switch (opcode) {
        case ZEND_BW_NOT:
            return bitwise_not_function;
        case ZEND_BOOL_NOT:
            return boolean_not_function;
        default:
            return NULL;
    }
}
