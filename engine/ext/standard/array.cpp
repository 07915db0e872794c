/*
** array.cpp: the basic array functions: counting, searching, keys and
** values, building arrays (combine, fill, pad, chunk, range), reversing,
** sums, counts of values, key case, random keys.
*/
#include <math.h>
#include "ext/standard/php_array.h"
#include "ext/standard/php_rand.h"

// A nested array counts as one element and then adds its own elements: [1, [2, 3]] gives 2 + 2 = 4
// in recursive mode. Every mode other than COUNT_RECURSIVE gives the plain count, 2.
static long php_count_recursive(zval *array, long mode, void ***tsrm_ls)
{
    HashTable *ht = Z_ARRVAL_P(array);
    long cnt = zend_hash_num_elements(ht);

    if (mode != COUNT_RECURSIVE) {
        return cnt;
    }
    // An array can contain itself through a reference. The counter is raised around each descent,
    // so for such an array the first entry sees 0, the second 1, and the third 2, where the walk
    // stops and adds 0.
    if (ht->nApplyCount > 1) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "recursion detected");
        return 0;
    }
    for (Bucket *p = ht->pListHead; p; p = p->pListNext) {
        zval *element = php_bucket_value(p);
        if (Z_TYPE_P(element) == IS_ARRAY) {
            ht->nApplyCount++;
            cnt += php_count_recursive(element, COUNT_RECURSIVE, tsrm_ls);
            // The counter lives in the table itself and outlasts this call, so each raise must be
            // matched; a leftover would make later walks report recursion.
            ht->nApplyCount--;
        }
    }
    return cnt;
}

/* count(mixed $var [, int $mode = COUNT_NORMAL]): 0 for null, 1 for any
** other value that is no array */
PHP_FUNCTION(count)
{
    zval *array;
    long mode = COUNT_NORMAL;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z|l", &array, &mode) == FAILURE) {
        return;
    }
    switch (Z_TYPE_P(array)) {
    case IS_NULL:
        RETURN_LONG(0);
    case IS_ARRAY:
        RETURN_LONG(php_count_recursive(array, mode, tsrm_ls));
    default:
        RETURN_LONG(1);
    }
}

// nKeyLength includes the NUL, so 0 can only mean an integer key; even an empty string key has
// length 1. For integer keys h is the key itself, and the cast to long brings negative keys back.
// String keys are copied, so result does not depend on the bucket afterwards.
void php_bucket_key(zval *result, const Bucket *p)
{
    if (p->nKeyLength) {
        ZVAL_STRINGL(result, p->arKey, p->nKeyLength - 1, 1);
    } else {
        ZVAL_LONG(result, (long) p->h);
    }
}

// Both operators leave a boolean in res, read through its integer field. Loosely, 1 matches "1";
// strictly, the types must agree too, so it does not.
static int php_values_match(zval *value, zval *entry, zend_bool strict, void ***tsrm_ls)
{
    zval res;

    if (strict) {
        is_identical_function(&res, value, entry, tsrm_ls);
    } else {
        is_equal_function(&res, value, entry, tsrm_ls);
    }
    return Z_LVAL(res) != 0;
}

/* in_array and array_search */
static void php_search_array(INTERNAL_FUNCTION_PARAMETERS, int behavior)
{
    zval *value, *array;
    zend_bool strict = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "za|b", &value, &array, &strict) ==
        FAILURE) {
        return;
    }
    for (Bucket *p = Z_ARRVAL_P(array)->pListHead; p; p = p->pListNext) {
        if (php_values_match(value, php_bucket_value(p), strict, tsrm_ls)) {
            // A behavior of 0 reports only that a match exists; otherwise the key of the first
            // match is returned. That key may be 0, which a script must tell from false with ===.
            if (behavior == 0) {
                RETURN_TRUE;
            }
            php_bucket_key(return_value, p);
            return;
        }
    }
    RETURN_FALSE;
}

