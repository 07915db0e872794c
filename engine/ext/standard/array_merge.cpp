/*
** array_merge.cpp: array_merge (string keys overwrite, integer keys are
** renumbered), array_merge_recursive (string keys that meet merge into
** arrays), array_replace (every key overwrites).
*/
#include "ext/standard/php_array.h"
#include "ext/standard/php_var_args.h"

/* A value as an array for merging into: null becomes array(null). */
static void php_merge_as_array(zval **pp)
{
    // The value may be shared with other holders, so it is separated before it is changed in
    // place.
    php_separate_zval(pp);
    if (Z_TYPE_PP(pp) == IS_NULL) {
        // Plain conversion would turn null into an empty array and the null would be lost from the
        // merge.
        array_init(*pp);
        add_next_index_null(*pp);
    } else {
        convert_to_array(*pp);
    }
}

// Merges src into dest in src's order and returns 1, or 0 after a recursion warning, in which case
// dest keeps what was merged up to then. Values are shared by reference count, not copied, except
// where two string keys meet in a recursive merge.
int php_array_merge(HashTable *dest, HashTable *src, int recursive, void ***tsrm_ls)
{
    for (Bucket *p = src->pListHead; p; p = p->pListNext) {
        zval **src_entry = (zval **) p->pData, **dest_entry;

        // A key length of 0 marks an integer key. Its number is dropped and the value appended: 3
        // => "a" going into a dest that holds 0 and 1 lands at 2.
        if (!p->nKeyLength) {
            Z_ADDREF_PP(src_entry);
            zend_hash_next_index_insert(dest, src_entry, sizeof(zval *), NULL);
            continue;
        }
        // A string key new to dest, or any string key when not recursive, takes the plain update
        // below.
        if (recursive && zend_hash_quick_find(dest, p->arKey, p->nKeyLength, p->h,
                                              (void **) &dest_entry) == SUCCESS) {
            // Looked up before the conversion, so it is null when the entry in dest was not yet an
            // array and no guard count is then kept.
            HashTable *thash = Z_TYPE_PP(dest_entry) == IS_ARRAY ? Z_ARRVAL_PP(dest_entry) : NULL;
            // The apply count is raised around the nested merge, so a table met again while its
            // own merge is running shows up here and stops an endless descent.
            if ((thash && thash->nApplyCount > 1) ||
                (*src_entry == *dest_entry && Z_ISREF_PP(dest_entry) &&
                 (Z_REFCOUNT_PP(dest_entry) % 2))) {
                php_error_docref(NULL, tsrm_ls, E_WARNING, "recursion detected");
                return 0;
            }
            php_merge_as_array(dest_entry);
            zval *src_copy = *src_entry;
            // The reference is taken before the conversion so that src_copy counts as shared and
            // separation can give it its own zval. With "a" => 1 in dest and "a" => 2 in src, the
            // two become [1] and [2], and dest ends with "a" => [1, 2].
            Z_ADDREF_P(src_copy);
            php_merge_as_array(&src_copy);
            if (thash) {
                thash->nApplyCount++;
            }
            int ok = php_array_merge(Z_ARRVAL_PP(dest_entry), Z_ARRVAL_P(src_copy), recursive,
                                     tsrm_ls);
            // Lowered before the result is tested, so the count stays balanced when the nested
            // merge fails too.
            if (thash) {
                thash->nApplyCount--;
            }
            zval_ptr_dtor(&src_copy);
            if (!ok) {
                return 0;
            }
        } else {
            Z_ADDREF_PP(src_entry);
            // An existing key keeps its place in the order and gets the new value.
            zend_hash_quick_update(dest, p->arKey, p->nKeyLength, p->h, src_entry,
                                   sizeof(zval *), NULL);
        }
    }
    return 1;
}

/* The arguments of the merging functions, which must all be arrays;
** NULL after a warning. */
static zval ***php_merge_args(int argc, void ***tsrm_ls)
{
    if (php_too_few_args(argc, 1, tsrm_ls)) {
        return NULL;
    }
    // On success the caller owns this block and must efree it; on a bad argument it is freed here.
    zval ***args = php_var_args(argc, tsrm_ls);
    for (int i = 0; i < argc; i++) {
        if (Z_TYPE_PP(args[i]) != IS_ARRAY) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Argument #%d is not an array", i + 1);
            efree(args);
            return NULL;
        }
    }
    return args;
}

static void php_array_merge_wrapper(INTERNAL_FUNCTION_PARAMETERS, int recursive)
{
    int argc = ZEND_NUM_ARGS();
    zval ***args = php_merge_args(argc, tsrm_ls);

    if (!args) {
        return;
    }
    array_init(return_value);
    for (int i = 0; i < argc; i++) {
        // A 0 from the merge is not acted on: it ends the work on this argument, and the later
        // ones are still merged.
        php_array_merge(Z_ARRVAL_P(return_value), Z_ARRVAL_PP(args[i]), recursive, tsrm_ls);
    }
    efree(args);
}

/* array_merge(array $array1 [, array $... ]) */
PHP_FUNCTION(array_merge)
{
    php_array_merge_wrapper(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* array_merge_recursive(array $array1 [, array $... ]) */
PHP_FUNCTION(array_merge_recursive)
{
    php_array_merge_wrapper(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* array_replace(array $array, array $array1 [, array $... ]) */
PHP_FUNCTION(array_replace)
{
    int argc = ZEND_NUM_ARGS();
    zval ***args = php_merge_args(argc, tsrm_ls);

    if (!args) {
        return;
    }
    array_init(return_value);
    for (int i = 0; i < argc; i++) {
        for (Bucket *p = Z_ARRVAL_PP(args[i])->pListHead; p; p = p->pListNext) {
            zval *value = php_bucket_value(p);
            Z_ADDREF_P(value);
            // Integer keys are kept here, unlike in array_merge: [a, b] replaced by [1 => c] gives
            // [a, c].
            php_hash_add_keyed(Z_ARRVAL_P(return_value), p, value);
        }
    }
    efree(args);
}
