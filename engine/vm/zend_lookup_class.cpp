/*
** zend_lookup_class.cpp: finding a class by name (any letter case, with or
** without a leading backslash) in the running request's class table,
** giving __autoload() a chance to declare it when the caller allows it.
** A literal key (the lower-cased name with its hash) spares the lower-
** casing.
*/
#include "zend_API.h"

/* Runs __autoload($name) unless the class is being autoloaded already. */
static void zend_autoload_class(const char *name, int name_length, const char *lc_name,
                                uint lc_length, ulong hash, void ***tsrm_ls)
{
    zval autoload_function, *class_name_ptr, *retval_ptr = NULL;
    zval **args[1];
    char dummy = 1;

    if (!EG(in_autoload)) {
        ALLOC_HASHTABLE(EG(in_autoload));
        zend_hash_init(EG(in_autoload), 0, NULL, NULL, 0);
    }
    if (zend_hash_quick_add(EG(in_autoload), lc_name, lc_length, hash, &dummy, sizeof(char),
                            NULL) == FAILURE) {
        return;
    }
    ZVAL_STRINGL(&autoload_function, ZEND_AUTOLOAD_FUNC_NAME,
                 sizeof(ZEND_AUTOLOAD_FUNC_NAME) - 1, 0);
    MAKE_STD_ZVAL(class_name_ptr);
    if (name[0] == '\\') {
        ZVAL_STRINGL(class_name_ptr, name + 1, name_length - 1, 1);
    } else {
        ZVAL_STRINGL(class_name_ptr, name, name_length, 1);
    }
    args[0] = &class_name_ptr;
    call_user_function_ex(EG(function_table), NULL, &autoload_function, &retval_ptr, 1, args, 1,
                          NULL, tsrm_ls);
    zval_ptr_dtor(&class_name_ptr);
    zend_hash_quick_del(EG(in_autoload), lc_name, lc_length, hash);
    if (retval_ptr) {
        zval_ptr_dtor(&retval_ptr);
    }
}

ZEND_API int zend_lookup_class_ex(const char *name, int name_length, const zend_literal *key,
                                  int use_autoload, zend_class_entry ***ce, void ***tsrm_ls)
{
    char *lc_free = NULL;
    const char *lc_name;
    uint lc_length;
    ulong hash;
    int found;

    if (key) {
        lc_name = Z_STRVAL(key->constant);
        lc_length = Z_STRLEN(key->constant) + 1;
        hash = key->hash_value;
    } else {
        if (!name || !name_length) {
            return FAILURE;
        }
        lc_free = zend_str_tolower_dup(name, name_length);
        lc_name = lc_free;
        lc_length = name_length + 1;
        if (lc_name[0] == '\\') {
            lc_name++;
            lc_length--;
        }
        hash = zend_inline_hash_func(lc_name, lc_length);
    }

    found = zend_hash_quick_find(EG(class_table), lc_name, lc_length, hash, (void **) ce);
    /* the compiler is not reentrant: no autoloading while it runs */
    if (found == FAILURE && use_autoload && !CG(in_compilation) &&
        zend_hash_exists(EG(function_table), ZEND_AUTOLOAD_FUNC_NAME,
                         sizeof(ZEND_AUTOLOAD_FUNC_NAME))) {
        zend_autoload_class(name, name_length, lc_name, lc_length, hash, tsrm_ls);
        found = zend_hash_quick_find(EG(class_table), lc_name, lc_length, hash, (void **) ce);
    }
    if (lc_free) {
        efree(lc_free);
    }
    return found;
}

ZEND_API int zend_lookup_class(const char *name, int name_length, zend_class_entry ***ce,
                               void ***tsrm_ls)
{
    return zend_lookup_class_ex(name, name_length, NULL, 1, ce, tsrm_ls);
}
