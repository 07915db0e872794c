/*
** string_replace.cpp: replacing parts of strings: str_replace and
** str_ireplace (strings or arrays of them, counting the replacements),
** strtr (byte for byte, or by a table of longest matches), and
** substr_replace.
*/
#include "ext/standard/php_string.h"

// Appends haystack to out with the matches of needle swapped for str, scanning left to right and
// resuming just past each match, so inserted text is not searched again. needle_len must be at
// least 1, because php_memnstr reads the needle's last byte; the caller here skips empty needles.
// With case_sensitivity 0, haystack "Hello", needle "L" and str "x" append "Hexxo" and add 2 to
// the count. A null replace_count turns counting off.
void php_str_to_str_ex(smart_str *out, const char *haystack, int length, const char *needle,
                       int needle_len, const char *str, int str_len, int case_sensitivity,
                       long *replace_count)
{
    const char *h = haystack;
    char *h_dup = NULL, *n_dup = NULL;
    const char *n = needle;

    // Both sides are lowercased in private copies of unchanged length, so an offset found in h is
    // also the right offset in haystack.
    if (!case_sensitivity) {
        h_dup = php_strtolower(estrndup(haystack, length), length);
        n_dup = php_strtolower(estrndup(needle, needle_len), needle_len);
        h = h_dup;
        n = n_dup;
    }
    const char *end = h + length, *p = h, *found;
    while ((found = php_memnstr(p, n, needle_len, end)) != NULL) {
        // The text between matches is taken from haystack, not from h, so a case-insensitive run
        // keeps the original capitals in whatever it does not replace.
        smart_str_appendl(out, haystack + (p - h), found - p);
        smart_str_appendl(out, str, str_len);
        p = found + needle_len;
        if (replace_count) {
            (*replace_count)++;
        }
    }
    // The tail after the last match; with no match at all p is still h, and this copies the whole
    // haystack.
    smart_str_appendl(out, haystack + (p - h), end - p);
    if (h_dup) {
        efree(h_dup);
        efree(n_dup);
    }
}

/* subject with every search replaced, as a new string in result */
static void php_str_replace_in_subject(zval *search, zval *replace, zval *subject, zval *result,
                                       int case_sensitivity, long *replace_count)
{
    zval subject_copy;
    zval *s = php_string_form(subject, &subject_copy);

    // result gets its own copy of the text because the loop below frees and replaces it after each
    // search string.
    ZVAL_STRINGL(result, Z_STRVAL_P(s), Z_STRLEN_P(s), 1);
    zval_dtor(&subject_copy);
    if (Z_STRLEN_P(result) == 0) {
        return;
    }

    HashPosition search_pos, replace_pos;
    zval **search_entry, **replace_entry;
    // A search that is not an array is used for one pass and then the loop ends; an array gives
    // one pass per element.
    int single = Z_TYPE_P(search) != IS_ARRAY;
    if (!single) {
        zend_hash_internal_pointer_reset_ex(Z_ARRVAL_P(search), &search_pos);
    }
    if (Z_TYPE_P(replace) == IS_ARRAY) {
        zend_hash_internal_pointer_reset_ex(Z_ARRVAL_P(replace), &replace_pos);
    }
    // The passes are chained: each one searches what the pass before it produced. Searching for
    // "a" then "b" with replacements "b" then "c" turns "a" into "b" and then into "c", so the
    // order of the search array affects the result.
    for (;;) {
        zval search_copy, replace_copy;
        zval *needle, *repl;

        if (single) {
            needle = search;
        } else if (zend_hash_get_current_data_ex(Z_ARRVAL_P(search), (void **) &search_entry,
                                                 &search_pos) == SUCCESS) {
            needle = *search_entry;
            zend_hash_move_forward_ex(Z_ARRVAL_P(search), &search_pos);
        } else {
            break;
        }
        needle = php_string_form(needle, &search_copy);
        INIT_ZVAL(replace_copy);
        // A replacement that is not an array serves every search string. An array is walked in
        // step with the searches by its own position, not matched by key, and a single search
        // string takes the array's first value.
        if (Z_TYPE_P(replace) != IS_ARRAY) {
            repl = php_string_form(replace, &replace_copy);
        } else if (zend_hash_get_current_data_ex(Z_ARRVAL_P(replace), (void **) &replace_entry,
                                                 &replace_pos) == SUCCESS) {
            zend_hash_move_forward_ex(Z_ARRVAL_P(replace), &replace_pos);
            repl = php_string_form(*replace_entry, &replace_copy);
        } else {
            /* more searches than replacements: the rest go */
            ZVAL_STRINGL(&replace_copy, "", 0, 1);
            repl = &replace_copy;
        }
        // An empty needle changes nothing, but its replacement has already been stepped over
        // above, which keeps the later searches paired with their own replacements.
        if (Z_STRLEN_P(needle) > 0) {
            smart_str out = {};
            php_str_to_str_ex(&out, Z_STRVAL_P(result), Z_STRLEN_P(result), Z_STRVAL_P(needle),
                              Z_STRLEN_P(needle), Z_STRVAL_P(repl), Z_STRLEN_P(repl),
                              case_sensitivity, replace_count);
            // The old text is the haystack of the call above, so it can be freed no earlier than
            // here, just before result takes over the newly built string.
            zval_dtor(result);
            ZVAL_SMART_STR(result, out);
        }
        zval_dtor(&search_copy);
        zval_dtor(&replace_copy);
        // Once the text is empty no further search can match, so the remaining pairs are not
        // visited.
        if (single || Z_STRLEN_P(result) == 0) {
            break;
        }
    }
}

