/*
** callback.cpp: resolving and calling callables, and the functions that
** are about them: call_user_func, call_user_func_array, is_callable.
** Calls go through the executor's call_user_function_ex, which sets up
** the frame each kind of function needs.
*/
#include "ext/standard/php_callback.h"
#include "ext/standard/php_string.h"
#include "ext/standard/php_var_args.h"

// Turns a PHP callable (a string, a two-element array or an object) into the function it names,
// and runs it. php_callback_resolve splits the callable by its type and ends in a function table
// lookup, through php_resolve_method when a class is involved. php_callback_arg wraps it for
// functions that take a callback argument and turns a failure into a warning. A callback must be
// resolved before php_callback_call, which hands the original zval to the executor rather than the
// function found. Table keys are lower case and their length counts the closing NUL, hence the
// lowered copy and len + 1 here.
static int php_find_function(HashTable *table, const char *name, int len, zend_function **f)
{
    char *lcname = zend_str_tolower_dup(name, len);
    int found = zend_hash_find(table, lcname, len + 1, (void **) f);

    efree(lcname);
    return found;
}

/* Class::method, the class autoloaded when it is not there yet */
static int php_resolve_method(const char *class_name, int class_len, const char *method,
                              int method_len, php_callback *cb, char **error, void ***tsrm_ls)
{
    zend_class_entry **pce;

    if (zend_lookup_class_ex(class_name, class_len, NULL, 1, &pce, tsrm_ls) == FAILURE) {
        // error is NULL when the caller words the failure itself, as the __invoke case does.
        if (error) {
            zend_spprintf(error, 0, "class '%.*s' not found", class_len, class_name);
        }
        return FAILURE;
    }
    if (php_find_function(&(*pce)->function_table, method, method_len, &cb->function) ==
        FAILURE) {
        if (error) {
            // The class is shown as it was declared, since pce is known by now. The method is
            // printed by length, as everywhere here it comes as a pointer and a length.
            zend_spprintf(error, 0, "class '%s' does not have a method '%.*s'", (*pce)->name,
                          method_len, method);
        }
        return FAILURE;
    }
    // Set only once both lookups have succeeded, so after a failure scope is still the NULL that
    // php_callback_resolve stored.
    cb->scope = *pce;
    return SUCCESS;
}