/* in_array(mixed $needle, array $haystack [, bool $strict = false]) */
PHP_FUNCTION(in_array)
{
    php_search_array(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* array_search(mixed $needle, array $haystack [, bool $strict = false]) */
PHP_FUNCTION(array_search)
{
    php_search_array(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* array_keys(array $input [, mixed $search_value [, bool $strict = false]]) */
PHP_FUNCTION(array_keys)
{
    zval *input, *search_value = NULL;
    zend_bool strict = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a|zb", &input, &search_value,
                              &strict) == FAILURE) {
        return;
    }
    array_init(return_value);
    for (Bucket *p = Z_ARRVAL_P(input)->pListHead; p; p = p->pListNext) {
        // A NULL pointer means that no search value was passed, and all keys are taken. A script's
        // null arrives as a real zval and therefore does filter.
        if (search_value && !php_values_match(search_value, php_bucket_value(p), strict, tsrm_ls)) {
            continue;
        }
        zval *key;
        MAKE_STD_ZVAL(key);
        php_bucket_key(key, p);
        add_next_index_zval(return_value, key);
    }
}

/* array_values(array $input) */
PHP_FUNCTION(array_values)
{
    zval *input;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a", &input) == FAILURE) {
        return;
    }
    array_init_size(return_value, zend_hash_num_elements(Z_ARRVAL_P(input)));
    for (Bucket *p = Z_ARRVAL_P(input)->pListHead; p; p = p->pListNext) {
        zval *value = php_bucket_value(p);
        // The result shares the values with the input instead of copying them. Each needs its own
        // reference, since the result array releases one per element when it is destroyed.
        Z_ADDREF_P(value);
        add_next_index_zval(return_value, value);
    }
}

/* Stores value under a key given as a value: integers as they are, the
** rest by their string form (numeric strings become integer keys). */
static void php_add_by_key_value(zval *array, zval *key, zval *value)
{
    // The caller's reference to value passes to the array; none is added here. Callers therefore
    // either raise the count first or hand in a fresh zval.
    if (Z_TYPE_P(key) == IS_LONG) {
        add_index_zval(array, Z_LVAL_P(key), value);
        return;
    }
    // The key usually belongs to an input array, and convert_to_string changes its operand in
    // place, so a copy is converted. The assignment alone would still share the string buffer;
    // zval_copy_ctor gives the copy its own, which zval_dtor can then free.
    zval copy = *key;
    zval_copy_ctor(&copy);
    convert_to_string(&copy);
    zend_symtable_update(Z_ARRVAL_P(array), Z_STRVAL(copy), Z_STRLEN(copy) + 1, &value,
                         sizeof(zval *), NULL);
    zval_dtor(&copy);
}

/* array_flip(array $trans) */
PHP_FUNCTION(array_flip)
{
    zval *array;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a", &array) == FAILURE) {
        return;
    }
    array_init_size(return_value, zend_hash_num_elements(Z_ARRVAL_P(array)));
    for (Bucket *p = Z_ARRVAL_P(array)->pListHead; p; p = p->pListNext) {
        zval *value = php_bucket_value(p);
        if (Z_TYPE_P(value) != IS_LONG && Z_TYPE_P(value) != IS_STRING) {
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "Can only flip STRING and INTEGER values!");
            continue;
        }
        zval *key;
        MAKE_STD_ZVAL(key);
        php_bucket_key(key, p);
        // A repeated value overwrites the earlier entry, so the last key wins: ["a" => 1, "b" =>
        // 1] becomes [1 => "b"].
        php_add_by_key_value(return_value, value, key);
    }
}

/* array_combine(array $keys, array $values) */
PHP_FUNCTION(array_combine)
{
    zval *keys, *values;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "aa", &keys, &values) == FAILURE) {
        return;
    }
    int num_keys = zend_hash_num_elements(Z_ARRVAL_P(keys));
    // Equal counts let the loop below walk both lists in step and use up every key and value. Two
    // empty arrays pass and give an empty result.
    if (num_keys != zend_hash_num_elements(Z_ARRVAL_P(values))) {
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "Both parameters should have an equal number of elements");
        RETURN_FALSE;
    }
    array_init_size(return_value, num_keys);
    Bucket *k = Z_ARRVAL_P(keys)->pListHead, *v = Z_ARRVAL_P(values)->pListHead;
    for (; k && v; k = k->pListNext, v = v->pListNext) {
        zval *value = php_bucket_value(v);
        Z_ADDREF_P(value);
        // The keys go through the same conversion as elsewhere, so keys 1 and "1" meet in one
        // entry, which keeps the later value.
        php_add_by_key_value(return_value, php_bucket_value(k), value);
    }
}

