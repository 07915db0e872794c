/*
** array_set.cpp: arrays as sets: array_diff and array_intersect (by the
** values' string forms), their _key forms (by keys) and _assoc forms (by
** both). The result keeps the first array's keys.
*/
#include "ext/standard/php_array.h"
#include "ext/standard/php_string.h"
#include "ext/standard/php_var_args.h"

/* What an element is matched by. */
#define PHP_SET_VALUE 1
#define PHP_SET_KEY 2
#define PHP_SET_ASSOC (PHP_SET_VALUE | PHP_SET_KEY)

static int php_strings_equal(zval *a, zval *b)
{
    zval ca, cb;
    zval *sa = php_string_form(a, &ca), *sb = php_string_form(b, &cb);
    int equal = Z_STRLEN_P(sa) == Z_STRLEN_P(sb) &&
                !memcmp(Z_STRVAL_P(sa), Z_STRVAL_P(sb), Z_STRLEN_P(sa));

    zval_dtor(&ca);
    zval_dtor(&cb);
    return equal;
}

/* The string forms of the values of ht, as the keys of a set. */
static void php_value_set(HashTable *set, HashTable *ht)
{
    zend_hash_init(set, zend_hash_num_elements(ht), NULL, NULL, 0);
    for (Bucket *p = ht->pListHead; p; p = p->pListNext) {
        zval copy;
        zval *s = php_string_form(php_bucket_value(p), &copy);
        zend_hash_add_empty_element(set, Z_STRVAL_P(s), Z_STRLEN_P(s) + 1);
        zval_dtor(&copy);
    }
}

/* Is the element of bucket p (of the first array) in ht, matched by `by`?
** For values, `values` is the set of ht's values. */
static int php_set_contains(HashTable *ht, HashTable *values, const Bucket *p, int by)
{
    if (by == PHP_SET_VALUE) {
        zval copy;
        zval *s = php_string_form(php_bucket_value(p), &copy);
        int found = zend_hash_exists(values, Z_STRVAL_P(s), Z_STRLEN_P(s) + 1);
        zval_dtor(&copy);
        return found;
    }
    zval **other;
    int found = p->nKeyLength
                    ? zend_hash_quick_find(ht, p->arKey, p->nKeyLength, p->h, (void **) &other)
                    : zend_hash_index_find(ht, p->h, (void **) &other);
    if (found == FAILURE) {
        return 0;
    }
    return by == PHP_SET_KEY || php_strings_equal(php_bucket_value(p), *other);
}

static void php_array_set_op(INTERNAL_FUNCTION_PARAMETERS, int by, int intersect)
{
    int argc = ZEND_NUM_ARGS();

    if (argc < 2) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "at least 2 parameters are required, %d given",
                         argc);
        return;
    }
    zval ***args = php_var_args(argc, tsrm_ls);
    for (int i = 0; i < argc; i++) {
        if (Z_TYPE_PP(args[i]) != IS_ARRAY) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Argument #%d is not an array", i + 1);
            efree(args);
            RETURN_NULL();
        }
    }
    HashTable *sets = (HashTable *) safe_emalloc(argc, sizeof(HashTable), 0);
    if (by == PHP_SET_VALUE) {
        for (int i = 1; i < argc; i++) {
            php_value_set(&sets[i], Z_ARRVAL_PP(args[i]));
        }
    }
    array_init(return_value);
    for (Bucket *p = Z_ARRVAL_PP(args[0])->pListHead; p; p = p->pListNext) {
        int in_all = 1, in_any = 0;
        for (int i = 1; i < argc; i++) {
            if (php_set_contains(Z_ARRVAL_PP(args[i]), &sets[i], p, by)) {
                in_any = 1;
            } else {
                in_all = 0;
            }
        }
        if (intersect ? in_all : !in_any) {
            zval *value = php_bucket_value(p);
            Z_ADDREF_P(value);
            php_hash_add_keyed(Z_ARRVAL_P(return_value), p, value);
        }
    }
    if (by == PHP_SET_VALUE) {
        for (int i = 1; i < argc; i++) {
            zend_hash_destroy(&sets[i]);
        }
    }
    efree(sets);
    efree(args);
}

/* array_diff(array $array1, array $array2 [, array $... ]) */
PHP_FUNCTION(array_diff)
{
    php_array_set_op(INTERNAL_FUNCTION_PARAM_PASSTHRU, PHP_SET_VALUE, 0);
}

/* array_diff_key(array $array1, array $array2 [, array $... ]) */
PHP_FUNCTION(array_diff_key)
{
    php_array_set_op(INTERNAL_FUNCTION_PARAM_PASSTHRU, PHP_SET_KEY, 0);
}

/* array_diff_assoc(array $array1, array $array2 [, array $... ]) */
PHP_FUNCTION(array_diff_assoc)
{
    php_array_set_op(INTERNAL_FUNCTION_PARAM_PASSTHRU, PHP_SET_ASSOC, 0);
}

/* array_intersect(array $array1, array $array2 [, array $... ]) */
PHP_FUNCTION(array_intersect)
{
    php_array_set_op(INTERNAL_FUNCTION_PARAM_PASSTHRU, PHP_SET_VALUE, 1);
}

/* array_intersect_key(array $array1, array $array2 [, array $... ]) */
PHP_FUNCTION(array_intersect_key)
{
    php_array_set_op(INTERNAL_FUNCTION_PARAM_PASSTHRU, PHP_SET_KEY, 1);
}

/* array_intersect_assoc(array $array1, array $array2 [, array $... ]) */
PHP_FUNCTION(array_intersect_assoc)
{
    php_array_set_op(INTERNAL_FUNCTION_PARAM_PASSTHRU, PHP_SET_ASSOC, 1);
}
