/*
** array_callback.cpp: the array functions that call back: array_map
** (over one array keeping its keys, or several in step), array_filter,
** array_reduce, array_walk.
*/
#include "ext/standard/php_array.h"
#include "ext/standard/php_callback.h"
#include "ext/standard/php_var_args.h"

/* array_map(callable $callback, array $arr1 [, array $... ]) */
PHP_FUNCTION(array_map)
{
    int argc = ZEND_NUM_ARGS();
    // When cb.function stays empty no call is made: several arrays are zipped into rows instead,
    // so [1, 2] and [3] give [[1, 3], [2, null]].
    php_callback cb;

    if (php_too_few_args(argc, 2, tsrm_ls)) {
        return;
    }
    zval ***args = php_var_args(argc, tsrm_ls);
    if (php_callback_arg(*args[0], 1, 1, &cb, tsrm_ls) == FAILURE) {
        efree(args);
        return;
    }
    int n_arrays = argc - 1;
    // A view into args that skips the callback. It shares the allocation, so args may be freed
    // only once arrays is no longer read.
    zval ***arrays = args + 1;
    int maxlen = 0;
    for (int i = 0; i < n_arrays; i++) {
        if (Z_TYPE_PP(arrays[i]) != IS_ARRAY) {
            // The number is the caller's own position: arrays[0] is argument 2, after the
            // callback.
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Argument #%d should be an array", i + 2);
            efree(args);
            return;
        }
        int len = zend_hash_num_elements(Z_ARRVAL_PP(arrays[i]));
        // The longest array sets the number of rounds; shorter ones are padded with null.
        if (len > maxlen) {
            maxlen = len;
        }
    }
    // With one array and no callback there is nothing to zip, so the array comes back as a copy,
    // its elements not wrapped in rows.
    if (!cb.function && n_arrays == 1) {
        RETVAL_ZVAL(*arrays[0], 1, 0);
        efree(args);
        return;
    }

    // One cursor per array, so the walk leaves the arrays' internal pointers where they are.
    Bucket **pos = (Bucket **) safe_emalloc(n_arrays, sizeof(Bucket *), 0);
    zval ***params = (zval ***) safe_emalloc(n_arrays, sizeof(zval **), 0);
    zval *null;
    // One shared null serves as every padding value. A row that stores it takes its own reference,
    // and the reference made here is dropped at the end.
    MAKE_STD_ZVAL(null);
    ZVAL_NULL(null);
    for (int i = 0; i < n_arrays; i++) {
        pos[i] = Z_ARRVAL_PP(arrays[i])->pListHead;
    }
    array_init_size(return_value, maxlen);
    for (int k = 0; k < maxlen; k++) {
        // Taken before the inner loop moves pos[0] on, because the result needs the key of the
        // element being mapped. It cannot be null when there is one array, since maxlen is then
        // that array's count.
        Bucket *key_bucket = pos[0];
        zval *result;
        if (!cb.function) {
            MAKE_STD_ZVAL(result);
            array_init_size(result, n_arrays);
        }
        for (int i = 0; i < n_arrays; i++) {
            if (pos[i]) {
                params[i] = (zval **) pos[i]->pData;
                pos[i] = pos[i]->pListNext;
            } else {
                params[i] = &null;
            }
            if (!cb.function) {
                // The row shares the element with its source array, so it needs a reference of its
                // own.
                Z_ADDREF_PP(params[i]);
                add_next_index_zval(result, *params[i]);
            }
        }
        // A failed call or an empty result throws away all that was mapped so far and makes the
        // return value null. Leaving by break instead of return lets the cleanup below the loop
        // run.
        if (cb.function &&
            (php_callback_call(&cb, &result, n_arrays, params, tsrm_ls) == FAILURE || !result)) {
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "An error occurred while invoking the map callback");
            zval_dtor(return_value);
            RETVAL_NULL();
            break;
        }
        // Results from several arrays are numbered from 0, as no single key fits them; with one
        // array each result goes under its source key.
        if (n_arrays > 1) {
            add_next_index_zval(return_value, result);
        } else {
            php_hash_add_keyed(Z_ARRVAL_P(return_value), key_bucket, result);
        }
    }
    zval_ptr_dtor(&null);
    efree(params);
    efree(pos);
    efree(args);
}

