/*
** php_callback.h: callables, as the functions that take a callback see
** them: a function name ("strlen", "\strlen"), "Class::method",
** array("Class", "method"), array($object, "method"), or an object with
** __invoke (a closure). A callback is resolved once and then called
** any number of times.
*/
#ifndef PHP_CALLBACK_H
#define PHP_CALLBACK_H

#include "php.h"

typedef struct _php_callback {
    zval *callable;           /* as the script gave it */
    zend_function *function;
    zend_class_entry *scope;  /* the class of a method (or of a closure), or NULL */
} php_callback;

BEGIN_EXTERN_C()

PHP_FUNCTION(call_user_func);
PHP_FUNCTION(call_user_func_array);
PHP_FUNCTION(is_callable);

/* Resolves a callable into *cb. On failure *error (when given) is an
** emalloc'ed text saying why ("function 'x' not found or invalid function
** name"). *name (when given) is the callable's printable name, emalloc'ed,
** either way. */
int php_callback_resolve(zval *callable, php_callback *cb, char **name, char **error,
                         void ***tsrm_ls);

/* Resolves argument arg_num of the running function as a callback, with
** the argument parser's warning when it is none; a null callable is
** accepted (cb->function NULL) when allow_null. */
int php_callback_arg(zval *callable, int arg_num, int allow_null, php_callback *cb,
                     void ***tsrm_ls);

/* Calls the callback with argc arguments given as slots (so that a
** function taking a reference can change them). *retval_ptr receives a
** new zval that the caller releases. FAILURE when the call could not be
** made. */
int php_callback_call(php_callback *cb, zval **retval_ptr, int argc, zval ***params,
                      void ***tsrm_ls);

END_EXTERN_C()

#endif
