/*
** zend_conversions.cpp: giving a value another type, in place.
**
** The convert_* functions change a zval to one type and release what it
** held; the zendi_* readers give the operators an operand as the type they
** need without touching it. Both follow the engine's rules: strings become
** integers as strtol reads them, numbers as is_numeric_string reads them,
** doubles print with `precision` significant digits. Objects are asked
** through zend_object_ops, which the object model fills in.
*/
#include <limits.h>
#include <stdlib.h>

#include "zend.h"
#include "zend_API.h"
#include "zend_globals.h"
#include "zend_list.h"
#include "zend_operators.h"
#include "zend_strtod.h"
#include "main/snprintf.h"
#include "zend/zend_operands.h"

// Turns values from one type into another for casts, operators and output. Values other than
// objects are read by three shared helpers, zend_long_of, zend_number_of_string and
// zend_string_of, and the public functions differ in where they put the result: over the operand,
// in a holder supplied by the caller, or in a printable copy. Objects go through the hooks in this
// table, which are called without a check, so they must be set before the first object arrives. An
// in-place conversion computes the new value first and releases the old one after, because the one
// is read from the other.
ZEND_API zend_object_operators zend_object_ops;

#define ZEND_DEFAULT_PRECISION 14

ZEND_API long zend_dval_to_lval(double d)
{
    // NAN is the one value that differs from itself. It is tested first because both range
    // comparisons are false for it, and it would otherwise reach the plain cast, whose result is
    // undefined.
    if (d != d) {
        /* NAN: what the processor's conversion gives */
        return LONG_MIN;
    }
    if (d > LONG_MAX || d < LONG_MIN) {
        /* Out of range the value wraps modulo 2^32, as it does through a
        ** 64-bit integer; beyond 64 bits (INF too) nothing is left of it. */
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
            // Where long has 32 bits, 3000000000.0 becomes 3000000000 - 4294967296 = -1294967296.
            return (long) (unsigned long) (long long) d;
        }
        return 0;
    }
    return (long) d;
}

/* The significant digits a double prints with: the thread's "precision"
** setting once the executor globals exist. */
static int zend_precision(void)
{
    // The id is zero until the globals have been allocated; reading EG(precision) before that
    // would reach for storage that is not there.
    if (!executor_globals_id) {
        return ZEND_DEFAULT_PRECISION;
    }
    TSRMLS_FETCH();
    return (int) EG(precision);
}

ZEND_API int zend_format_double(char *buf, size_t size, double d, int precision)
{
    return ap_php_snprintf(buf, size, "%.*G", precision, d);
}

/* Gives the object in `op` the type `ctype` through its class; a class
** without such a form is an error the script may handle, and `op` stays. */
static void zend_convert_object_to_type(zval *op, int ctype, void ***tsrm_ls)
{
    zval dst;

    // The hook writes to a separate zval, so a refusal leaves op as it was. Nothing is returned:
    // the callers look at the type of op afterwards to learn whether it worked.
    if (zend_object_ops.cast(op, &dst, ctype, tsrm_ls) == FAILURE) {
        // A zval with nothing but a type, made so that zend_zval_type_name can name the type that
        // was wanted.
        zval type_of;

        Z_TYPE(type_of) = (zend_uchar) ctype;
        zend_error(E_RECOVERABLE_ERROR, "Object of class %s could not be converted to %s",
                   zend_object_ops.class_name(op, tsrm_ls), zend_zval_type_name(&type_of));
        return;
    }
    // The object is released once its replacement exists. Then just the value and the type are
    // moved over, so op keeps its own reference count and reference flag.
    zval_dtor(op);
    op->value = dst.value;
    Z_TYPE_P(op) = (zend_uchar) ctype;
}

/* The integer value of anything but an object, as a cast to int gives it. */
static long zend_long_of(const zval *op, int base)
{
    switch (Z_TYPE_P(op)) {
        case IS_NULL:
            return 0;
        case IS_BOOL:
        case IS_LONG:
        case IS_RESOURCE:
            return Z_LVAL_P(op);
        case IS_DOUBLE:
            return zend_dval_to_lval(Z_DVAL_P(op));
        case IS_STRING:
            // Reads the leading digits and ignores the rest: "12abc" gives 12, "abc" gives 0 and
            // "1e3" gives 1. A number out of range is clamped to LONG_MIN or LONG_MAX. base
            // matters in this case alone; with 16, "1A" gives 26.
            return strtol(Z_STRVAL_P(op), NULL, base);
        case IS_ARRAY:
            // An array counts as 1 or 0 for filled or empty, not as its number of elements.
            return zend_hash_num_elements(Z_ARRVAL_P(op)) ? 1 : 0;
        default:
            zend_error(E_WARNING, "Cannot convert to ordinal value");
            return 0;
    }
}