// Shared body of str_replace and str_ireplace, which differ in case_sensitivity alone. An array
// subject gives an array with the same keys, and any other subject gives one string.
static void php_str_replace_common(INTERNAL_FUNCTION_PARAMETERS, int case_sensitivity)
{
    zval *search, *replace, *subject, *zcount = NULL;
    long count = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "zzz|z", &search, &replace, &subject,
                              &zcount) == FAILURE) {
        return;
    }
    // Counting is switched on by the presence of the fourth argument; the one counter then runs
    // across all subjects and all search strings.
    long *counter = zcount ? &count : NULL;
    if (Z_TYPE_P(subject) == IS_ARRAY) {
        HashPosition pos;
        zval **entry;

        array_init(return_value);
        for (zend_hash_internal_pointer_reset_ex(Z_ARRVAL_P(subject), &pos);
             zend_hash_get_current_data_ex(Z_ARRVAL_P(subject), (void **) &entry, &pos) ==
             SUCCESS;
             zend_hash_move_forward_ex(Z_ARRVAL_P(subject), &pos)) {
            zval *result;
            char *key;
            uint key_len;
            ulong index;

            // Objects are passed through in the same way as nested arrays, with no conversion to
            // string and no replacement inside them.
            if (Z_TYPE_PP(entry) == IS_ARRAY || Z_TYPE_PP(entry) == IS_OBJECT) {
                /* nested arrays are kept as they are */
                result = *entry;
                // The element now belongs to both the subject array and the returned one, so it
                // needs a second reference; without it, destroying one array would free a value
                // the other still holds.
                Z_ADDREF_P(result);
            } else {
                MAKE_STD_ZVAL(result);
                php_str_replace_in_subject(search, replace, *entry, result, case_sensitivity,
                                           counter);
            }
            // Results go in under the subject's own key, string or integer, so gaps and order in
            // the keys survive.
            if (zend_hash_get_current_key_ex(Z_ARRVAL_P(subject), &key, &key_len, &index, 0,
                                             &pos) == HASH_KEY_IS_STRING) {
                add_assoc_zval_ex(return_value, key, key_len, result);
            } else {
                add_index_zval(return_value, index, result);
            }
        }
    } else {
        php_str_replace_in_subject(search, replace, subject, return_value, case_sensitivity,
                                   counter);
    }
    // The caller's variable may hold a string or an array, so its old contents are released before
    // the number is written over them. This happens after all replacing is done.
    if (zcount) {
        zval_dtor(zcount);
        ZVAL_LONG(zcount, count);
    }
}

/* str_replace(mixed $search, mixed $replace, mixed $subject [, int &$count]) */
PHP_FUNCTION(str_replace)
{
    php_str_replace_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1);
}

/* str_ireplace(mixed $search, mixed $replace, mixed $subject [, int &$count]) */
PHP_FUNCTION(str_ireplace)
{
    php_str_replace_common(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0);
}