/* array_fill(int $start_index, int $num, mixed $value) */
PHP_FUNCTION(array_fill)
{
    zval *val;
    long start_key, num;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "llz", &start_key, &num, &val) ==
        FAILURE) {
        return;
    }
    if (num < 1) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Number of elements must be positive");
        RETURN_FALSE;
    }
    array_init_size(return_value, (uint) num);
    // The first element is stored apart because it needs an explicit key, so the loop adds num - 1
    // more. Start 5 with num 3 gives keys 5, 6, 7; start -3 gives -3, 0, 1.
    num--;
    Z_ADDREF_P(val);
    add_index_zval(return_value, start_key, val);
    /* after a negative start the keys go on from 0 */
    while (num-- > 0) {
        Z_ADDREF_P(val);
        // Appending fails once the largest integer key is in use. The array did not take the
        // reference just added, so it is given back; the elements stored so far are still
        // returned.
        if (add_next_index_zval(return_value, val) == FAILURE) {
            Z_DELREF_P(val);
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "Cannot add element to the array as the next element is already "
                             "occupied");
            break;
        }
    }
}

/* array_fill_keys(array $keys, mixed $value) */
PHP_FUNCTION(array_fill_keys)
{
    zval *keys, *val;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "az", &keys, &val) == FAILURE) {
        return;
    }
    array_init_size(return_value, zend_hash_num_elements(Z_ARRVAL_P(keys)));
    for (Bucket *p = Z_ARRVAL_P(keys)->pListHead; p; p = p->pListNext) {
        // One zval is shared by all keys, with one reference for each. A repeated key replaces its
        // entry, which releases the reference held there before.
        Z_ADDREF_P(val);
        php_add_by_key_value(return_value, php_bucket_value(p), val);
    }
}

// Limits how many elements one call may add, not the size of the result. The warning in array_pad
// spells out the same number and must change with it.
#define PHP_ARRAY_PAD_MAX 1048576

/* array_pad(array $input, int $pad_size, mixed $pad_value) */
PHP_FUNCTION(array_pad)
{
    zval *input, *pad_value;
    long pad_size;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "alz", &input, &pad_size, &pad_value) ==
        FAILURE) {
        return;
    }
    int input_size = zend_hash_num_elements(Z_ARRVAL_P(input));
    // The sign of pad_size only picks the side to pad; its magnitude is the wanted length. For two
    // elements and -5, three pads are needed and go in front.
    long pad_size_abs = labs(pad_size);
    if (input_size >= pad_size_abs) {
        // The input is long enough already, so a copy of it is returned and the caller's array is
        // left alone.
        RETURN_ZVAL(input, 1, 0);
    }
    long num_pads = pad_size_abs - input_size;
    if (num_pads > PHP_ARRAY_PAD_MAX) {
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "You may only pad up to 1048576 elements at a time");
        RETURN_FALSE;
    }
    // php_splice expects an array of pointers to zval pointers. All of them point at the same
    // local pad_value, so no pad values are created here, and the pointer array can be freed right
    // after the splice.
    zval ***pads = (zval ***) safe_emalloc(num_pads, sizeof(zval **), 0);
    for (long i = 0; i < num_pads; i++) {
        pads[i] = &pad_value;
    }
    // The removal length is 0, so this is a pure insertion: at offset input_size for padding at
    // the end, at 0 for padding in front.
    HashTable *new_hash = php_splice(Z_ARRVAL_P(input), pad_size > 0 ? input_size : 0, 0, pads,
                                     (int) num_pads, NULL);
    efree(pads);
    array_init(return_value);
    php_array_replace_table(return_value, new_hash);
}