/* A numeric string's value into `out` (0 when the string is no number). */
static void zend_number_of_string(const zval *str, zval *out)
{
    long lval = 0;
    double dval;

    // lval starts at 0 and keeps that value when the string is no number. The last argument lets
    // trailing text pass, so "12abc" gives 12. Unlike zend_long_of, this understands exponents:
    // "1e3" becomes the double 1000.
    if (is_numeric_string(Z_STRVAL_P(str), Z_STRLEN_P(str), &lval, &dval, 1) == IS_DOUBLE) {
        ZVAL_DOUBLE(out, dval);
    } else {
        ZVAL_LONG(out, lval);
    }
}

/* The string form of anything but an object, into `str` (a new string). */
static void zend_string_of(const zval *op, zval *str)
{
    // Callers deal with strings and objects before coming here; either would fall to the default
    // case and come out as an empty string. FALSE and NULL reach the empty string on purpose
    // through break.
    switch (Z_TYPE_P(op)) {
        case IS_BOOL:
            if (Z_LVAL_P(op)) {
                ZVAL_STRINGL(str, "1", 1, 1);
                return;
            }
            break;
        case IS_LONG:
            Z_STRLEN_P(str) = zend_spprintf(&Z_STRVAL_P(str), 0, "%ld", Z_LVAL_P(op));
            Z_TYPE_P(str) = IS_STRING;
            return;
        case IS_DOUBLE:
            // With a precision of 14, one third prints as 0.33333333333333. The formatter
            // allocates the buffer and returns its length, so the zval is filled in by hand
            // instead of through a macro that would copy.
            Z_STRLEN_P(str) = zend_spprintf(&Z_STRVAL_P(str), 0, "%.*G", zend_precision(),
                                            Z_DVAL_P(op));
            Z_TYPE_P(str) = IS_STRING;
            return;
        case IS_RESOURCE:
            Z_STRLEN_P(str) = zend_spprintf(&Z_STRVAL_P(str), 0, "Resource id #%ld",
                                            Z_RESVAL_P(op));
            Z_TYPE_P(str) = IS_STRING;
            return;
        case IS_ARRAY:
            zend_error(E_NOTICE, "Array to string conversion");
            ZVAL_STRINGL(str, "Array", 5, 1);
            return;
        default:
            break;
    }
    ZVAL_EMPTY_STRING(str);
}

// The result is an integer whatever op held. base is used for strings; an object is asked through
// its class.
ZEND_API void convert_to_long_base(zval *op, int base)
{
    long lval;

    if (Z_TYPE_P(op) == IS_OBJECT) {
        TSRMLS_FETCH();

        zend_convert_object_to_type(op, IS_LONG, tsrm_ls);
        // A changed type means the class supplied an integer and op is finished. Otherwise op
        // still holds the object, which counts as 1 and is released below.
        if (Z_TYPE_P(op) == IS_LONG) {
            return;
        }
        zend_error(E_NOTICE, "Object of class %s could not be converted to int",
                   zend_object_ops.class_name(op, tsrm_ls));
        lval = 1;
    } else {
        lval = zend_long_of(op, base);
    }
    // lval has been worked out by now; destroying op earlier would free the string or array it is
    // read from.
    zval_dtor(op);
    ZVAL_LONG(op, lval);
}

ZEND_API void convert_to_long(zval *op)
{
    convert_to_long_base(op, 10);
}

ZEND_API void convert_to_double(zval *op)
{
    double dval;

    switch (Z_TYPE_P(op)) {
        case IS_NULL:
            dval = 0.0;
            break;
        case IS_BOOL:
        case IS_LONG:
        case IS_RESOURCE:
            dval = (double) Z_LVAL_P(op);
            break;
        case IS_DOUBLE:
            return;
        case IS_STRING:
            // Takes fractions and exponents, so "1e3" gives 1000.0 here, whereas convert_to_long
            // makes 1 of the same string.
            dval = zend_strtod(Z_STRVAL_P(op), NULL);
            break;
        case IS_ARRAY:
            dval = zend_hash_num_elements(Z_ARRVAL_P(op)) ? 1.0 : 0.0;
            break;
        case IS_OBJECT: {
            TSRMLS_FETCH();

            zend_convert_object_to_type(op, IS_DOUBLE, tsrm_ls);
            if (Z_TYPE_P(op) == IS_DOUBLE) {
                return;
            }
            zend_error(E_NOTICE, "Object of class %s could not be converted to double",
                       zend_object_ops.class_name(op, tsrm_ls));
            // As with integers, an object whose class gives no number counts as one.
            dval = 1.0;
            break;
        }
        default:
            zend_error(E_WARNING, "Cannot convert to real value (type=%d)", Z_TYPE_P(op));
            dval = 0.0;
            break;
    }
    zval_dtor(op);
    ZVAL_DOUBLE(op, dval);
}