/* strtr by a table: at each position the longest key that matches is
** replaced; a table with an empty key gives false */
static void php_strtr_array(zval *return_value, const char *str, int slen, HashTable *hash)
{
    HashTable keys;
    HashPosition pos;
    zval **entry;
    // The two bounds limit the key lengths tried at each position. If every key is longer than 128
    // bytes, minlen stays at 128, which merely adds lookups that find nothing.
    int maxlen = 0, minlen = 128;

    // A second table is built so that integer keys can be looked up as text. It has no destructor,
    // since the values stay owned by hash and just their pointers are stored here.
    zend_hash_init(&keys, zend_hash_num_elements(hash), NULL, NULL, 0);
    for (zend_hash_internal_pointer_reset_ex(hash, &pos);
         zend_hash_get_current_data_ex(hash, (void **) &entry, &pos) == SUCCESS;
         zend_hash_move_forward_ex(hash, &pos)) {
        char *key, buf[24];
        uint key_len;
        ulong index;
        int len;

        if (zend_hash_get_current_key_ex(hash, &key, &key_len, &index, 0, &pos) ==
            HASH_KEY_IS_STRING) {
            // The stored key length counts the terminating zero byte, so the text is one byte
            // shorter, and a length below 1 means an empty key. The half-built table is destroyed
            // before returning false.
            len = (int) key_len - 1;
            if (len < 1) {
                zend_hash_destroy(&keys);
                RETURN_FALSE;
            }
        } else {
            // PHP arrays turn a key such as "12" into the integer 12, so it is printed back to
            // "12" with length 2 for matching. The 24 bytes hold the longest 64-bit value, 20
            // characters with its sign, plus the zero byte.
            len = snprintf(buf, sizeof(buf), "%ld", (long) index);
            key = buf;
        }
        zend_hash_add(&keys, key, len + 1, entry, sizeof(zval *), NULL);
        if (len > maxlen) {
            maxlen = len;
        }
        if (len < minlen) {
            minlen = len;
        }
    }

    smart_str out = {};
    // Scratch space for one candidate key, with room for the zero byte that the table counts as
    // part of a key.
    char *key = (char *) emalloc(maxlen + 1);
    int p = 0;
    while (p < slen) {
        // Near the end of str fewer than maxlen bytes remain, and the window shrinks so that the
        // copy does not read past the string.
        int window = p + maxlen > slen ? slen - p : maxlen;
        int found = 0;
        zval **trans;

        memcpy(key, str + p, window);
        // Longest candidates come first, so a long key wins over a shorter one that is its prefix.
        // With the keys "h", "hi" and "hello", the text "hi all" is tried as "hi al", "hi a", "hi
        // " and then "hi", which matches and moves p to 2. Replaced text goes straight to out and
        // is not scanned again.
        for (int len = window; len >= minlen && len > 0; len--) {
            // Shortening the candidate needs no new copy: the zero byte moves one place left and
            // the bytes before it stay as they were.
            key[len] = '\0';
            if (zend_hash_find(&keys, key, len + 1, (void **) &trans) == SUCCESS) {
                zval copy;
                zval *t = php_string_form(*trans, &copy);
                smart_str_appendl(&out, Z_STRVAL_P(t), Z_STRLEN_P(t));
                zval_dtor(&copy);
                p += len;
                found = 1;
                break;
            }
        }
        // No key begins here, so one byte is passed through and the search restarts at the next.
        // An empty table takes this path for the whole string.
        if (!found) {
            smart_str_appendc(&out, str[p++]);
        }
    }
    efree(key);
    zend_hash_destroy(&keys);
    RETVAL_SMART_STR(out);
}

