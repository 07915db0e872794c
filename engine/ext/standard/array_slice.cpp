/*
** array_slice.cpp: taking arrays apart and putting them together at the
** ends: array_slice, array_splice, and the stack and queue functions
** array_push, array_pop, array_shift, array_unshift. Those that change
** their argument renumber its integer keys as they go.
*/
#include "ext/standard/php_array.h"
#include "ext/standard/php_var_args.h"

/* Appends (integer key) or stores (string key) the value of bucket p. */
static void php_splice_copy(HashTable *out, const Bucket *p)
{
    zval *entry = php_bucket_value(p);

    // The copy holds its own reference, so the value survives when the table it came from is
    // destroyed.
    Z_ADDREF_P(entry);
    if (p->nKeyLength == 0) {
        zend_hash_next_index_insert(out, &entry, sizeof(zval *), NULL);
    } else {
        zend_hash_quick_update(out, p->arKey, p->nKeyLength, p->h, &entry, sizeof(zval *), NULL);
    }
}

// Builds a new table from in_hash with length elements from offset on replaced by the list_count
// values of list; in_hash itself is not changed. String keys stay and integer keys are renumbered
// from 0. The removed elements are copied into *removed, which must already be initialised, or are
// just left out when removed is null. The caller owns the returned table.
HashTable *php_splice(HashTable *in_hash, int offset, int length, zval ***list, int list_count,
                      HashTable **removed)
{
    int num_in = zend_hash_num_elements(in_hash);
    HashTable *out_hash;
    Bucket *p;
    int pos;

    // A negative offset counts from the end: with 5 elements, -2 becomes 3, and -9 is held at 0.
    if (offset > num_in) {
        offset = num_in;
    } else if (offset < 0 && (offset = num_in + offset) < 0) {
        offset = 0;
    }
    if (length < 0) {
        // A negative length stops that many elements before the end: 5 elements, offset 1 and
        // length -1 give 3. The result may still be negative, as 5, 4 and -3 give -2; the removal
        // loop then takes nothing.
        length = num_in - offset + length;
    } else if ((unsigned) offset + (unsigned) length > (unsigned) num_in) {
        length = num_in - offset;
    }
    ALLOC_HASHTABLE(out_hash);
    zend_hash_init(out_hash, (length > 0 ? num_in - length : 0) + list_count, NULL, ZVAL_PTR_DTOR,
                   0);
    for (pos = 0, p = in_hash->pListHead; pos < offset && p; pos++, p = p->pListNext) {
        php_splice_copy(out_hash, p);
    }
    // pos and p carry on from the loop before and into the last one, so the three loops pass over
    // each element of in_hash once between them.
    for (; pos < offset + length && p; pos++, p = p->pListNext) {
        if (removed) {
            php_splice_copy(*removed, p);
        }
    }
    // Inserted after the head and before the tail, which puts the new values at offset. They are
    // appended under integer keys, whatever keys they had before.
    for (int i = 0; i < list_count; i++) {
        zval *entry = *list[i];
        Z_ADDREF_P(entry);
        zend_hash_next_index_insert(out_hash, &entry, sizeof(zval *), NULL);
    }
    for (; p; p = p->pListNext) {
        php_splice_copy(out_hash, p);
    }
    zend_hash_internal_pointer_reset(out_hash);
    return out_hash;
}

void php_array_replace_table(zval *array, HashTable *new_hash)
{
    // The new contents move into the table struct the array already points to, so that pointer
    // stays valid. FREE_HASHTABLE then releases just the empty shell of new_hash, whose buckets
    // now belong to the array. The old contents are destroyed last, when the array is already
    // whole again, as destroying values can run other code.
    HashTable old_hash = *Z_ARRVAL_P(array);

    *Z_ARRVAL_P(array) = *new_hash;
    FREE_HASHTABLE(new_hash);
    zend_hash_destroy(&old_hash);
}