ZEND_API void convert_to_null(zval *op)
{
    zval_dtor(op);
    ZVAL_NULL(op);
}

ZEND_API void convert_to_boolean(zval *op)
{
    int bval;

    if (Z_TYPE_P(op) == IS_BOOL) {
        return;
    }
    if (Z_TYPE_P(op) == IS_OBJECT) {
        TSRMLS_FETCH();

        zend_convert_object_to_type(op, IS_BOOL, tsrm_ls);
        if (Z_TYPE_P(op) == IS_BOOL) {
            return;
        }
        // An object without a boolean form is true, which agrees with zend_is_true.
        bval = 1;
    } else {
        bval = zend_is_true(op);
    }
    zval_dtor(op);
    ZVAL_BOOL(op, bval);
}

ZEND_API void _convert_to_string(zval *op ZEND_FILE_LINE_DC)
{
    zval str;

    if (Z_TYPE_P(op) == IS_STRING) {
        return;
    }
    if (Z_TYPE_P(op) == IS_OBJECT) {
        TSRMLS_FETCH();

        zend_convert_object_to_type(op, IS_STRING, tsrm_ls);
        if (Z_TYPE_P(op) == IS_STRING) {
            return;
        }
        zend_error(E_NOTICE, "Object of class %s to string conversion",
                   zend_object_ops.class_name(op, tsrm_ls));
        ZVAL_STRINGL(&str, "Object", 6, 1);
    } else {
        zend_string_of(op, &str);
    }
    zval_dtor(op);
    // The new buffer is handed over, not copied, so str must not be destroyed afterwards. Count
    // and reference flag of op stay as they were.
    op->value = str.value;
    Z_TYPE_P(op) = IS_STRING;
}

ZEND_API void convert_to_array(zval *op)
{
    HashTable *ht;

    if (Z_TYPE_P(op) == IS_ARRAY) {
        return;
    }
    if (Z_TYPE_P(op) == IS_OBJECT) {
        TSRMLS_FETCH();

        zend_object_ops.to_array(op, tsrm_ls);
        return;
    }
    ALLOC_HASHTABLE(ht);
    // The destructor makes the array release its elements when it goes. NULL adds none and so
    // becomes an empty array.
    zend_hash_init(ht, 0, NULL, ZVAL_PTR_DTOR, 0);
    if (Z_TYPE_P(op) != IS_NULL) {
        /* a scalar becomes the array's only element, at index 0 */
        zval *entry;

        ALLOC_ZVAL(entry);
        *entry = *op;
        // The entry has taken over the contents of op, which is why op is not destroyed: a string
        // moves into the array without being copied. The count copied along with it belongs to
        // op's holders, so the entry starts again at 1.
        INIT_PZVAL(entry);
        zend_hash_index_update(ht, 0, (void *) &entry, sizeof(zval *), NULL);
    }
    Z_ARRVAL_P(op) = ht;
    Z_TYPE_P(op) = IS_ARRAY;
}

ZEND_API void convert_to_object(zval *op)
{
    if (Z_TYPE_P(op) != IS_OBJECT) {
        TSRMLS_FETCH();

        zend_object_ops.to_object(op, tsrm_ls);
    }
}

// Leaves integers, doubles and arrays alone, so a caller must still be ready for an array. A
// string becomes an integer or a double depending on its text.
ZEND_API void convert_scalar_to_number(zval *op, void ***tsrm_ls)
{
    zval number;

    switch (Z_TYPE_P(op)) {
        case IS_STRING:
            zend_number_of_string(op, &number);
            zval_dtor(op);
            op->value = number.value;
            Z_TYPE_P(op) = Z_TYPE(number);
            break;
        case IS_NULL:
        case IS_BOOL:
        case IS_RESOURCE:
        case IS_OBJECT:
            convert_to_long(op);
            break;
        default:
            break;
    }
}