// name and error may each be NULL when not wanted. A requested name is allocated on every path,
// failures included, and the caller must free it. A requested error is NULL after success and an
// allocated message after failure, also the caller's to free.
int php_callback_resolve(zval *callable, php_callback *cb, char **name, char **error,
                         void ***tsrm_ls)
{
    cb->callable = callable;
    cb->function = NULL;
    cb->scope = NULL;
    if (error) {
        *error = NULL;
    }
    if (Z_TYPE_P(callable) == IS_STRING) {
        const char *s = Z_STRVAL_P(callable);
        int len = Z_STRLEN_P(callable);
        if (name) {
            *name = estrndup(s, len);
        }
        // A leading backslash is dropped for the lookup only; name and the message for a missing
        // function keep the spelling that was given.
        if (len > 0 && s[0] == '\\') {
            s++;
            len--;
        }
        const char *colons = php_memnstr(s, "::", 2, s + len);
        if (colons) {
            // For "\A::b" the text is now "A::b" with len 4 and colons - s is 1, so the class is 1
            // byte long and the method 4 - 1 - 2 = 1 byte.
            return php_resolve_method(s, colons - s, colons + 2, len - (colons - s) - 2, cb,
                                      error, tsrm_ls);
        }
        if (php_find_function(EG(function_table), s, len, &cb->function) == FAILURE) {
            if (error) {
                zend_spprintf(error, 0, "function '%s' not found or invalid function name",
                              Z_STRVAL_P(callable));
            }
            return FAILURE;
        }
        return SUCCESS;
    }
    if (Z_TYPE_P(callable) == IS_ARRAY) {
        zval **obj = NULL, **method = NULL;
        HashTable *ht = Z_ARRVAL_P(callable);
        // The members must sit at the integer keys 0 and 1. Two members under other keys leave obj
        // or method NULL, and the test below refuses them.
        if (zend_hash_num_elements(ht) == 2) {
            zend_hash_index_find(ht, 0, (void **) &obj);
            zend_hash_index_find(ht, 1, (void **) &method);
        }
        if (!obj || !method || Z_TYPE_PP(method) != IS_STRING ||
            (Z_TYPE_PP(obj) != IS_STRING && Z_TYPE_PP(obj) != IS_OBJECT)) {
            if (name) {
                *name = estrndup("Array", 5);
            }
            if (error) {
                *error = estrdup(zend_hash_num_elements(ht) == 2
                                     ? "first array member is not a valid class name or object"
                                     : "array must have exactly two members");
            }
            return FAILURE;
        }
        if (Z_TYPE_PP(obj) == IS_OBJECT) {
            const char *class_name = zend_object_ops.class_name(*obj, tsrm_ls);
            if (name) {
                zend_spprintf(name, 0, "%s::%s", class_name, Z_STRVAL_PP(method));
            }
            // The object itself is not recorded in cb->function or cb->scope; it stays reachable
            // through cb->callable, which the call uses.
            return php_resolve_method(class_name, strlen(class_name), Z_STRVAL_PP(method),
                                      Z_STRLEN_PP(method), cb, error, tsrm_ls);
        }
        if (name) {
            zend_spprintf(name, 0, "%s::%s", Z_STRVAL_PP(obj), Z_STRVAL_PP(method));
        }
        return php_resolve_method(Z_STRVAL_PP(obj), Z_STRLEN_PP(obj), Z_STRVAL_PP(method),
                                  Z_STRLEN_PP(method), cb, error, tsrm_ls);
    }
    if (Z_TYPE_P(callable) == IS_OBJECT) {
        /* an object that can be called (a closure): its class's __invoke */
        const char *class_name = zend_object_ops.class_name(callable, tsrm_ls);
        if (name) {
            zend_spprintf(name, 0, "%s::__invoke", class_name);
        }
        // No error is requested, so an object without __invoke gets the general message below
        // instead of one about a missing method.
        if (php_resolve_method(class_name, strlen(class_name), "__invoke", sizeof("__invoke") - 1,
                               cb, NULL, tsrm_ls) == SUCCESS) {
            return SUCCESS;
        }
        if (error) {
            *error = estrdup("no array or string given");
        }
        return FAILURE;
    }
    if (name) {
        zval copy;
        zval *s = php_string_form(callable, &copy);
        *name = estrndup(Z_STRVAL_P(s), Z_STRLEN_P(s));
        zval_dtor(&copy);
    }
    if (error) {
        *error = estrdup("no array or string given");
    }
    return FAILURE;
}

// Reports a bad callback as a warning that names the running function and the argument's position,
// arg_num counting from 1. With allow_null, a PHP null succeeds with cb->function left NULL, which
// is how a caller can tell it from a real callback.
int php_callback_arg(zval *callable, int arg_num, int allow_null, php_callback *cb,
                     void ***tsrm_ls)
{
    char *error;

    if (allow_null && Z_TYPE_P(callable) == IS_NULL) {
        cb->callable = callable;
        cb->function = NULL;
        cb->scope = NULL;
        return SUCCESS;
    }
    // Success leaves error NULL, so there is nothing to free on this path; on failure it is always
    // set and is freed after the warning.
    if (php_callback_resolve(callable, cb, NULL, &error, tsrm_ls) == SUCCESS) {
        return SUCCESS;
    }
    zend_error(E_WARNING, "%s() expects parameter %d to be a valid callback, %s",
               get_active_function_name(tsrm_ls), arg_num, error);
    efree(error);
    return FAILURE;
}

int php_callback_call(php_callback *cb, zval **retval_ptr, int argc, zval ***params,
                      void ***tsrm_ls)
{
    *retval_ptr = NULL;
    // The executor gets cb->callable and works out the target from it again, so that zval must
    // still be alive here. params holds argc pointers to argument slots.
    return call_user_function_ex(EG(function_table), NULL, cb->callable, retval_ptr,
                                 (zend_uint) argc, params, 0, NULL, tsrm_ls);
}