/* array_chunk(array $input, int $size [, bool $preserve_keys = false]) */
PHP_FUNCTION(array_chunk)
{
    zval *input, *chunk = NULL;
    long size, current = 0;
    zend_bool preserve_keys = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "al|b", &input, &size,
                              &preserve_keys) == FAILURE) {
        return;
    }
    if (size < 1) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Size parameter expected to be greater than 0");
        return;
    }
    array_init(return_value);
    for (Bucket *p = Z_ARRVAL_P(input)->pListHead; p; p = p->pListNext) {
        zval *value = php_bucket_value(p);
        // A chunk is made only when an element is waiting for it. Empty input therefore gives an
        // empty result, and no empty chunk follows an exact fit.
        if (!chunk) {
            MAKE_STD_ZVAL(chunk);
            array_init_size(chunk, (uint) size);
        }
        Z_ADDREF_P(value);
        if (preserve_keys) {
            // Without preserve_keys each chunk is numbered from 0 again, because every chunk is a
            // new array.
            php_hash_add_keyed(Z_ARRVAL_P(chunk), p, value);
        } else {
            add_next_index_zval(chunk, value);
        }
        if (++current == size) {
            add_next_index_zval(return_value, chunk);
            // The result now owns the full chunk. Clearing the pointer starts a new one for the
            // next element and keeps the step after the loop from adding this one twice.
            chunk = NULL;
            current = 0;
        }
    }
    // The last chunk may be short: five elements with size 2 give chunks of 2, 2 and 1, the last
    // one added here.
    if (chunk) {
        add_next_index_zval(return_value, chunk);
    }
}

/* array_key_exists(mixed $key, array $search) */
PHP_FUNCTION(array_key_exists)
{
    zval *key, *array;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "za", &key, &array) == FAILURE) {
        return;
    }
    HashTable *table = Z_ARRVAL_P(array);
    switch (Z_TYPE_P(key)) {
    case IS_STRING:
        // The symtable lookup treats a numeric string as an integer, as array writes do, so "5"
        // finds the key 5.
        RETURN_BOOL(zend_symtable_exists(table, Z_STRVAL_P(key), Z_STRLEN_P(key) + 1));
    case IS_LONG:
        RETURN_BOOL(zend_hash_index_exists(table, Z_LVAL_P(key)));
    case IS_NULL:
        RETURN_BOOL(zend_hash_exists(table, "", 1));
    default:
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "The first argument should be either a string or an integer");
        RETURN_FALSE;
    }
}

/* array_reverse(array $array [, bool $preserve_keys = false]) */
PHP_FUNCTION(array_reverse)
{
    zval *input;
    zend_bool preserve_keys = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a|b", &input, &preserve_keys) ==
        FAILURE) {
        return;
    }
    array_init_size(return_value, zend_hash_num_elements(Z_ARRVAL_P(input)));
    // Buckets are linked both ways; pListLast leads to the previous one in insertion order.
    for (Bucket *p = Z_ARRVAL_P(input)->pListTail; p; p = p->pListLast) {
        zval *value = php_bucket_value(p);
        Z_ADDREF_P(value);
        // String keys are always kept, while integer keys are renumbered unless asked otherwise:
        // ["x" => 1, 2, 3] becomes [0 => 3, 1 => 2, "x" => 1].
        if (p->nKeyLength || preserve_keys) {
            php_hash_add_keyed(Z_ARRVAL_P(return_value), p, value);
        } else {
            add_next_index_zval(return_value, value);
        }
    }
}

/* array_sum and array_product: arrays and objects among the values are
** skipped */
static void php_array_fold(INTERNAL_FUNCTION_PARAMETERS, binary_op_type op, long start)
{
    zval *input;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a", &input) == FAILURE) {
        return;
    }
    // The start value is also the result when nothing is folded, so an empty array has sum 0 and
    // product 1.
    ZVAL_LONG(return_value, start);
    for (Bucket *p = Z_ARRVAL_P(input)->pListHead; p; p = p->pListNext) {
        zval *entry = php_bucket_value(p);
        if (Z_TYPE_P(entry) == IS_ARRAY || Z_TYPE_P(entry) == IS_OBJECT) {
            continue;
        }
        // n is converted as a copy, so the input keeps its strings. acc holds the running total
        // apart from return_value, which op overwrites; a plain struct copy is enough because a
        // number owns no memory.
        zval n = *entry, acc = *return_value;
        zval_copy_ctor(&n);
        convert_scalar_to_number(&n, tsrm_ls);
        op(return_value, &acc, &n, tsrm_ls);
    }
}

