/*
** array_symbols.cpp: arrays and the variables of the running scope:
** compact() gathers variables into an array, extract() makes variables
** of an array's elements. Both work on the scope's symbol table,
** EG(active_symbol_table), which the executor builds on demand.
*/
#include <ctype.h>
#include "ext/standard/php_array.h"
#include "ext/standard/php_var_args.h"

/* Adds the variable named by entry (a name, or an array of names, nested
** as deep as it likes) to the result. */
static void php_compact_var(HashTable *symbols, zval *result, zval *entry, void ***tsrm_ls)
{
    // Points at the hash table's slot, which itself holds a zval pointer, hence the double
    // indirection and the second dereference where the value is copied.
    zval **value;

    // Only strings and arrays mean something here. An entry of another type matches neither branch
    // and is ignored without a warning.
    if (Z_TYPE_P(entry) == IS_STRING) {
        // Symbol table keys count their terminating NUL, so the name "abc" is looked up with
        // length 4. A name with no variable behind it adds nothing to the result.
        if (zend_hash_find(symbols, Z_STRVAL_P(entry), Z_STRLEN_P(entry) + 1,
                           (void **) &value) == SUCCESS) {
            zval *copy;
            // The result gets a zval of its own, with a reference count of 1 and no reference
            // flag. zval_copy_ctor then duplicates what the value owns, such as a string's buffer,
            // so that changing or freeing the variable later leaves the array's element alone.
            ALLOC_ZVAL(copy);
            INIT_PZVAL_COPY(copy, *value);
            zval_copy_ctor(copy);
            // An update rather than an add: a name given twice leaves one element. The plain hash
            // call also keeps a numeric name such as "12" as a string key, where the symtable
            // calls would turn it into an integer. The table takes over the one reference held by
            // copy.
            zend_hash_update(Z_ARRVAL_P(result), Z_STRVAL_P(entry), Z_STRLEN_P(entry) + 1, &copy,
                             sizeof(zval *), NULL);
        }
    } else if (Z_TYPE_P(entry) == IS_ARRAY) {
        HashTable *names = Z_ARRVAL_P(entry);
        // Stops an array that contains itself from recursing for ever. A table met at count 0 is
        // walked, met again inside itself at count 1 it is walked once more, and the third time,
        // at count 2, it draws the warning. Returning before the increment keeps the count
        // balanced.
        if (names->nApplyCount > 1) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "recursion detected");
            return;
        }
        // Raised for the length of the walk only. The decrement after the loop must match it, or a
        // later walk over the same table would take it for recursion.
        names->nApplyCount++;
        // Follows the list that keeps insertion order, so the result's elements appear in the
        // order in which the names were given.
        for (Bucket *p = names->pListHead; p; p = p->pListNext) {
            php_compact_var(symbols, result, php_bucket_value(p), tsrm_ls);
        }
        names->nApplyCount--;
    }
}

/* compact(mixed $varname [, mixed $... ]) */
PHP_FUNCTION(compact)
{
    int argc = ZEND_NUM_ARGS();

    // Checked before array_init, so a call without arguments leaves return_value as the caller set
    // it up and not as an empty array.
    if (php_too_few_args(argc, 1, tsrm_ls)) {
        return;
    }
    // A running function may have no symbol table yet, its variables being held in compiled slots.
    // It has to be built before the loop below passes it on, since php_compact_var searches it
    // without a null check.
    if (!EG(active_symbol_table)) {
        zend_rebuild_symbol_table(tsrm_ls);
    }
    // An allocated array of pointers to the argument slots. This function owns the array but not
    // the arguments, so the efree at the end releases just the pointers.
    zval ***args = php_var_args(argc, tsrm_ls);
    // From here on the result is an array, and it stays empty when none of the names has a
    // variable.
    array_init(return_value);
    for (int i = 0; i < argc; i++) {
        php_compact_var(EG(active_symbol_table), return_value, *args[i], tsrm_ls);
    }
    efree(args);
}

