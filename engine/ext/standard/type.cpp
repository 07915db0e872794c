/*
** type.cpp: the types of values: gettype and settype, the conversions
** intval (in any base), floatval/doubleval and strval, and the is_*
** tests.
*/
#include <strings.h>
#include "ext/standard/php_var.h"

/* gettype(mixed $var) */
PHP_FUNCTION(gettype)
{
    zval *arg;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &arg) == FAILURE) {
        return;
    }
    switch (Z_TYPE_P(arg)) {
    case IS_NULL:
        RETURN_STRING("NULL", 1);
    case IS_BOOL:
        RETURN_STRING("boolean", 1);
    case IS_LONG:
        RETURN_STRING("integer", 1);
    case IS_DOUBLE:
        RETURN_STRING("double", 1);
    case IS_STRING:
        RETURN_STRING("string", 1);
    case IS_ARRAY:
        RETURN_STRING("array", 1);
    case IS_OBJECT:
        RETURN_STRING("object", 1);
    case IS_RESOURCE:
        // The lookup gives NULL once the handle is no longer in the resource list, so a closed
        // resource reports "unknown type".
        if (zend_rsrc_list_get_rsrc_type(Z_LVAL_P(arg), tsrm_ls)) {
            RETURN_STRING("resource", 1);
        }
        RETURN_STRING("unknown type", 1);
    default:
        RETURN_STRING("unknown type", 1);
    }
}

/* settype(mixed &$var, string $type) */
PHP_FUNCTION(settype)
{
    zval *var;
    char *type;
    int type_len;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "zs", &var, &type, &type_len) ==
        FAILURE) {
        return;
    }
    // Type names are compared without regard to case. The conversions work in place on var itself,
    // not on a copy; the two failing branches leave it unchanged.
    if (!strcasecmp(type, "integer") || !strcasecmp(type, "int")) {
        convert_to_long(var);
    } else if (!strcasecmp(type, "float") || !strcasecmp(type, "double")) {
        convert_to_double(var);
    } else if (!strcasecmp(type, "string")) {
        convert_to_string(var);
    } else if (!strcasecmp(type, "array")) {
        convert_to_array(var);
    } else if (!strcasecmp(type, "object")) {
        convert_to_object(var);
    } else if (!strcasecmp(type, "bool") || !strcasecmp(type, "boolean")) {
        convert_to_boolean(var);
    } else if (!strcasecmp(type, "null")) {
        convert_to_null(var);
    } else if (!strcasecmp(type, "resource")) {
        // Has its own branch because "resource" is a real type name, though no value can be
        // converted to it.
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Cannot convert to resource type");
        RETURN_FALSE;
    } else {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Invalid type");
        RETURN_FALSE;
    }
    // Reached after a conversion, since both failing branches have already returned false.
    RETVAL_TRUE;
}

/* intval(mixed $var [, int $base = 10]) */
PHP_FUNCTION(intval)
{
    zval *num;
    long base = 10;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z|l", &num, &base) == FAILURE) {
        return;
    }
    // The value is copied into return_value first and converted there, so the caller's variable
    // keeps its type.
    RETVAL_ZVAL(num, 1, 0);
    // The choice goes by the argument count, not by the base: an explicit 10 also takes the second
    // path. There a string is read in the given base, so "1f" with base 16 gives 31.
    if (ZEND_NUM_ARGS() == 1) {
        convert_to_long(return_value);
    } else {
        convert_to_long_base(return_value, (int) base);
    }
}

/* floatval(mixed $var), also doubleval */
PHP_FUNCTION(floatval)
{
    zval *num;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &num) == FAILURE) {
        return;
    }
    // As in intval, the conversion is applied to the copy and not to the argument.
    RETVAL_ZVAL(num, 1, 0);
    convert_to_double(return_value);
}

