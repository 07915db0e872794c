/*
** array_sort.cpp: sorting arrays in place: by value (sort, rsort, asort,
** arsort), by key (ksort, krsort), naturally (natsort, natcasesort), by a
** callback (usort, uasort, uksort); shuffling; and array_unique, which
** sorts to find the duplicates. The sort flags choose the comparison:
** PHP's comparison (SORT_REGULAR), numbers, strings, strings in the locale,
** natural order, each with SORT_FLAG_CASE for strings.
*/
#include "ext/standard/php_array.h"
#include "ext/standard/php_callback.h"
#include "ext/standard/php_rand.h"
#include "ext/standard/php_string.h"
#include "zend_qsort.h"

// Compares two values and returns a number below, equal to or above 0. Each sort flag is mapped to
// one such function, which serves for values and keys alike.
typedef int (*php_value_compare_t)(zval *a, zval *b, void ***tsrm_ls);

/* What the comparison of the sort in progress on this thread uses. A sort
** never runs inside another's comparison, except through a callback,
** which saves and restores this around its own sort. */
typedef struct {
    php_value_compare_t compare;
    int reverse;
    // Used by the user comparisons alone, which in turn do not read compare or reverse. A plain
    // sort called from within a callback therefore leaves the outer usort's state usable.
    php_callback *callback;
} php_sort_state;

// The sort routine hands its comparison nothing but two elements and the thread context, so the
// choice of order has to travel through this variable; being per thread, it keeps sorts on
// different threads apart.
static thread_local php_sort_state sort_state;

static inline int php_normalize(long l)
{
    // A plain cast to int could lose the sign or the whole value: where long has 64 bits,
    // 4294967296 would become 0.
    return l < 0 ? -1 : (l > 0 ? 1 : 0);
}

static int php_compare_with(binary_op_type op, zval *a, zval *b, void ***tsrm_ls)
{
    zval result;

    // Values that cannot be compared count as equal, so the sort can go on.
    if (op(&result, a, b, tsrm_ls) == FAILURE) {
        return 0;
    }
    // Doubles are tested before the conversion to long, which would cut 0.5 down to 0 and make
    // unequal values equal.
    if (Z_TYPE(result) == IS_DOUBLE) {
        return Z_DVAL(result) < 0 ? -1 : (Z_DVAL(result) > 0 ? 1 : 0);
    }
    convert_to_long(&result);
    return php_normalize(Z_LVAL(result));
}

static int php_compare_regular(zval *a, zval *b, void ***tsrm_ls)
{
    return php_compare_with(compare_function, a, b, tsrm_ls);
}

static int php_compare_numeric(zval *a, zval *b, void ***tsrm_ls)
{
    return php_compare_with(numeric_compare_function, a, b, tsrm_ls);
}

static int php_compare_string(zval *a, zval *b, void ***tsrm_ls)
{
    return php_compare_with(string_compare_function, a, b, tsrm_ls);
}

static int php_compare_locale(zval *a, zval *b, void ***tsrm_ls)
{
    return php_compare_with(string_locale_compare_function, a, b, tsrm_ls);
}

/* the two values' string forms compared by `how` */
static int php_compare_as_strings(zval *a, zval *b, int (*how)(zval *, zval *))
{
    zval ca, cb;
    int result = how(php_string_form(a, &ca), php_string_form(b, &cb));

    // The scratch values may hold the strings that were compared, so they are released only after
    // the comparison.
    zval_dtor(&ca);
    zval_dtor(&cb);
    return result;
}

static int php_strcase(zval *a, zval *b)
{
    return php_normalize(zend_binary_strcasecmp(Z_STRVAL_P(a), Z_STRLEN_P(a), Z_STRVAL_P(b),
                                                Z_STRLEN_P(b)));
}

static int php_natural(zval *a, zval *b)
{
    return strnatcmp_ex(Z_STRVAL_P(a), Z_STRLEN_P(a), Z_STRVAL_P(b), Z_STRLEN_P(b), 0);
}

static int php_natural_case(zval *a, zval *b)
{
    return strnatcmp_ex(Z_STRVAL_P(a), Z_STRLEN_P(a), Z_STRVAL_P(b), Z_STRLEN_P(b), 1);
}

static int php_compare_string_case(zval *a, zval *b, void ***tsrm_ls)
{
    return php_compare_as_strings(a, b, php_strcase);
}

static int php_compare_natural(zval *a, zval *b, void ***tsrm_ls)
{
    return php_compare_as_strings(a, b, php_natural);
}