/* Is name[0..len) a variable name a script could write? */
static int php_valid_var_name(const char *name, int len)
{
    // An empty name is refused first, which also means that name[0] below is a real character of
    // the name.
    if (len == 0) {
        return 0;
    }
    // Held as unsigned because isalpha and isalnum accept only values of an unsigned char or EOF,
    // and because the comparison with 127 must see high bytes as large numbers, not negative ones.
    unsigned char c = (unsigned char) name[0];
    // Bytes from 127 up pass whatever isalpha says, so names in UTF-8 are accepted: 0xC3 is 195,
    // which is not below 127. A digit fails here, though the loop below allows it in later places:
    // "a1" is valid, "1a" is not.
    if (c != '_' && !isalpha(c) && c < 127) {
        return 0;
    }
    for (int i = 1; i < len; i++) {
        c = (unsigned char) name[i];
        if (c != '_' && !isalnum(c) && c < 127) {
            return 0;
        }
    }
    return 1;
}

/* extract(array &$var_array [, int $extract_type = EXTR_OVERWRITE [, string $prefix]]):
** the number of variables made */
PHP_FUNCTION(extract)
{
    zval *var_array, *prefix = NULL;
    long extract_type = EXTR_OVERWRITE;

    // The array is required, the type and the prefix optional. The slash separates the prefix from
    // other holders of its value, because convert_to_string below changes it in place.
    if (zend_parse_parameters(ZEND_NUM_ARGS(), tsrm_ls, "a|lz/", &var_array, &extract_type,
                              &prefix) == FAILURE) {
        return;
    }
    // The reference flag travels in the same number as the type, above the low byte. It must be
    // read before the mask on the next line removes it.
    int extract_refs = (extract_type & EXTR_REFS) != 0;
    extract_type &= 0xff;
    if (extract_type < EXTR_OVERWRITE || extract_type > EXTR_IF_EXISTS) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "Invalid extract type");
        return;
    }
    // Relies on the order of the constants: the types between EXTR_SKIP and EXTR_PREFIX_IF_EXISTS
    // are the ones that can set use_prefix below. Requiring the third argument for them means
    // prefix is not NULL when the name is formatted.
    if (extract_type > EXTR_SKIP && extract_type <= EXTR_PREFIX_IF_EXISTS && ZEND_NUM_ARGS() < 3) {
        php_error_docref(NULL, tsrm_ls, E_WARNING, "specified extract type requires the prefix parameter");
        return;
    }
    if (prefix) {
        convert_to_string(prefix);
        // An empty prefix is let through: the key "a" then becomes "_a". Any other prefix must be
        // a valid name by itself.
        if (Z_STRLEN_P(prefix) && !php_valid_var_name(Z_STRVAL_P(prefix), Z_STRLEN_P(prefix))) {
            php_error_docref(NULL, tsrm_ls, E_WARNING, "prefix is not a valid identifier");
            return;
        }
    }
    // Left until the arguments have been accepted, so a refused call does not build the table. The
    // loop both searches and updates it.
    if (!EG(active_symbol_table)) {
        zend_rebuild_symbol_table(tsrm_ls);
    }
    HashTable *symbols = EG(active_symbol_table);
    long count = 0;
    for (Bucket *p = Z_ARRVAL_P(var_array)->pListHead; p; p = p->pListNext) {
        zval final_name;
        // Room for any integer key in decimal: a 64-bit unsigned long has at most 20 digits, plus
        // the terminating NUL.
        char buf[24];
        const char *key = p->arKey;
        // nKeyLength counts the NUL, so "ab" is stored as 3 and gives 2 here. A stored length of 0
        // marks an integer key, while the empty string key has length 1 and also gives 0 here, so
        // later tests for an integer key look at nKeyLength and not at key_len.
        int key_len = p->nKeyLength ? (int) p->nKeyLength - 1 : 0;
        if (!p->nKeyLength) {
            // A bare number cannot name a variable, so integer keys are passed over unless the
            // type is one that will put a prefix before them. With the prefix "p", key 5 becomes
            // "p_5".
            if (extract_type != EXTR_PREFIX_ALL && extract_type != EXTR_PREFIX_INVALID) {
                continue;
            }
            key_len = snprintf(buf, sizeof(buf), "%lu", (unsigned long) p->h);
            key = buf;
        }
        // Integer keys count as not existing, and the length test keeps them from being looked up
        // at all. The lookup uses the bare key, not the prefixed name.
        int var_exists = p->nKeyLength && zend_hash_exists(symbols, key, key_len + 1);
        int use_prefix = 0;
        // A continue inside this switch goes on to the next element of the array, not to the code
        // after the switch. That is sound because final_name owns nothing yet, so there is nothing
        // to release.
        switch (extract_type) {
        case EXTR_IF_EXISTS:
            if (!var_exists) {
                continue;
            }
            break;
        case EXTR_OVERWRITE:
            break;
        case EXTR_PREFIX_IF_EXISTS:
            if (!var_exists) {
                continue;
            }
            use_prefix = 1;
            break;
        case EXTR_PREFIX_SAME:
            // The empty key is prefixed even though no variable clashes with it, for it could not
            // be a name alone: with the prefix "p" it becomes "p_".
            use_prefix = var_exists || key_len == 0;
            break;
        case EXTR_PREFIX_ALL:
            use_prefix = 1;
            break;
        case EXTR_PREFIX_INVALID:
            // Integer keys are prefixed without a check of their digits. A string key is prefixed
            // only if it fails as a name: with the prefix "p", "1a" becomes "p_1a" and "a1" stays
            // as it is.
            use_prefix = !p->nKeyLength || !php_valid_var_name(key, key_len);
            break;
        case EXTR_SKIP:
            if (var_exists) {
                continue;
            }
            break;
        }
        INIT_ZVAL(final_name);
        if (use_prefix) {
            char *name;
            // Joins prefix, underscore and key: "p" and "a" give "p_a", and len is 3. The
            // precision bounds the key by key_len.
            int len = zend_spprintf(&name, 0, "%s_%.*s", Z_STRVAL_P(prefix), key_len, key);
            // The last argument, 0, hands the buffer just allocated to final_name without copying
            // it.
            ZVAL_STRINGL(&final_name, name, len, 0);
        } else {
            // Here the last argument is 1, because the key belongs to the array's bucket and
            // final_name must have a copy that the zval_dtor below may free.
            ZVAL_STRINGL(&final_name, key, key_len, 1);
        }
        // The finished name is tested, not the key, since a prefix does not mend every key: "p"
        // and "a b" give "p_a b", which is still refused. The names "this" and "GLOBALS" are never
        // written. A refused name is skipped silently and not counted.
        if (php_valid_var_name(Z_STRVAL(final_name), Z_STRLEN(final_name)) &&
            strcmp(Z_STRVAL(final_name), "this") && strcmp(Z_STRVAL(final_name), "GLOBALS")) {
            zval **entry = (zval **) p->pData, *value;
            if (extract_refs) {
                // Separating first gives the element a zval of its own, so that marking it as a
                // reference does not bind other holders that merely shared the value. The array
                // and the symbol table then point at the same zval, and the added count stands for
                // the symbol table's hold on it.
                php_separate_zval(entry);
                Z_SET_ISREF_PP(entry);
                value = *entry;
                Z_ADDREF_P(value);
            } else {
                // Without the reference flag the variable gets an independent copy with a count of
                // 1, so later writes to it do not reach the array.
                ALLOC_ZVAL(value);
                INIT_PZVAL_COPY(value, *entry);
                zval_copy_ctor(value);
            }
            // The symbol table takes over the reference held in value, whichever branch produced
            // it, so nothing is released here.
            zend_hash_update(symbols, Z_STRVAL(final_name), Z_STRLEN(final_name) + 1, &value,
                             sizeof(zval *), NULL);
            // Counts each name written, whether the variable is new or replaces an existing one.
            count++;
        }
        // Reached for refused names as well as written ones. The hash table keeps its own copy of
        // the key, so the name can go in both cases.
        zval_dtor(&final_name);
    }
    RETURN_LONG(count);
}
