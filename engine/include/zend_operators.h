/*
** zend_operators.h: PHP's operators and conversions on zvals.
**
** Binary operators take two operands and write a fresh result; they follow
** PHP 5.4's conversions (numeric strings, integer overflow to float,
** "Division by zero" warnings). Conversions change a zval in place.
*/
#ifndef ZEND_OPERATORS_H
#define ZEND_OPERATORS_H

#include <math.h>
#include "zend.h"
#include "zend_variables.h"

typedef int (*binary_op_type)(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
typedef int (*unary_op_type)(zval *result, zval *op1, void ***tsrm_ls);

BEGIN_EXTERN_C()

ZEND_API int add_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int sub_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int mul_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int div_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int mod_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int boolean_xor_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int boolean_not_function(zval *result, zval *op1, void ***tsrm_ls);
ZEND_API int bitwise_not_function(zval *result, zval *op1, void ***tsrm_ls);
ZEND_API int bitwise_or_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int bitwise_and_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int bitwise_xor_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int shift_left_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int shift_right_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int concat_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);

ZEND_API int is_equal_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int is_identical_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int is_not_identical_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int is_not_equal_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int is_smaller_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int is_smaller_or_equal_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);

/* result := a long below, at or above 0 as op1 is smaller than, equal to
** or greater than op2, PHP's way (-1, 0 or 1 but for arrays of different
** sizes and strings compared with null, where it is the difference). */
ZEND_API int compare_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int numeric_compare_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int string_compare_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls);
ZEND_API int string_locale_compare_function(zval *result, zval *op1, zval *op2,
                                            void ***tsrm_ls);
ZEND_API void zend_compare_arrays(zval *result, zval *a1, zval *a2, void ***tsrm_ls);
ZEND_API int zend_binary_strcmp(const char *s1, uint len1, const char *s2, uint len2);
ZEND_API int zend_binary_strncmp(const char *s1, uint len1, const char *s2, uint len2,
                                 uint length);
ZEND_API int zend_binary_strcasecmp(const char *s1, uint len1, const char *s2, uint len2);
ZEND_API int zend_binary_strncasecmp(const char *s1, uint len1, const char *s2, uint len2,
                                     uint length);
ZEND_API void zendi_smart_strcmp(zval *result, zval *s1, zval *s2);

ZEND_API int increment_function(zval *op1);
ZEND_API int decrement_function(zval *op1);

ZEND_API void convert_scalar_to_number(zval *op, void ***tsrm_ls);
ZEND_API void _convert_to_string(zval *op ZEND_FILE_LINE_DC);
ZEND_API void convert_to_long(zval *op);
ZEND_API void convert_to_double(zval *op);
ZEND_API void convert_to_long_base(zval *op, int base);
ZEND_API void convert_to_null(zval *op);
ZEND_API void convert_to_boolean(zval *op);
ZEND_API void convert_to_array(zval *op);
ZEND_API void convert_to_object(zval *op);
#define convert_to_string(op) \
    do { if ((op)->type != IS_STRING) _convert_to_string((op) ZEND_FILE_LINE_CC); } while (0)

/* Writes the string form of `op` into `result` (a new string zval) when it
** is not one; *use_copy says whether it did. */
ZEND_API void zend_make_printable_zval(zval *expr, zval *expr_copy, int *use_copy);
ZEND_API int zend_print_zval(zval *expr, int indent);

ZEND_API int zend_is_true(zval *op);
ZEND_API long zend_dval_to_lval(double d);

/* Is str[0..length-1] a numeric string? Returns IS_LONG or IS_DOUBLE
** (storing the value) or 0; allow_errors accepts trailing garbage (-1:
** and reports it with a notice). The _ex form also tells, in *oflow_info,
** whether the string is an integer too large for a long (1), too small
** (-1) or neither (0). */
ZEND_API zend_uchar is_numeric_string_ex(const char *str, int length, long *lval, double *dval,
                                         int allow_errors, int *oflow_info);
ZEND_API zend_uchar is_numeric_string(const char *str, int length, long *lval, double *dval,
                                      int allow_errors);

/* The engine's formatting of a double with `precision` significant digits
** (PHP's %.*G), into buf; returns the length. */
ZEND_API int zend_format_double(char *buf, size_t size, double d, int precision);

ZEND_API binary_op_type get_binary_op(int opcode);
ZEND_API unary_op_type get_unary_op(int opcode);

/* The comparisons as the executor makes them (ZEND_IS_EQUAL and its
** kin): two numbers compare directly, so that NAN equals nothing and is
** neither smaller nor greater; any other pair goes through
** compare_function, with `result` as its scratch value. Each returns the
** outcome as 1 or 0. (A long is exact as a double, so number pairs of any
** mix compare as doubles.) */
static inline int zend_fast_number_pair(const zval *op1, const zval *op2, double *d1, double *d2)
{
    if ((Z_TYPE_P(op1) != IS_LONG && Z_TYPE_P(op1) != IS_DOUBLE) ||
        (Z_TYPE_P(op2) != IS_LONG && Z_TYPE_P(op2) != IS_DOUBLE)) {
        return 0;
    }
    *d1 = Z_TYPE_P(op1) == IS_LONG ? (double) Z_LVAL_P(op1) : Z_DVAL_P(op1);
    *d2 = Z_TYPE_P(op2) == IS_LONG ? (double) Z_LVAL_P(op2) : Z_DVAL_P(op2);
    return 1;
}