/* strval(mixed $var) */
PHP_FUNCTION(strval)
{
    zval *num, copy;
    int use_copy;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &num) == FAILURE) {
        return;
    }
    // Sets use_copy when it had to build a new string in copy; when num is a string already, copy
    // is left unset and must not be touched.
    zend_make_printable_zval(num, &copy, &use_copy);
    if (use_copy) {
        // The new string moves to the return value without being duplicated, so copy is not
        // destroyed here.
        RETURN_ZVAL(&copy, 0, 0);
    }
    // num still belongs to the caller, hence the duplicate.
    RETURN_ZVAL(num, 1, 0);
}

// Compares the type tag alone and converts nothing, so the string "42" is not a long and 0 is not
// a bool. A call with wrong arguments gives false, where gettype and strval return without setting
// a value.
static void php_is_type(INTERNAL_FUNCTION_PARAMETERS, int type)
{
    zval *arg;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &arg) == FAILURE) {
        RETURN_FALSE;
    }
    RETURN_BOOL(Z_TYPE_P(arg) == type);
}

PHP_FUNCTION(is_null)
{
    php_is_type(INTERNAL_FUNCTION_PARAM_PASSTHRU, IS_NULL);
}

PHP_FUNCTION(is_bool)
{
    php_is_type(INTERNAL_FUNCTION_PARAM_PASSTHRU, IS_BOOL);
}

PHP_FUNCTION(is_long)
{
    php_is_type(INTERNAL_FUNCTION_PARAM_PASSTHRU, IS_LONG);
}

// Tests for IS_DOUBLE, the one floating-point type, so the integer 1 gives false and 1.0 gives
// true.
PHP_FUNCTION(is_float)
{
    php_is_type(INTERNAL_FUNCTION_PARAM_PASSTHRU, IS_DOUBLE);
}

PHP_FUNCTION(is_string)
{
    php_is_type(INTERNAL_FUNCTION_PARAM_PASSTHRU, IS_STRING);
}

PHP_FUNCTION(is_array)
{
    php_is_type(INTERNAL_FUNCTION_PARAM_PASSTHRU, IS_ARRAY);
}

PHP_FUNCTION(is_object)
{
    php_is_type(INTERNAL_FUNCTION_PARAM_PASSTHRU, IS_OBJECT);
}

/* is_resource(mixed $var): false for a resource that was closed */
PHP_FUNCTION(is_resource)
{
    zval *arg;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &arg) == FAILURE) {
        RETURN_FALSE;
    }
    // The type is tested first because Z_LVAL_P is a resource handle just for a resource; an
    // integer with the same number must not be looked up.
    RETURN_BOOL(Z_TYPE_P(arg) == IS_RESOURCE &&
                zend_rsrc_list_get_rsrc_type(Z_LVAL_P(arg), tsrm_ls) != NULL);
}

/* is_numeric(mixed $var): numbers, and strings that are whole numbers */
PHP_FUNCTION(is_numeric)
{
    zval *arg;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &arg) == FAILURE) {
        return;
    }
    switch (Z_TYPE_P(arg)) {
    case IS_LONG:
    case IS_DOUBLE:
        RETURN_TRUE;
    case IS_STRING:
        // Fractions and exponents count, so "1.5" and "1e3" give true. The last argument, 0,
        // refuses trailing garbage such as "12abc". The two NULLs say that the parsed number is
        // not wanted.
        RETURN_BOOL(is_numeric_string(Z_STRVAL_P(arg), Z_STRLEN_P(arg), NULL, NULL, 0));
    default:
        RETURN_FALSE;
    }
}

/* is_scalar(mixed $var) */
PHP_FUNCTION(is_scalar)
{
    zval *arg;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &arg) == FAILURE) {
        return;
    }
    switch (Z_TYPE_P(arg)) {
    case IS_BOOL:
    case IS_DOUBLE:
    case IS_LONG:
    case IS_STRING:
        RETURN_TRUE;
    // Null, arrays, objects and resources end here.
    default:
        RETURN_FALSE;
    }
}