/* array_sum(array $array) */
PHP_FUNCTION(array_sum)
{
    php_array_fold(INTERNAL_FUNCTION_PARAM_PASSTHRU, add_function, 0);
}

/* array_product(array $array) */
PHP_FUNCTION(array_product)
{
    php_array_fold(INTERNAL_FUNCTION_PARAM_PASSTHRU, mul_function, 1);
}

/* array_count_values(array $input) */
PHP_FUNCTION(array_count_values)
{
    zval *input;
    zval **count;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a", &input) == FAILURE) {
        return;
    }
    array_init(return_value);
    HashTable *table = Z_ARRVAL_P(return_value);
    for (Bucket *p = Z_ARRVAL_P(input)->pListHead; p; p = p->pListNext) {
        zval *entry = php_bucket_value(p);
        int found;
        if (Z_TYPE_P(entry) == IS_LONG) {
            // The lookup must resolve keys just as php_add_by_key_value stores them, or one value
            // would get two counters. Here 1 and "1" share one: [1, "1", "a"] gives [1 => 2, "a"
            // => 1].
            found = zend_hash_index_find(table, Z_LVAL_P(entry), (void **) &count) == SUCCESS;
        } else if (Z_TYPE_P(entry) == IS_STRING) {
            found = zend_symtable_find(table, Z_STRVAL_P(entry), Z_STRLEN_P(entry) + 1,
                                       (void **) &count) == SUCCESS;
        } else {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "Can only count STRING and INTEGER values!");
            continue;
        }
        if (found) {
            // count points at the slot inside the result, so the stored counter itself is raised.
            Z_LVAL_PP(count)++;
        } else {
            zval *one;
            MAKE_STD_ZVAL(one);
            ZVAL_LONG(one, 1);
            php_add_by_key_value(return_value, entry, one);
        }
    }
}

/* array_change_key_case(array $input [, int $case = CASE_LOWER]) */
PHP_FUNCTION(array_change_key_case)
{
    zval *input;
    long change_to_upper = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a|l", &input, &change_to_upper) ==
        FAILURE) {
        return;
    }
    array_init_size(return_value, zend_hash_num_elements(Z_ARRVAL_P(input)));
    for (Bucket *p = Z_ARRVAL_P(input)->pListHead; p; p = p->pListNext) {
        zval *value = php_bucket_value(p);
        Z_ADDREF_P(value);
        if (!p->nKeyLength) {
            zend_hash_index_update(Z_ARRVAL_P(return_value), p->h, &value, sizeof(zval *), NULL);
            continue;
        }
        char *key = estrndup(p->arKey, p->nKeyLength - 1);
        // Only the ASCII letters change, whatever the locale; other bytes stay as they are. The
        // bound i + 1 leaves out the NUL counted in nKeyLength. The case distance is 32, so 'b'
        // (98) becomes 'B' (66).
        for (uint i = 0; i + 1 < p->nKeyLength; i++) {
            if (change_to_upper && key[i] >= 'a' && key[i] <= 'z') {
                key[i] -= 'a' - 'A';
            } else if (!change_to_upper && key[i] >= 'A' && key[i] <= 'Z') {
                key[i] += 'a' - 'A';
            }
        }
        // Keys that become equal collapse into one entry with the later value: ["A" => 1, "a" =>
        // 2] in lower case gives ["a" => 2].
        zend_hash_update(Z_ARRVAL_P(return_value), key, p->nKeyLength, &value, sizeof(zval *),
                         NULL);
        efree(key);
    }
}

