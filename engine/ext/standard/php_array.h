/*
** php_array.h: the array functions of "standard" (and each(), which
** belongs to "Core"), their flags, and the comparisons and bucket helpers
** that the array files share.
*/
#ifndef PHP_ARRAY_H
#define PHP_ARRAY_H

#include "php.h"

#define COUNT_NORMAL 0
#define COUNT_RECURSIVE 1

#define SORT_REGULAR 0
#define SORT_NUMERIC 1
#define SORT_STRING 2
#define SORT_DESC 3
#define SORT_ASC 4
#define SORT_LOCALE_STRING 5
#define SORT_NATURAL 6
#define SORT_FLAG_CASE 8

#define EXTR_OVERWRITE 0
#define EXTR_SKIP 1
#define EXTR_PREFIX_SAME 2
#define EXTR_PREFIX_ALL 3
#define EXTR_PREFIX_INVALID 4
#define EXTR_PREFIX_IF_EXISTS 5
#define EXTR_IF_EXISTS 6
#define EXTR_REFS 0x100

#define CASE_LOWER 0
#define CASE_UPPER 1

BEGIN_EXTERN_C()

/* array.cpp */
PHP_FUNCTION(count);
PHP_FUNCTION(in_array);
PHP_FUNCTION(array_search);
PHP_FUNCTION(array_keys);
PHP_FUNCTION(array_values);
PHP_FUNCTION(array_flip);
PHP_FUNCTION(array_combine);
PHP_FUNCTION(array_fill);
PHP_FUNCTION(array_fill_keys);
PHP_FUNCTION(array_pad);
PHP_FUNCTION(array_chunk);
PHP_FUNCTION(array_key_exists);
PHP_FUNCTION(array_reverse);
PHP_FUNCTION(array_sum);
PHP_FUNCTION(array_product);
PHP_FUNCTION(array_count_values);
PHP_FUNCTION(array_change_key_case);
PHP_FUNCTION(array_rand);
PHP_FUNCTION(range);

/* array_merge.cpp */
PHP_FUNCTION(array_merge);
PHP_FUNCTION(array_merge_recursive);
PHP_FUNCTION(array_replace);

/* array_slice.cpp */
PHP_FUNCTION(array_slice);
PHP_FUNCTION(array_splice);
PHP_FUNCTION(array_push);
PHP_FUNCTION(array_pop);
PHP_FUNCTION(array_shift);
PHP_FUNCTION(array_unshift);

/* array_sort.cpp */
PHP_FUNCTION(sort);
PHP_FUNCTION(rsort);
PHP_FUNCTION(asort);
PHP_FUNCTION(arsort);
PHP_FUNCTION(ksort);
PHP_FUNCTION(krsort);
PHP_FUNCTION(natsort);
PHP_FUNCTION(natcasesort);
PHP_FUNCTION(usort);
PHP_FUNCTION(uasort);
PHP_FUNCTION(uksort);
PHP_FUNCTION(shuffle);
PHP_FUNCTION(array_unique);

/* array_set.cpp */
PHP_FUNCTION(array_diff);
PHP_FUNCTION(array_diff_key);
PHP_FUNCTION(array_diff_assoc);
PHP_FUNCTION(array_intersect);
PHP_FUNCTION(array_intersect_key);
PHP_FUNCTION(array_intersect_assoc);

/* array_callback.cpp */
PHP_FUNCTION(array_map);
PHP_FUNCTION(array_filter);
PHP_FUNCTION(array_reduce);
PHP_FUNCTION(array_walk);

/* array_pointer.cpp */
PHP_FUNCTION(current);
PHP_FUNCTION(key);
PHP_FUNCTION(next);
PHP_FUNCTION(prev);
PHP_FUNCTION(reset);
PHP_FUNCTION(end);
PHP_FUNCTION(each);

/* array_symbols.cpp */
PHP_FUNCTION(compact);
PHP_FUNCTION(extract);

/* The value a bucket of an array of zval pointers holds. */
static inline zval *php_bucket_value(const Bucket *p)
{
    return *(zval **) p->pData;
}

/* Stores value under the key of bucket p (the table takes the reference). */
static inline void php_hash_add_keyed(HashTable *ht, const Bucket *p, zval *value)
{
    if (p->nKeyLength) {
        zend_hash_quick_update(ht, p->arKey, p->nKeyLength, p->h, &value, sizeof(zval *), NULL);
    } else {
        zend_hash_index_update(ht, p->h, &value, sizeof(zval *), NULL);
    }
}

/* Gives the slot *pp a value of its own when others share it, so that it
** can change without them seeing it. */
static inline void php_separate_zval(zval **pp)
{
    if (Z_REFCOUNT_PP(pp) > 1) {
        zval *copy;

        Z_DELREF_PP(pp);
        ALLOC_ZVAL(copy);
        INIT_PZVAL_COPY(copy, *pp);
        zval_copy_ctor(copy);
        *pp = copy;
    }
}

/* The key of bucket p as a new value (a string or an integer). */
void php_bucket_key(zval *result, const Bucket *p);

/* The comparison of two buckets (as zend_hash_sort passes them) by value
** or by key under a sort flag; reversed for the descending sorts. */
compare_func_t php_get_data_compare_func(long sort_type, int reverse);
compare_func_t php_get_key_compare_func(long sort_type, int reverse);

/* The table of in_hash with `length` elements from `offset` on (both
** clamped as array_splice clamps them) moved to *removed (when given) and
** the list_count values of `list` put in their place; integer keys are
** renumbered. A new table, with its internal pointer at the start. */
HashTable *php_splice(HashTable *in_hash, int offset, int length, zval ***list, int list_count,
                      HashTable **removed);

/* Gives the array zval the table `new_hash` (whose record is freed). */
void php_array_replace_table(zval *array, HashTable *new_hash);

/* Copies the elements of src into dest: string keys overwrite (or, when
** recursive, merge into arrays), integer keys are appended. */
int php_array_merge(HashTable *dest, HashTable *src, int recursive, void ***tsrm_ls);

END_EXTERN_C()

#endif