/* strtr(string $str, string $from, string $to) or strtr(string $str, array $pairs) */
PHP_FUNCTION(strtr)
{
    zval *from;
    char *str, *to = NULL;
    int str_len, to_len = 0;

    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "sz|s", &str, &str_len, &from, &to,
                              &to_len) == FAILURE) {
        return;
    }
    // The two-argument form needs a table. This is checked before the empty-string case, so a
    // wrong second argument gives the warning even when str is empty.
    if (ZEND_NUM_ARGS() == 2 && Z_TYPE_P(from) != IS_ARRAY) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "The second argument is not an array");
        RETURN_FALSE;
    }
    if (str_len == 0) {
        RETURN_EMPTY_STRING();
    }
    if (ZEND_NUM_ARGS() == 2) {
        php_strtr_array(return_value, str, str_len, Z_ARRVAL_P(from));
        return;
    }
    zval from_copy;
    zval *f = php_string_form(from, &from_copy);
    unsigned char map[256];
    // The extra characters of the longer list are ignored: from "abc" with to "xy" maps a and b
    // and leaves c alone.
    int trlen = Z_STRLEN_P(f) < to_len ? Z_STRLEN_P(f) : to_len;
    // Starting from the identity map lets bytes that are not in from come through unchanged.
    for (int i = 0; i < 256; i++) {
        map[i] = (unsigned char) i;
    }
    for (int i = 0; i < trlen; i++) {
        // The cast keeps bytes above 127 from becoming negative indexes. If a byte occurs twice in
        // from, the later pair wins: "aa" to "bc" turns a into c.
        map[(unsigned char) Z_STRVAL_P(f)[i]] = (unsigned char) to[i];
    }
    zval_dtor(&from_copy);
    RETVAL_STRINGL(str, str_len, 1);
    // Bytes are read from str and mapped once, so swaps work: from "ab" to "ba" turns "abba" into
    // "baab".
    for (int i = 0; i < str_len; i++) {
        Z_STRVAL_P(return_value)[i] = (char) map[(unsigned char) str[i]];
    }
}

/* The next value of an array argument walked alongside the subjects,
** or NULL when it has run out. */
static zval *php_next_of(zval *arg, HashPosition *pos)
{
    zval **entry;

    if (zend_hash_get_current_data_ex(Z_ARRVAL_P(arg), (void **) &entry, pos) == FAILURE) {
        return NULL;
    }
    // The position moves on with each call, which is what keeps the argument in step with the
    // subjects. The value returned still belongs to the array and must not be freed by the caller.
    zend_hash_move_forward_ex(Z_ARRVAL_P(arg), pos);
    return *entry;
}

/* str[0..len) with [f, f + l) replaced by repl, l and f clamped as
** substr_replace clamps them */
static void php_substr_replace_one(zval *result, const char *str, int len, long f, long l,
                                   const char *repl, int repl_len)
{
    // A negative start counts from the end and stops at 0, while one past the end becomes len, so
    // the replacement is appended.
    if (f < 0) {
        f = len + f;
        if (f < 0) {
            f = 0;
        }
    } else if (f > len) {
        f = len;
    }
    // A negative length leaves that many bytes at the end untouched. For "abcdef" with f -2 and l
    // -1, f becomes 4 and l becomes (6 - 4) - 1 = 1, so just the "e" is replaced.
    if (l < 0) {
        l = (len - f) + l;
        if (l < 0) {
            l = 0;
        }
    }
    if (f + l > len) {
        l = len - f;
    }
    smart_str out = {};
    smart_str_appendl(&out, str, (size_t) f);
    smart_str_appendl(&out, repl, repl_len);
    smart_str_appendl(&out, str + f + l, (size_t) (len - f - l));
    ZVAL_SMART_STR(result, out);
}

// Reads an argument as a number without changing the caller's value: the conversion is done on a
// copy.
static long php_long_of(zval *value)
{
    zval copy = *value;

    // The struct copy still shares any string or array with the original, so it has to be
    // duplicated before the conversion releases it.
    zval_copy_ctor(&copy);
    convert_to_long(&copy);
    return Z_LVAL(copy);
}

