/*
** zend_operands.h: how the operators read an operand as the type they
** work on, without changing it.
**
** Each returns the zval to use: `op` itself when it already has the type,
** else `holder`, filled with the converted value. An operand that is also
** the result (compound assignment) is converted in place instead, which
** releases what it held before the result overwrites it.
*/
#ifndef ZEND_OPERANDS_H
#define ZEND_OPERANDS_H

#include "zend.h"

/* A long or a double: numeric strings by their value (other strings and
** null as 0), booleans and resources as longs; arrays stay arrays. */
zval *zendi_convert_scalar_to_number(zval *op, zval *holder, zval *result, void ***tsrm_ls);

/* A long, as convert_to_long gives it. */
zval *zendi_convert_to_long(zval *op, zval *holder, zval *result);

/* A boolean, as convert_to_boolean gives it. */
zval *zendi_convert_to_boolean(zval *op, zval *holder, zval *result);

#endif
