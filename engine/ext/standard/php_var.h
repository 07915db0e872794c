/*
** php_var.h: the variable functions of "standard": types and
** conversions (type.cpp), the printed forms of values (var.cpp):
** var_dump, print_r, var_export, and their stored form (var_serialize.cpp).
*/
#ifndef PHP_VAR_H
#define PHP_VAR_H

#include "php.h"
#include "ext/standard/php_smart_str.h"

BEGIN_EXTERN_C()

/* type.cpp */
PHP_FUNCTION(gettype);
PHP_FUNCTION(settype);
PHP_FUNCTION(intval);
PHP_FUNCTION(floatval);
PHP_FUNCTION(strval);
PHP_FUNCTION(is_null);
PHP_FUNCTION(is_resource);
PHP_FUNCTION(is_bool);
PHP_FUNCTION(is_long);
PHP_FUNCTION(is_float);
PHP_FUNCTION(is_string);
PHP_FUNCTION(is_array);
PHP_FUNCTION(is_object);
PHP_FUNCTION(is_numeric);
PHP_FUNCTION(is_scalar);

/* var.cpp */
PHP_FUNCTION(var_dump);
PHP_FUNCTION(print_r);
PHP_FUNCTION(var_export);

/* var_serialize.cpp */
PHP_FUNCTION(serialize);
PHP_FUNCTION(unserialize);

/* The printed forms, appended to buf; level is the nesting depth, from 1. */
void php_var_dump(smart_str *buf, zval *struc, int level, void ***tsrm_ls);
void php_print_r(smart_str *buf, zval *expr, int indent, void ***tsrm_ls);
void php_var_export_ex(smart_str *buf, zval *struc, int level, void ***tsrm_ls);

/* A double by `format` ("%.*G" or "%.*H") with `precision` digits. */
void php_append_double(smart_str *buf, const char *format, int precision, double d);
/* The digits floats are exported and serialized with. */
int php_serialize_precision(void);

END_EXTERN_C()

#endif