/* substr_replace(mixed $string, mixed $replacement, mixed $start [, mixed $length]) */
PHP_FUNCTION(substr_replace)
{
    zval *str, *repl, *from, *len = NULL;
    int argc = ZEND_NUM_ARGS();

    if (zend_parse_parameters(argc, tsrm_ls, "zzz|z", &str, &repl, &from, &len) == FAILURE) {
        return;
    }
    if (Z_TYPE_P(str) != IS_ARRAY) {
        zval str_copy, repl_copy;
        zval *s = php_string_form(str, &str_copy);

        // For a single string, start and length must both be plain values. An array start without
        // a length, or just one of the two being an array, gives this warning and the string back
        // unchanged.
        if ((argc == 3 && Z_TYPE_P(from) == IS_ARRAY) ||
            (argc == 4 && (Z_TYPE_P(from) == IS_ARRAY) != (Z_TYPE_P(len) == IS_ARRAY))) {
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "'from' and 'len' should be of same type - numerical or array ");
            RETVAL_STRINGL(Z_STRVAL_P(s), Z_STRLEN_P(s), 1);
        } else if (Z_TYPE_P(from) == IS_ARRAY) {
            php_error_docref(NULL, tsrm_ls, E_WARNING,
                             "Functionality of 'from' and 'len' as arrays is not implemented");
            RETVAL_STRINGL(Z_STRVAL_P(s), Z_STRLEN_P(s), 1);
        } else {
            zval *r = repl;
            HashPosition pos;
            // With one string and an array of replacements the first value is used; an empty array
            // leaves r null, which acts as an empty replacement.
            if (Z_TYPE_P(repl) == IS_ARRAY) {
                zend_hash_internal_pointer_reset_ex(Z_ARRVAL_P(repl), &pos);
                r = php_next_of(repl, &pos);
            }
            // repl_copy is destroyed below even when r is null and nothing was converted into it,
            // so it must start as a valid null value.
            INIT_ZVAL(repl_copy);
            if (r) {
                r = php_string_form(r, &repl_copy);
            }
            // A missing length defaults to the length of the string, so everything from the start
            // onward is replaced.
            php_substr_replace_one(return_value, Z_STRVAL_P(s), Z_STRLEN_P(s), php_long_of(from),
                                   len ? php_long_of(len) : Z_STRLEN_P(s),
                                   r ? Z_STRVAL_P(r) : "", r ? Z_STRLEN_P(r) : 0);
            zval_dtor(&repl_copy);
        }
        zval_dtor(&str_copy);
        return;
    }

    HashPosition str_pos, from_pos, len_pos, repl_pos;
    zval **entry;
    array_init(return_value);
    if (Z_TYPE_P(from) == IS_ARRAY) {
        zend_hash_internal_pointer_reset_ex(Z_ARRVAL_P(from), &from_pos);
    }
    if (len && Z_TYPE_P(len) == IS_ARRAY) {
        zend_hash_internal_pointer_reset_ex(Z_ARRVAL_P(len), &len_pos);
    }
    if (Z_TYPE_P(repl) == IS_ARRAY) {
        zend_hash_internal_pointer_reset_ex(Z_ARRVAL_P(repl), &repl_pos);
    }
    // Array arguments advance one value per string, by position and not by key, while plain
    // arguments are reused for each string. For "abc" and "def" with start array (1), replacement
    // "X" and no length, the results are "aX" and "X", as the second string falls back to start 0.
    for (zend_hash_internal_pointer_reset_ex(Z_ARRVAL_P(str), &str_pos);
         zend_hash_get_current_data_ex(Z_ARRVAL_P(str), (void **) &entry, &str_pos) == SUCCESS;
         zend_hash_move_forward_ex(Z_ARRVAL_P(str), &str_pos)) {
        zval str_copy, repl_copy, *result;
        zval *s = php_string_form(*entry, &str_copy);
        // These defaults hold when the start or length array runs out: the whole string is then
        // replaced.
        long f = 0, l = Z_STRLEN_P(s);
        zval *v;

        if (Z_TYPE_P(from) != IS_ARRAY) {
            f = php_long_of(from);
        } else if ((v = php_next_of(from, &from_pos))) {
            f = php_long_of(v);
        }
        if (len && Z_TYPE_P(len) != IS_ARRAY) {
            l = php_long_of(len);
        } else if (len && (v = php_next_of(len, &len_pos))) {
            l = php_long_of(v);
        }
        // Once the replacement array has run out, r is null and the selected part is simply
        // removed.
        zval *r = Z_TYPE_P(repl) == IS_ARRAY ? php_next_of(repl, &repl_pos) : repl;
        INIT_ZVAL(repl_copy);
        if (r) {
            r = php_string_form(r, &repl_copy);
        }
        MAKE_STD_ZVAL(result);
        php_substr_replace_one(result, Z_STRVAL_P(s), Z_STRLEN_P(s), f, l, r ? Z_STRVAL_P(r) : "",
                               r ? Z_STRLEN_P(r) : 0);
        // result was built in a buffer of its own, so the converted copies can go now.
        zval_dtor(&repl_copy);
        zval_dtor(&str_copy);

        char *key;
        uint key_len;
        ulong index;
        if (zend_hash_get_current_key_ex(Z_ARRVAL_P(str), &key, &key_len, &index, 0, &str_pos) ==
            HASH_KEY_IS_STRING) {
            add_assoc_zval_ex(return_value, key, key_len, result);
        } else {
            add_index_zval(return_value, index, result);
        }
    }
}