/* array_filter(array $input [, callable $callback]): the elements for
** which the callback (or the value itself) is true, keys kept */
PHP_FUNCTION(array_filter)
{
    zval *array, *callable = NULL;
    php_callback cb;

    // The callback is checked only if one was passed, so cb is not set without it and must not be
    // used then.
    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a|z", &array, &callable) == FAILURE ||
        (callable && php_callback_arg(callable, 2, 0, &cb, tsrm_ls) == FAILURE)) {
        return;
    }
    array_init(return_value);
    for (Bucket *p = Z_ARRVAL_P(array)->pListHead; p; p = p->pListNext) {
        zval **operand = (zval **) p->pData;
        int keep;
        if (callable) {
            zval *retval;
            if (php_callback_call(&cb, &retval, 1, &operand, tsrm_ls) == FAILURE || !retval) {
                php_error_docref(NULL, tsrm_ls, E_WARNING,
                                 "An error occurred while invoking the filter callback");
                // The elements accepted before the failure remain in the return value.
                return;
            }
            // The truth of the answer is read before the answer is released.
            keep = zend_is_true(retval);
            zval_ptr_dtor(&retval);
        } else {
            keep = zend_is_true(*operand);
        }
        if (keep) {
            // The result shares the element with the input. Keys are not closed up: filtering [1,
            // 0, 2] by value gives [0 => 1, 2 => 2].
            Z_ADDREF_PP(operand);
            php_hash_add_keyed(Z_ARRVAL_P(return_value), p, *operand);
        }
    }
}

/* array_reduce(array $input, callable $function [, mixed $initial = NULL]) */
PHP_FUNCTION(array_reduce)
{
    zval *array, *callable, *initial = NULL;
    php_callback cb;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "az|z", &array, &callable, &initial) ==
        FAILURE ||
        php_callback_arg(callable, 2, 0, &cb, tsrm_ls) == FAILURE) {
        return;
    }
    zval *result;
    // result is the running value and is owned here. For an empty array it is returned as it
    // starts: the initial value, or null.
    MAKE_STD_ZVAL(result);
    if (initial) {
        // A copy, so that the caller's initial value is not tied to the running one.
        ZVAL_ZVAL(result, initial, 1, 0);
    } else {
        ZVAL_NULL(result);
    }
    for (Bucket *p = Z_ARRVAL_P(array)->pListHead; p; p = p->pListNext) {
        // The running value comes first, then the element. Adding up [1, 2, 3] from 10 makes
        // result 11, 13 and then 16.
        zval **call_args[2] = {&result, (zval **) p->pData};
        zval *retval;
        if (php_callback_call(&cb, &retval, 2, call_args, tsrm_ls) == FAILURE || !retval) {
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "An error occurred while invoking the reduction callback");
            zval_ptr_dtor(&result);
            return;
        }
        // The old running value can go only after the call that read it; result then takes over
        // the reference in retval.
        zval_ptr_dtor(&result);
        result = retval;
    }
    RETVAL_ZVAL(result, 1, 1);
}

/* array_walk(array &$array, callable $funcname [, mixed $userdata = NULL]) */
PHP_FUNCTION(array_walk)
{
    zval *array, *callable, *userdata = NULL;
    php_callback cb;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "az|z", &array, &callable, &userdata) ==
        FAILURE ||
        php_callback_arg(callable, 2, 0, &cb, tsrm_ls) == FAILURE) {
        return;
    }
    for (Bucket *p = Z_ARRVAL_P(array)->pListHead; p; p = p->pListNext) {
        zval *key, *retval;
        // Each element gets a new key value, released right after the call, so a callback that
        // changes its key argument does not affect the next round.
        MAKE_STD_ZVAL(key);
        php_bucket_key(key, p);
        // The first argument is the array's own slot, not a copy, which is how a callback taking
        // it by reference can change the element in place.
        zval **call_args[3] = {(zval **) p->pData, &key, &userdata};
        int ok = php_callback_call(&cb, &retval, userdata ? 3 : 2, call_args, tsrm_ls);
        zval_ptr_dtor(&key);
        // A failed call ends the walk, yet the function still returns true.
        if (ok == FAILURE) {
            break;
        }
        if (retval) {
            zval_ptr_dtor(&retval);
        }
    }
    RETURN_TRUE;
}