/* The result of a call as the return value, or nothing when it failed. */
static void php_return_call_result(php_callback *cb, int argc, zval ***params,
                                   zval *return_value, void ***tsrm_ls)
{
    zval *retval;

    // A call can succeed and still leave no value, for instance when the callee threw an
    // exception, so both conditions are tested.
    if (php_callback_call(cb, &retval, argc, params, tsrm_ls) == SUCCESS && retval) {
        // The first 1 copies the value into return_value, the second releases the reference the
        // call handed over.
        RETVAL_ZVAL(retval, 1, 1);
    }
}

/* call_user_func(callable $callback [, mixed $parameter [, mixed $... ]]) */
PHP_FUNCTION(call_user_func)
{
    int argc = ZEND_NUM_ARGS();
    php_callback cb;

    if (php_too_few_args(argc, 1, tsrm_ls)) {
        return;
    }
    zval ***args = php_var_args(argc, tsrm_ls);
    if (php_callback_arg(*args[0], 1, 0, &cb, tsrm_ls) == SUCCESS) {
        // The callback itself is not passed on: call_user_func('f', 1, 2) has argc 3 and calls f
        // with the 2 arguments starting at args + 1.
        php_return_call_result(&cb, argc - 1, args + 1, return_value, tsrm_ls);
    }
    // Only the pointer array is freed; the arguments it points to are not owned here.
    efree(args);
}

/* call_user_func_array(callable $callback, array $param_arr) */
PHP_FUNCTION(call_user_func_array)
{
    zval *callable, *params;
    php_callback cb;

    // The callback is checked only after parsing succeeded, because callable is unset before that.
    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "za", &callable, &params) == FAILURE ||
        php_callback_arg(callable, 1, 0, &cb, tsrm_ls) == FAILURE) {
        return;
    }
    int argc = zend_hash_num_elements(Z_ARRVAL_P(params));
    // An empty array still allocates one slot, so the size requested is never zero.
    zval ***args = (zval ***) safe_emalloc(argc ? argc : 1, sizeof(zval **), 0);
    int i = 0;
    // Arguments follow the array's insertion order and its keys are ignored: array('x' => 1, 5 =>
    // 2) passes 1, then 2. The pointers address the array's own slots, not copies.
    for (Bucket *p = Z_ARRVAL_P(params)->pListHead; p; p = p->pListNext) {
        args[i++] = (zval **) p->pData;
    }
    php_return_call_result(&cb, argc, args, return_value, tsrm_ls);
    efree(args);
}

/* is_callable(mixed $name [, bool $syntax_only = false [, string &$callable_name]]) */
PHP_FUNCTION(is_callable)
{
    zval *var, *callable_name = NULL;
    zend_bool syntax_only = 0;
    php_callback cb;
    char *name;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z|bz", &var, &syntax_only,
                              &callable_name) == FAILURE) {
        return;
    }
    // Run even for syntax_only, because it also produces name, which is set whether or not the
    // callable resolves.
    int ok = php_callback_resolve(var, &cb, &name, NULL, tsrm_ls) == SUCCESS;
    if (syntax_only) {
        HashTable *ht = Z_TYPE_P(var) == IS_ARRAY ? Z_ARRVAL_P(var) : NULL;
        zval **obj, **method;
        // Only the shape counts here, replacing the result above: array('NoSuchClass', 'x') passes
        // although it cannot be resolved. The order matters, since obj and method may be read only
        // after both finds succeed.
        ok = Z_TYPE_P(var) == IS_STRING ||
             (ht && zend_hash_num_elements(ht) == 2 &&
              zend_hash_index_find(ht, 0, (void **) &obj) == SUCCESS &&
              zend_hash_index_find(ht, 1, (void **) &method) == SUCCESS &&
              (Z_TYPE_PP(obj) == IS_STRING || Z_TYPE_PP(obj) == IS_OBJECT) &&
              Z_TYPE_PP(method) == IS_STRING);
    }
    if (callable_name) {
        zval_dtor(callable_name);
        // The 0 means the string is not duplicated: callable_name takes over name, which is why
        // only the other branch frees it.
        ZVAL_STRING(callable_name, name, 0);
    } else {
        efree(name);
    }
    RETURN_BOOL(ok);
}