static int php_compare_natural_case(zval *a, zval *b, void ***tsrm_ls)
{
    return php_compare_as_strings(a, b, php_natural_case);
}

static php_value_compare_t php_value_compare_for(long sort_type)
{
    // The flag is masked off to find the type and matters just for strings and natural order. With
    // the other types it is ignored, and an unknown type falls back to the regular comparison.
    int fold_case = (sort_type & SORT_FLAG_CASE) != 0;

    switch (sort_type & ~SORT_FLAG_CASE) {
    case SORT_NUMERIC:
        return php_compare_numeric;
    case SORT_STRING:
        return fold_case ? php_compare_string_case : php_compare_string;
    case SORT_NATURAL:
        return fold_case ? php_compare_natural_case : php_compare_natural;
    case SORT_LOCALE_STRING:
        return php_compare_locale;
    default:
        return php_compare_regular;
    }
}

// The sorted items are Bucket pointers, so a and b each point to a Bucket pointer.
// sort_state.compare must be set beforehand through one of the two php_get functions below.
static int php_data_compare(const void *a, const void *b, void ***tsrm_ls)
{
    int r = sort_state.compare(php_bucket_value(*(Bucket **) a), php_bucket_value(*(Bucket **) b),
                               tsrm_ls);
    return sort_state.reverse ? -r : r;
}

/* the key of bucket p as a value that borrows the key's bytes */
static void php_key_value(zval *z, const Bucket *p)
{
    INIT_ZVAL(*z);
    if (p->nKeyLength == 0) {
        // The cast gives negative keys their sign back, as h is unsigned.
        ZVAL_LONG(z, (long) p->h);
    } else {
        Z_TYPE_P(z) = IS_STRING;
        Z_STRVAL_P(z) = (char *) p->arKey;
        // The stored key length counts the closing zero byte, which is not part of the string:
        // "abc" has length 4 in the bucket and 3 here.
        Z_STRLEN_P(z) = p->nKeyLength - 1;
    }
}

static int php_key_compare(const void *a, const void *b, void ***tsrm_ls)
{
    // These live on the stack and borrow the key bytes from the buckets, so they must not be
    // destroyed here.
    zval first, second;

    php_key_value(&first, *(Bucket **) a);
    php_key_value(&second, *(Bucket **) b);
    int r = sort_state.compare(&first, &second, tsrm_ls);
    return sort_state.reverse ? -r : r;
}

// Returns a comparison by value and sets up the thread's sort state for it. The pointer alone does
// not carry the order: another call to this function or the next one on the same thread changes
// what it does, so fetch it right before sorting.
compare_func_t php_get_data_compare_func(long sort_type, int reverse)
{
    sort_state.compare = php_value_compare_for(sort_type);
    sort_state.reverse = reverse;
    return php_data_compare;
}

// The counterpart for keys, which writes to the same state and so is bound by the same order of
// calls.
compare_func_t php_get_key_compare_func(long sort_type, int reverse)
{
    sort_state.compare = php_value_compare_for(sort_type);
    sort_state.reverse = reverse;
    return php_key_compare;
}

/* sort, rsort, asort, arsort, ksort, krsort: (array &$array [, int $sort_flags]) */
static void php_sort_common(INTERNAL_FUNCTION_PARAMETERS, int by_key, int reverse, int renumber)
{
    zval *array;
    long sort_type = SORT_REGULAR;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a|l", &array, &sort_type) == FAILURE) {
        RETURN_FALSE;
    }
    compare_func_t cmp = by_key ? php_get_key_compare_func(sort_type, reverse)
                                : php_get_data_compare_func(sort_type, reverse);
    // With renumber set, the sorted elements get new integer keys from 0 and their old keys are
    // lost; otherwise each keeps its key and only the order changes.
    if (zend_hash_sort(Z_ARRVAL_P(array), zend_qsort, cmp, renumber, tsrm_ls) == FAILURE) {
        RETURN_FALSE;
    }
    RETURN_TRUE;
}

PHP_FUNCTION(sort)
{
    php_sort_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0, 0, 1);
}

PHP_FUNCTION(rsort)
{
    php_sort_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0, 1, 1);
}

PHP_FUNCTION(asort)
{
    php_sort_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0, 0, 0);
}

PHP_FUNCTION(arsort)
{
    php_sort_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0, 1, 0);
}

PHP_FUNCTION(ksort)
{
    php_sort_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1, 0, 0);
}