// Changes nothing in op. Among strings, "" and "0" are false while "0.0", "00" and " " are true.
ZEND_API int zend_is_true(zval *op)
{
    switch (Z_TYPE_P(op)) {
        case IS_LONG:
        case IS_BOOL:
        case IS_RESOURCE:
            return Z_LVAL_P(op) ? 1 : 0;
        case IS_DOUBLE:
            return Z_DVAL_P(op) ? 1 : 0;
        case IS_STRING:
            return !(Z_STRLEN_P(op) == 0 || (Z_STRLEN_P(op) == 1 && Z_STRVAL_P(op)[0] == '0'));
        case IS_ARRAY:
            return zend_hash_num_elements(Z_ARRVAL_P(op)) ? 1 : 0;
        case IS_OBJECT: {
            zval tmp;
            TSRMLS_FETCH();

            if (zend_object_ops.cast(op, &tmp, IS_BOOL, tsrm_ls) == SUCCESS) {
                return Z_LVAL(tmp) ? 1 : 0;
            }
            return 1;
        }
        default:
            return 0;
    }
}

// With use_copy at 1 the caller owns expr_copy and must destroy it; at 0 expr_copy has not been
// set and expr itself is to be printed.
ZEND_API void zend_make_printable_zval(zval *expr, zval *expr_copy, int *use_copy)
{
    if (Z_TYPE_P(expr) == IS_STRING) {
        *use_copy = 0;
        return;
    }
    if (Z_TYPE_P(expr) == IS_OBJECT) {
        TSRMLS_FETCH();

        if (zend_object_ops.cast(expr, expr_copy, IS_STRING, tsrm_ls) == FAILURE) {
            zend_error(EG(exception) ? E_ERROR : E_RECOVERABLE_ERROR,
                       "Object of class %s could not be converted to string",
                       zend_object_ops.class_name(expr, tsrm_ls));
            // Leaves a valid string in expr_copy if the error handler returns, because use_copy is
            // set to 1 on this path as well.
            ZVAL_EMPTY_STRING(expr_copy);
        }
    } else {
        zend_string_of(expr, expr_copy);
    }
    *use_copy = 1;
}

ZEND_API int zend_print_zval(zval *expr, int indent)
{
    zval expr_copy;
    int use_copy;
    int len;

    zend_make_printable_zval(expr, &expr_copy, &use_copy);
    if (use_copy) {
        // From here expr means the copy, so the zval_dtor at the end releases that and not the
        // caller's value.
        expr = &expr_copy;
    }
    len = Z_STRLEN_P(expr);
    if (len) {
        zend_write(Z_STRVAL_P(expr), (uint) len);
    }
    if (use_copy) {
        zval_dtor(expr);
    }
    return len;
}

// Returns the zval to compute with: op itself when it needs no change, else holder. An array comes
// back as it is. holder ends up with an integer or a double, so there is nothing in it to destroy.
zval *zendi_convert_scalar_to_number(zval *op, zval *holder, zval *result, void ***tsrm_ls)
{
    // When the operand is also the result, as in $a += 1, it is converted in place and holder
    // stays unused.
    if (op == result) {
        convert_scalar_to_number(op, tsrm_ls);
        return op;
    }
    switch (Z_TYPE_P(op)) {
        case IS_STRING:
            zend_number_of_string(op, holder);
            return holder;
        case IS_NULL:
        case IS_BOOL:
        case IS_RESOURCE:
            ZVAL_LONG(holder, zend_long_of(op, 10));
            return holder;
        case IS_OBJECT:
            *holder = *op;
            // The conversion that follows releases the object it is given. Without this copy it
            // would drop the hold that belongs to op.
            zval_copy_ctor(holder);
            convert_to_long(holder);
            return holder;
        default:
            return op;
    }
}

// Works like zendi_convert_scalar_to_number but always ends in an integer, so doubles are cut and
// arrays become 0 or 1.
zval *zendi_convert_to_long(zval *op, zval *holder, zval *result)
{
    if (op == result) {
        convert_to_long(op);
        return op;
    }
    if (Z_TYPE_P(op) == IS_LONG) {
        return op;
    }
    if (Z_TYPE_P(op) == IS_OBJECT) {
        *holder = *op;
        zval_copy_ctor(holder);
        convert_to_long(holder);
        return holder;
    }
    ZVAL_LONG(holder, zend_long_of(op, 10));
    return holder;
}

// The same scheme for booleans: holder is filled by zend_is_true, or for an object by converting a
// copy.
zval *zendi_convert_to_boolean(zval *op, zval *holder, zval *result)
{
    if (op == result) {
        convert_to_boolean(op);
        return op;
    }
    if (Z_TYPE_P(op) == IS_BOOL) {
        return op;
    }
    if (Z_TYPE_P(op) == IS_OBJECT) {
        *holder = *op;
        zval_copy_ctor(holder);
        convert_to_boolean(holder);
        return holder;
    }
    ZVAL_BOOL(holder, zend_is_true(op));
    return holder;
}