/* array_rand(array $input [, int $num_req = 1]): one key, or an array of
** num_req keys in the array's order */
PHP_FUNCTION(array_rand)
{
    zval *input;
    long num_req = 1;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a|l", &input, &num_req) == FAILURE) {
        return;
    }
    long num_avail = zend_hash_num_elements(Z_ARRVAL_P(input));
    // These bounds also guarantee that the loop below finds enough keys before the list ends. An
    // empty array fails here for every num_req.
    if (num_req <= 0 || num_req > num_avail) {
        php_error_docref(NULL, tsrm_ls, E_WARNING,
                         "Second argument has to be between 1 and the number of elements in the "
                         "array");
        return;
    }
    if (num_req > 1) {
        // Whether return_value is an array also serves as the flag in the loop: if it is not, the
        // first key chosen is returned by itself.
        array_init_size(return_value, (uint) num_req);
    }
    for (Bucket *p = Z_ARRVAL_P(input)->pListHead; p && num_req; p = p->pListNext) {
        double randval = php_rand(tsrm_ls) / (PHP_RAND_MAX + 1.0);
        // Each element is taken with the chance of keys still needed over elements still left,
        // which makes one pass enough and keeps the order. For 2 of 3, the first is taken with
        // chance 2/3; if it is passed over, the ratio becomes 2/2, and since randval stays below 1
        // the other two are certain.
        if (randval < (double) num_req / (double) num_avail) {
            if (Z_TYPE_P(return_value) != IS_ARRAY) {
                php_bucket_key(return_value, p);
                return;
            }
            zval *key;
            MAKE_STD_ZVAL(key);
            php_bucket_key(key, p);
            add_next_index_zval(return_value, key);
            num_req--;
        }
        num_avail--;
    }
}

// Slack for the end test of float ranges. For range(0, 0.3, 0.1) the last value, 3 * 0.1, comes
// out slightly above 0.3 and would be dropped without it.
#define DOUBLE_DRIFT_FIX 0.000000000000001