PHP_FUNCTION(krsort)
{
    php_sort_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1, 1, 0);
}

/* natsort and natcasesort: (array &$array), keys kept */
static void php_natsort(INTERNAL_FUNCTION_PARAMETERS, int fold_case)
{
    zval *array;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a", &array) == FAILURE) {
        return;
    }
    // Natural order is the value sort with a different flag, so the state and the comparison are
    // shared with sort and its kin.
    compare_func_t cmp = php_get_data_compare_func(SORT_NATURAL | (fold_case ? SORT_FLAG_CASE : 0),
                                                   0);
    if (zend_hash_sort(Z_ARRVAL_P(array), zend_qsort, cmp, 0, tsrm_ls) == FAILURE) {
        return;
    }
    RETURN_TRUE;
}

PHP_FUNCTION(natsort)
{
    php_natsort(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

PHP_FUNCTION(natcasesort)
{
    php_natsort(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* the callback's answer for two values, -1, 0 or 1 */
static int php_user_compare_values(zval **a, zval **b, void ***tsrm_ls)
{
    zval **args[2] = {a, b};
    zval *retval;

    if (php_callback_call(sort_state.callback, &retval, 2, args, tsrm_ls) == FAILURE ||
        !retval) {
        // If the call fails or gives no value, the pair counts as equal and the sort runs on to
        // its end.
        return 0;
    }
    // The answer is cut to a whole number, so a callback that returns 0.5 says equal, while true
    // counts as 1.
    convert_to_long(retval);
    int r = php_normalize(Z_LVAL_P(retval));
    zval_ptr_dtor(&retval);
    return r;
}

static int php_user_data_compare(const void *a, const void *b, void ***tsrm_ls)
{
    // The callback gets the array's own value slots, not copies.
    return php_user_compare_values((zval **) (*(Bucket **) a)->pData,
                                   (zval **) (*(Bucket **) b)->pData, tsrm_ls);
}

static int php_user_key_compare(const void *a, const void *b, void ***tsrm_ls)
{
    zval *first, *second;

    // Allocated rather than kept on the stack as in php_key_compare, because a callback may hold
    // on to its arguments after it returns.
    MAKE_STD_ZVAL(first);
    MAKE_STD_ZVAL(second);
    php_key_value(first, *(Bucket **) a);
    php_key_value(second, *(Bucket **) b);
    // Until here the strings are the buckets' own bytes; the copy lets the callback change them
    // and zval_ptr_dtor free them without touching the keys.
    zval_copy_ctor(first);
    zval_copy_ctor(second);
    // Each value starts with one reference, the one given back below; if the callback kept
    // another, the value lives on.
    INIT_PZVAL(first);
    INIT_PZVAL(second);
    int r = php_user_compare_values(&first, &second, tsrm_ls);
    zval_ptr_dtor(&first);
    zval_ptr_dtor(&second);
    return r;
}

/* usort, uasort, uksort: (array &$array, callable $cmp_function) */
static void php_usort(INTERNAL_FUNCTION_PARAMETERS, compare_func_t cmp, int renumber)
{
    zval *array, *callable;
    php_callback cb;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "az", &array, &callable) == FAILURE ||
        php_callback_arg(callable, 2, 0, &cb, tsrm_ls) == FAILURE) {
        return;
    }
    // A usort may run inside another's callback, so the outer state is put back after the sort.
    // sort_state.callback also points to cb on this stack frame and must not outlive it, which is
    // why nothing may return between the two.
    php_sort_state saved = sort_state;
    sort_state.callback = &cb;
    zend_uint refcount = Z_REFCOUNT_P(array);
    int result = zend_hash_sort(Z_ARRVAL_P(array), zend_qsort, cmp, renumber, tsrm_ls);
    sort_state = saved;
    if (result == FAILURE) {
        RETURN_FALSE;
    }
    // A reference count lower than before the sort is taken as the sign that the callback changed
    // the array.
    if (refcount > Z_REFCOUNT_P(array)) {
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "Array was modified by the user comparison function");
        RETURN_FALSE;
    }
    RETURN_TRUE;
}

PHP_FUNCTION(usort)
{
    php_usort(INTERNAL_FUNCTION_PARAM_PASSTHRU, php_user_data_compare, 1);
}

PHP_FUNCTION(uasort)
{
    php_usort(INTERNAL_FUNCTION_PARAM_PASSTHRU, php_user_data_compare, 0);
}

PHP_FUNCTION(uksort)
{
    php_usort(INTERNAL_FUNCTION_PARAM_PASSTHRU, php_user_key_compare, 0);
}

/* A "sort" that puts the buckets in random order (Fisher-Yates), for
** zend_hash_sort to relink and renumber. */
static void php_shuffle_buckets(void *base, size_t nmemb, size_t size,
                                int (*compare)(const void *, const void *, void ***),
                                void ***tsrm_ls)
{
    // Treats the items as Bucket pointers and uses neither size nor compare, so it suits only the
    // item layout of zend_hash_sort.
    Bucket **elems = (Bucket **) base;

    // Each round settles the last open place and shrinks the range by one. Three elements take two
    // rounds, for places 2 and 1; place 0 is then settled, and 0 or 1 elements take none.
    for (long n_left = (long) nmemb - 1; n_left > 0; n_left--) {
        // The range includes n_left itself, so an element may also stay where it is.
        long rnd_idx = php_rand_range(0, n_left, tsrm_ls);
        if (rnd_idx != n_left) {
            Bucket *temp = elems[n_left];
            elems[n_left] = elems[rnd_idx];
            elems[rnd_idx] = temp;
        }
    }
}

/* shuffle(array &$array) */
PHP_FUNCTION(shuffle)
{
    zval *array;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a", &array) == FAILURE) {
        RETURN_FALSE;
    }
    // The null comparison is fine here because php_shuffle_buckets does not call it. The keys are
    // dropped and numbered anew.
    zend_hash_sort(Z_ARRVAL_P(array), php_shuffle_buckets, NULL, 1, tsrm_ls);
    RETURN_TRUE;
}

