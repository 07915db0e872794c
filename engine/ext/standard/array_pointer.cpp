/*
** array_pointer.cpp: the array's internal pointer: current/pos, key,
** next, prev, reset, end, and each() (of "Core"), which also advances it.
*/
#include "ext/standard/php_array.h"

/* The value at the pointer as the return value, or false past the end. */
static void php_return_current(HashTable *ht, zval *return_value)
{
    zval **entry;

    if (zend_hash_get_current_data(ht, (void **) &entry) == FAILURE) {
        RETURN_FALSE;
    }
    RETURN_ZVAL(*entry, 1, 0);
}

/* current(array $array) */
PHP_FUNCTION(current)
{
    zval *array;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a", &array) == FAILURE) {
        return;
    }
    php_return_current(Z_ARRVAL_P(array), return_value);
}

/* key(array $array): null past the end */
PHP_FUNCTION(key)
{
    zval *array;
    char *string_key;
    uint string_length;
    ulong num_key;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a", &array) == FAILURE) {
        return;
    }
    switch (zend_hash_get_current_key_ex(Z_ARRVAL_P(array), &string_key, &string_length, &num_key,
                                         0, NULL)) {
    case HASH_KEY_IS_STRING:
        RETURN_STRINGL(string_key, string_length - 1, 1);
    case HASH_KEY_IS_LONG:
        RETURN_LONG((long) num_key);
    default:
        return;
    }
}

/* next, prev, reset, end: (array &$array), the value at the new place */
static void php_move_pointer(INTERNAL_FUNCTION_PARAMETERS, void (*move)(HashTable *))
{
    zval *array;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a", &array) == FAILURE) {
        return;
    }
    move(Z_ARRVAL_P(array));
    php_return_current(Z_ARRVAL_P(array), return_value);
}

static void php_pointer_next(HashTable *ht)
{
    zend_hash_move_forward(ht);
}

static void php_pointer_prev(HashTable *ht)
{
    zend_hash_move_backwards(ht);
}

static void php_pointer_reset(HashTable *ht)
{
    zend_hash_internal_pointer_reset(ht);
}

static void php_pointer_end(HashTable *ht)
{
    zend_hash_internal_pointer_end(ht);
}

PHP_FUNCTION(next)
{
    php_move_pointer(INTERNAL_FUNCTION_PARAM_PASSTHRU, php_pointer_next);
}

PHP_FUNCTION(prev)
{
    php_move_pointer(INTERNAL_FUNCTION_PARAM_PASSTHRU, php_pointer_prev);
}

PHP_FUNCTION(reset)
{
    php_move_pointer(INTERNAL_FUNCTION_PARAM_PASSTHRU, php_pointer_reset);
}

PHP_FUNCTION(end)
{
    php_move_pointer(INTERNAL_FUNCTION_PARAM_PASSTHRU, php_pointer_end);
}

/* each(array &$array): array(1 => value, "value" => value, 0 => key,
** "key" => key) of the element at the pointer, which moves on; false past
** the end */
PHP_FUNCTION(each)
{
    zval *array, **entry_ptr;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z", &array) == FAILURE) {
        return;
    }
    if (Z_TYPE_P(array) != IS_ARRAY) {
        zend_error(E_WARNING, "Variable passed to each() is not an array or object");
        return;
    }
    HashTable *table = Z_ARRVAL_P(array);
    if (zend_hash_get_current_data(table, (void **) &entry_ptr) == FAILURE) {
        RETURN_FALSE;
    }
    array_init(return_value);
    zval *entry = *entry_ptr;
    if (Z_ISREF_P(entry)) {
        /* the pair holds the value, not the reference */
        zval *copy;
        ALLOC_ZVAL(copy);
        INIT_PZVAL_COPY(copy, entry);
        zval_copy_ctor(copy);
        Z_SET_REFCOUNT_P(copy, 0);
        entry = copy;
    }
    Z_ADDREF_P(entry);
    add_index_zval(return_value, 1, entry);
    Z_ADDREF_P(entry);
    add_assoc_zval(return_value, "value", entry);

    zval *key;
    char *string_key;
    uint string_length;
    ulong num_key;
    MAKE_STD_ZVAL(key);
    if (zend_hash_get_current_key_ex(table, &string_key, &string_length, &num_key, 0, NULL) ==
        HASH_KEY_IS_STRING) {
        ZVAL_STRINGL(key, string_key, string_length - 1, 1);
    } else {
        ZVAL_LONG(key, (long) num_key);
    }
    add_index_zval(return_value, 0, key);
    Z_ADDREF_P(key);
    add_assoc_zval(return_value, "key", key);
    zend_hash_move_forward(table);
}