/* range(mixed $start, mixed $limit [, number $step = 1]): integers,
** floats (when any bound or the step is one) or single characters */
PHP_FUNCTION(range)
{
    zval *zlow, *zhigh, *zstep = NULL;
    double step = 1.0;
    int is_step_double = 0;

    // The slash after each z separates the argument from other users of the same value, since the
    // bounds and the step are converted in place further down.
    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "z/z/|z/", &zlow, &zhigh, &zstep) ==
        FAILURE) {
        RETURN_FALSE;
    }
    if (zstep) {
        // The type must be examined before convert_to_double, after which every step is a double.
        // A numeric string such as "0.5" counts as a float step too.
        if (Z_TYPE_P(zstep) == IS_DOUBLE ||
            (Z_TYPE_P(zstep) == IS_STRING &&
             is_numeric_string(Z_STRVAL_P(zstep), Z_STRLEN_P(zstep), NULL, NULL, 0) ==
                 IS_DOUBLE)) {
            is_step_double = 1;
        }
        convert_to_double(zstep);
        // The sign is dropped because the bounds alone set the direction: from 10 to 0, steps of 5
        // and -5 both give 10, 5, 0.
        step = fabs(Z_DVAL_P(zstep));
    }
    array_init(return_value);

    int kind; /* 0 characters, 1 integers, 2 floats */
    // Two non-empty strings give characters only if neither is numeric and the step is no float:
    // "a" to "e" are characters, "1" to "3" integers, "1.5" to "3" floats. One integer string is
    // enough for integers, so "a" to "5" runs from 0 to 5, as "a" converts to 0.
    if (Z_TYPE_P(zlow) == IS_STRING && Z_TYPE_P(zhigh) == IS_STRING && Z_STRLEN_P(zlow) >= 1 &&
        Z_STRLEN_P(zhigh) >= 1) {
        int type1 = is_numeric_string(Z_STRVAL_P(zlow), Z_STRLEN_P(zlow), NULL, NULL, 0);
        int type2 = is_numeric_string(Z_STRVAL_P(zhigh), Z_STRLEN_P(zhigh), NULL, NULL, 0);
        if (type1 == IS_DOUBLE || type2 == IS_DOUBLE || is_step_double) {
            kind = 2;
        } else if (type1 == IS_LONG || type2 == IS_LONG) {
            kind = 1;
        } else {
            kind = 0;
        }
    } else if (Z_TYPE_P(zlow) == IS_DOUBLE || Z_TYPE_P(zhigh) == IS_DOUBLE || is_step_double) {
        kind = 2;
    } else {
        kind = 1;
    }

    int err = 0;
    if (kind == 0) {
        // Only the first byte of each string counts. The cast to unsigned char keeps bytes above
        // 127 positive, so they sort after ASCII.
        int low = (unsigned char) Z_STRVAL_P(zlow)[0];
        int high = (unsigned char) Z_STRVAL_P(zhigh)[0];
        long lstep = (long) step;
        char c[2] = {0, 0};
        if (low > high) {
            if (lstep <= 0) {
                err = 1;
            } else {
                for (; low >= high; low -= (int) lstep) {
                    c[0] = (char) low;
                    add_next_index_stringl(return_value, c, 1, 1);
                    // Stops before low would leave the byte range. Since lstep is a long, this
                    // test also ends the loop before a step too large for int is cast in the loop
                    // header.
                    if (low - lstep < 0) {
                        break;
                    }
                }
            }
        } else if (high > low) {
            if (lstep <= 0) {
                err = 1;
            } else {
                // Unlike the numeric branches, a step wider than the span is no error here: "a" to
                // "c" with step 5 gives just "a".
                for (; low <= high; low += (int) lstep) {
                    c[0] = (char) low;
                    add_next_index_stringl(return_value, c, 1, 1);
                    if (low + lstep > 255) {
                        break;
                    }
                }
            }
        } else {
            // Equal bounds give one element and the step is not looked at, so a step of 0 is no
            // error. The numeric branches do the same.
            c[0] = (char) low;
            add_next_index_stringl(return_value, c, 1, 1);
        }
    } else {
        convert_to_double(zlow);
        convert_to_double(zhigh);
        double low = Z_DVAL_P(zlow), high = Z_DVAL_P(zhigh);
        if (kind == 2) {
            long i = 0;
            if (low > high) {
                // A step wider than the span is refused, as is a step of 0, which would never
                // reach the bound. Both checks come before any element is added.
                if (low - high < step || step <= 0) {
                    err = 1;
                } else {
                    for (double value = low; value >= high - DOUBLE_DRIFT_FIX;
                         value = low - (++i * step)) {
                        add_next_index_double(return_value, value);
                    }
                }
            } else if (high > low) {
                if (high - low < step || step <= 0) {
                    err = 1;
                } else {
                    // Each value is computed afresh from low and the index. Adding step repeatedly
                    // would pile up rounding errors over a long range.
                    for (double value = low; value <= high + DOUBLE_DRIFT_FIX;
                         value = low + (++i * step)) {
                        add_next_index_double(return_value, value);
                    }
                }
            } else {
                add_next_index_double(return_value, low);
            }
        } else {
            long lstep = (long) step;
            if (low > high) {
                if (low - high < lstep || lstep <= 0) {
                    err = 1;
                } else {
                    // The bounds are counted as doubles and cast for each element. A bound that
                    // the step does not hit is left out: 10 to 0 by 3 gives 10, 7, 4, 1.
                    for (; low >= high; low -= lstep) {
                        add_next_index_long(return_value, (long) low);
                    }
                }
            } else if (high > low) {
                if (high - low < lstep || lstep <= 0) {
                    err = 1;
                } else {
                    for (; low <= high; low += lstep) {
                        add_next_index_long(return_value, (long) low);
                    }
                }
            } else {
                add_next_index_long(return_value, (long) low);
            }
        }
    }
    if (err) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "step exceeds the specified range");
        // return_value already holds the array made before the kind was chosen. It must be
        // destroyed before false overwrites it, or the array would leak.
        zval_dtor(return_value);
        RETURN_FALSE;
    }
}