/* a bucket and its place in the array, so that equal values sort in order */
typedef struct {
    Bucket *b;
    unsigned int i;
} php_bucket_index;

// Orders by value and then by original place, so two different elements do not compare as equal
// and the result does not depend on whether the sort is stable. The address of b serves as the
// pointer to a Bucket pointer that php_data_compare expects.
static int php_unique_compare(const void *a, const void *b, void ***tsrm_ls)
{
    const php_bucket_index *x = (const php_bucket_index *) a, *y = (const php_bucket_index *) b;
    int r = php_data_compare(&x->b, &y->b, tsrm_ls);

    if (r == 0) {
        return x->i < y->i ? -1 : (x->i > y->i ? 1 : 0);
    }
    return r;
}

/* array_unique(array $array [, int $sort_flags = SORT_STRING]): the first
** of each group of equal values stays, with its key */
PHP_FUNCTION(array_unique)
{
    zval *array;
    long sort_type = SORT_STRING;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a|l", &array, &sort_type) == FAILURE) {
        return;
    }
    // Duplicates are deleted from this copy, while the buckets noted below belong to the
    // argument's table, so they stay valid through the deletions.
    RETVAL_ZVAL(array, 1, 0);
    HashTable *table = Z_ARRVAL_P(array);
    unsigned int n = zend_hash_num_elements(table);
    if (n <= 1) {
        return;
    }
    php_bucket_index *arTmp = (php_bucket_index *) safe_emalloc(n, sizeof(php_bucket_index), 0);
    unsigned int i = 0;
    for (Bucket *p = table->pListHead; p; p = p->pListNext, i++) {
        arTmp[i].b = p;
        arTmp[i].i = i;
    }
    // Called for the state it sets, which php_data_compare reads; the returned function is not
    // needed.
    php_get_data_compare_func(sort_type, 0);
    zend_qsort(arTmp, n, sizeof(php_bucket_index), php_unique_compare, tsrm_ls);
    // The first element of the current run of equal values, which by the tie rule is also the
    // earliest in the array. For [a => x, b => y, c => x] the sorted order is a, c, b: c equals a
    // and is deleted, b differs and becomes the next one kept.
    php_bucket_index *lastkept = arTmp;
    for (i = 1; i < n; i++) {
        // The comparison without the tie rule is used, since php_unique_compare would find no two
        // elements equal.
        if (php_data_compare(&lastkept->b, &arTmp[i].b, tsrm_ls)) {
            lastkept = &arTmp[i];
            continue;
        }
        Bucket *p = arTmp[i].b;
        if (p->nKeyLength == 0) {
            zend_hash_index_del(Z_ARRVAL_P(return_value), p->h);
        } else {
            zend_hash_quick_del(Z_ARRVAL_P(return_value), p->arKey, p->nKeyLength, p->h);
        }
    }
    efree(arTmp);
}