/* array_slice(array $array, int $offset [, int $length = NULL [, bool $preserve_keys = false]]) */
PHP_FUNCTION(array_slice)
{
    zval *input, *z_length = NULL;
    long offset, length = 0;
    zend_bool preserve_keys = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "al|zb", &input, &offset, &z_length,
                              &preserve_keys) == FAILURE) {
        return;
    }
    int num_in = zend_hash_num_elements(Z_ARRVAL_P(input));
    // A length left out and a null length both mean up to the end; the argument count is tested
    // first because z_length is not set without a third argument.
    if (ZEND_NUM_ARGS() < 3 || Z_TYPE_P(z_length) == IS_NULL) {
        length = num_in;
    } else {
        // The length is converted on a copy so that the caller's variable keeps its type and
        // value.
        zval copy = *z_length;
        zval_copy_ctor(&copy);
        convert_to_long(&copy);
        length = Z_LVAL(copy);
    }
    array_init(return_value);
    // An offset past the end returns the empty array already set up.
    if (offset > num_in) {
        return;
    } else if (offset < 0 && (offset = num_in + offset) < 0) {
        offset = 0;
    }
    if (length < 0) {
        // From five elements, offset -3 and length -1 become offset 2 and length 5 - 2 - 1 = 2, so
        // the third and fourth elements are returned.
        length = num_in - offset + length;
    } else if ((unsigned long) offset + (unsigned long) length > (unsigned) num_in) {
        length = num_in - offset;
    }
    if (length <= 0) {
        return;
    }
    long pos = 0;
    // The list can be entered only at its ends, so the elements before offset are stepped over one
    // by one.
    for (Bucket *p = Z_ARRVAL_P(input)->pListHead; p && pos < offset + length;
         p = p->pListNext, pos++) {
        if (pos < offset) {
            continue;
        }
        zval *entry = php_bucket_value(p);
        Z_ADDREF_P(entry);
        // String keys are kept in either case; preserve_keys decides for integer keys, which are
        // otherwise numbered from 0.
        if (p->nKeyLength || preserve_keys) {
            php_hash_add_keyed(Z_ARRVAL_P(return_value), p, entry);
        } else {
            zend_hash_next_index_insert(Z_ARRVAL_P(return_value), &entry, sizeof(zval *), NULL);
        }
    }
}

/* array_splice(array &$input, int $offset [, int $length [, mixed $replacement]]):
** the removed elements */
PHP_FUNCTION(array_splice)
{
    zval *array, *repl_array = NULL;
    long offset, length = 0;
    int argc = ZEND_NUM_ARGS();

    // The slash in the format separates the replacement, so turning it into an array below does
    // not alter the caller's variable.
    if (zend_parse_parameters(argc, tsrm_ls, "al|lz/", &array, &offset, &length, &repl_array) ==
        FAILURE) {
        return;
    }
    int num_in = zend_hash_num_elements(Z_ARRVAL_P(array));
    if (argc < 3) {
        // Longer than what follows a positive offset, but php_splice cuts it down to the elements
        // that remain.
        length = num_in;
    }
    zval ***repl = NULL;
    int repl_num = 0;
    if (argc == 4) {
        convert_to_array(repl_array);
        repl_num = zend_hash_num_elements(Z_ARRVAL_P(repl_array));
        // At least one slot is asked for, so an empty replacement does not lead to a zero-sized
        // block.
        repl = (zval ***) safe_emalloc(repl_num ? repl_num : 1, sizeof(zval **), 0);
        int i = 0;
        for (Bucket *p = Z_ARRVAL_P(repl_array)->pListHead; p; p = p->pListNext) {
            // These point into the buckets of repl_array, which must stay unchanged until
            // php_splice has taken its references.
            repl[i++] = (zval **) p->pData;
        }
    }
    array_init(return_value);
    // The removed elements go straight into the return value's table.
    HashTable *removed = Z_ARRVAL_P(return_value);
    HashTable *new_hash = php_splice(Z_ARRVAL_P(array), (int) offset, (int) length, repl,
                                     repl_num, &removed);
    php_array_replace_table(array, new_hash);
    if (repl) {
        efree(repl);
    }
}

