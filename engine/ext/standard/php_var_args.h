/*
** php_var_args.h: the arguments of a function that takes any number of
** them (max, array_merge, sprintf...), as the array of argument slots that
** zend_get_parameters_array_ex gives.
*/
#ifndef PHP_VAR_ARGS_H
#define PHP_VAR_ARGS_H

#include "php.h"

/* The argc arguments of the running call; the caller frees the array with
** efree. */
static inline zval ***php_var_args(int argc, void ***tsrm_ls)
{
    zval ***args = (zval ***) safe_emalloc(argc ? argc : 1, sizeof(zval **), 0);

    if (argc) {
        zend_get_parameters_array_ex(argc, args);
    }
    return args;
}

/* The count warning of a function that needs at least `min` arguments, as
** the argument parser words it; true when the count is short. */
static inline int php_too_few_args(int argc, int min, void ***tsrm_ls)
{
    if (argc >= min) {
        return 0;
    }
    zend_error(E_WARNING, "%s() expects at least %d parameter%s, %d given",
               get_active_function_name(tsrm_ls), min, min == 1 ? "" : "s", argc);
    return 1;
}

#endif