static inline int fast_equal_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    double d1, d2;

    if (zend_fast_number_pair(op1, op2, &d1, &d2)) {
        return d1 == d2;
    }
    compare_function(result, op1, op2, tsrm_ls);
    return Z_LVAL_P(result) == 0;
}

static inline int fast_not_equal_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    double d1, d2;

    if (zend_fast_number_pair(op1, op2, &d1, &d2)) {
        return d1 != d2;
    }
    compare_function(result, op1, op2, tsrm_ls);
    return Z_LVAL_P(result) != 0;
}

static inline int fast_is_smaller_function(zval *result, zval *op1, zval *op2, void ***tsrm_ls)
{
    double d1, d2;

    if (zend_fast_number_pair(op1, op2, &d1, &d2)) {
        return d1 < d2;
    }
    compare_function(result, op1, op2, tsrm_ls);
    return Z_LVAL_P(result) < 0;
}

static inline int fast_is_smaller_or_equal_function(zval *result, zval *op1, zval *op2,
                                                    void ***tsrm_ls)
{
    double d1, d2;

    if (zend_fast_number_pair(op1, op2, &d1, &d2)) {
        return d1 <= d2;
    }
    compare_function(result, op1, op2, tsrm_ls);
    return Z_LVAL_P(result) <= 0;
}

/* What the operators ask of an object: the object model fills these in
** when it starts (before it no object can exist). */
typedef struct _zend_object_operators {
    /* The object `readobj` as a value of `type` (IS_LONG, IS_DOUBLE,
    ** IS_BOOL or IS_STRING) into `writeobj`, as its class allows: FAILURE
    ** when it has no such form (and for any other type). */
    int (*cast)(zval *readobj, zval *writeobj, int type, void ***tsrm_ls);
    /* The name of the object's class, for messages. */
    const char *(*class_name)(const zval *object, void ***tsrm_ls);
    /* -1, 0 or 1 comparing two objects (1 when they cannot be compared). */
    int (*compare)(zval *object1, zval *object2, void ***tsrm_ls);
    /* Replaces the object in `op` by the array of its properties. */
    void (*to_array)(zval *op, void ***tsrm_ls);
    /* Replaces a value that is no object by an object holding it: the
    ** elements of an array become properties, a scalar becomes the
    ** property "scalar", null gives an empty object. */
    void (*to_object)(zval *op, void ***tsrm_ls);
} zend_object_operators;

extern ZEND_API zend_object_operators zend_object_ops;

END_EXTERN_C()

/* Setters. */
#define ZVAL_RESOURCE(z, l) do { zval *__z = (z); Z_LVAL_P(__z) = l; Z_TYPE_P(__z) = IS_RESOURCE; } while (0)
#define ZVAL_BOOL(z, b) do { zval *__z = (z); Z_LVAL_P(__z) = ((b) != 0); Z_TYPE_P(__z) = IS_BOOL; } while (0)
#define ZVAL_NULL(z) do { Z_TYPE_P(z) = IS_NULL; } while (0)
#define ZVAL_LONG(z, l) do { zval *__z = (z); Z_LVAL_P(__z) = l; Z_TYPE_P(__z) = IS_LONG; } while (0)
#define ZVAL_DOUBLE(z, d) do { zval *__z = (z); Z_DVAL_P(__z) = d; Z_TYPE_P(__z) = IS_DOUBLE; } while (0)
#define ZVAL_STRING(z, s, duplicate)                                   \
    do {                                                               \
        const char *__s = (s);                                         \
        zval *__z = (z);                                               \
        Z_STRLEN_P(__z) = strlen(__s);                                 \
        Z_STRVAL_P(__z) = (duplicate ? estrndup(__s, Z_STRLEN_P(__z)) : (char *) __s); \
        Z_TYPE_P(__z) = IS_STRING;                                     \
    } while (0)
#define ZVAL_STRINGL(z, s, l, duplicate)                               \
    do {                                                               \
        const char *__s = (s);                                         \
        int __l = l;                                                   \
        zval *__z = (z);                                               \
        Z_STRLEN_P(__z) = __l;                                         \
        Z_STRVAL_P(__z) = (duplicate ? estrndup(__s, __l) : (char *) __s); \
        Z_TYPE_P(__z) = IS_STRING;                                     \
    } while (0)
#define ZVAL_EMPTY_STRING(z)                                           \
    do {                                                               \
        zval *__z = (z);                                               \
        Z_STRLEN_P(__z) = 0;                                           \
        Z_STRVAL_P(__z) = estrndup("", 0);                             \
        Z_TYPE_P(__z) = IS_STRING;                                     \
    } while (0)
#define ZVAL_ZVAL(z, zv, copy, dtor)                                   \
    do {                                                               \
        zval *__z = (z);                                               \
        zval *__zv = (zv);                                             \
        zend_uchar is_ref = Z_ISREF_P(__z);                            \
        zend_uint refcount = Z_REFCOUNT_P(__z);                        \
        __z->value = __zv->value;                                      \
        Z_TYPE_P(__z) = Z_TYPE_P(__zv);                                \
        if (copy) zval_copy_ctor(__z);                                 \
        if (dtor) {                                                    \
            if (!copy) ZVAL_NULL(__zv);                                \
            zval_ptr_dtor(&__zv);                                      \
        }                                                              \
        Z_SET_ISREF_TO_P(__z, is_ref);                                 \
        Z_SET_REFCOUNT_P(__z, refcount);                               \
    } while (0)
#define ZVAL_FALSE(z) ZVAL_BOOL(z, 0)
#define ZVAL_TRUE(z) ZVAL_BOOL(z, 1)

#endif