/* array_push(array &$array, mixed $var [, mixed $... ]): the new count */
PHP_FUNCTION(array_push)
{
    int argc = ZEND_NUM_ARGS();

    if (php_too_few_args(argc, 2, tsrm_ls)) {
        return;
    }
    zval *stack;
    // Just the first argument is parsed by type; the values to push may be of any type and are
    // fetched below.
    if (zend_parse_parameters(1, tsrm_ls, "a", &stack) == FAILURE) {
        return;
    }
    zval ***args = php_var_args(argc, tsrm_ls);
    for (int i = 1; i < argc; i++) {
        zval *new_var = *args[i];
        Z_ADDREF_P(new_var);
        if (zend_hash_next_index_insert(Z_ARRVAL_P(stack), &new_var, sizeof(zval *), NULL) ==
            FAILURE) {
            // Takes back the reference of the value that was not stored. Values pushed before it
            // stay in the array.
            Z_DELREF_P(new_var);
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "Cannot add element to the array as the next element is already "
                             "occupied");
            efree(args);
            RETURN_FALSE;
        }
    }
    efree(args);
    RETURN_LONG(zend_hash_num_elements(Z_ARRVAL_P(stack)));
}

/* array_pop and array_shift */
static void php_array_take(INTERNAL_FUNCTION_PARAMETERS, int from_end)
{
    zval *stack;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a", &stack) == FAILURE) {
        return;
    }
    HashTable *table = Z_ARRVAL_P(stack);
    // An empty array leaves the return value null.
    if (zend_hash_num_elements(table) == 0) {
        return;
    }
    Bucket *p = from_end ? table->pListTail : table->pListHead;
    zval *val = php_bucket_value(p);
    // Copied out before the deletion, which drops the array's hold on the value.
    RETVAL_ZVAL(val, 1, 0);
    if (p->nKeyLength) {
        zend_hash_quick_del(table, p->arKey, p->nKeyLength, p->h);
    } else {
        // The deletion frees the bucket, so the index is saved for the test after it.
        ulong index = p->h;
        zend_hash_index_del(table, index);
        // Popping the highest index frees it for the next push: keys 0, 1, 2 have 3 as next index,
        // and popping 2 sets it back to 2. With keys 5 and then 3 the next index is 6, and popping
        // 3 leaves it there.
        if (from_end && table->nNextFreeElement > 0 && index >= table->nNextFreeElement - 1) {
            table->nNextFreeElement = table->nNextFreeElement - 1;
        }
    }
    if (!from_end) {
        /* the integer keys start again from 0 */
        ulong k = 0;
        for (p = table->pListHead; p; p = p->pListNext) {
            if (p->nKeyLength == 0) {
                p->h = k++;
            }
        }
        table->nNextFreeElement = k;
        // The hash chains are built from h, so after the renumbering the elements could not be
        // found by key without a rehash.
        zend_hash_rehash(table);
    }
    zend_hash_internal_pointer_reset(table);
}

/* array_pop(array &$array) */
PHP_FUNCTION(array_pop)
{
    php_array_take(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* array_shift(array &$array) */
PHP_FUNCTION(array_shift)
{
    php_array_take(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* array_unshift(array &$array, mixed $var [, mixed $... ]): the new count */
PHP_FUNCTION(array_unshift)
{
    int argc = ZEND_NUM_ARGS();

    if (php_too_few_args(argc, 2, tsrm_ls)) {
        return;
    }
    zval *stack;
    if (zend_parse_parameters(1, tsrm_ls, "a", &stack) == FAILURE) {
        return;
    }
    zval ***args = php_var_args(argc, tsrm_ls);
    // Nothing is removed at offset 0; the new values go first and the old elements follow with new
    // integer keys. Putting z before [5 => x, "k" => y] gives [0 => z, 1 => x, "k" => y].
    HashTable *new_hash = php_splice(Z_ARRVAL_P(stack), 0, 0, &args[1], argc - 1, NULL);
    php_array_replace_table(stack, new_hash);
    efree(args);
    RETURN_LONG(zend_hash_num_elements(Z_ARRVAL_P(stack)));
}
