/*
** zend_variables.cpp: the life cycle of values. A zval owns its string
** bytes and its array table (interned strings and the global symbol table
** excepted); resources and objects are counted in their own stores, which
** copying and destroying a zval notify.
*/
#include "zend.h"
#include "zend_globals.h"
#include "zend_list.h"
#include "zend_string.h"
#include "zend_variables.h"

// Copies, releases and destroys zvals by type. A zval duplicated bit by bit still shares its
// source's string or table until the copy constructor gives it its own. The pointer destructors
// drop one reference and, at zero, destroy the contents and free the zval. Ordinary values go back
// through efree, internal ones through plain free, so a value must be released by the family that
// matches its allocation. The object hooks start out NULL, and objects are not counted until both
// are set.
ZEND_API void (*zend_object_add_ref)(zval *object, void ***tsrm_ls) = NULL;
ZEND_API void (*zend_object_del_ref)(zval *object, void ***tsrm_ls) = NULL;

ZEND_API void _zval_dtor_func(zval *zvalue ZEND_FILE_LINE_DC)
{
    // The mask drops flag bits kept beside the type, so a flagged constant still reaches its case.
    switch (Z_TYPE_P(zvalue) & IS_CONSTANT_TYPE_MASK) {
    case IS_STRING:
    case IS_CONSTANT:
        if (Z_STRVAL_P(zvalue))
            str_efree(Z_STRVAL_P(zvalue));
        break;
    case IS_ARRAY:
    case IS_CONSTANT_ARRAY: {
        TSRMLS_FETCH();
        HashTable *ht = Z_ARRVAL_P(zvalue);

        if (ht && ht != &EG(symbol_table)) {
            /* A destructor that reaches this value again finds it empty. */
            Z_TYPE_P(zvalue) = IS_NULL;
            zend_hash_destroy(ht);
            FREE_HASHTABLE(ht);
        }
        break;
    }
    case IS_OBJECT:
        if (zend_object_del_ref) {
            TSRMLS_FETCH();
            zend_object_del_ref(zvalue, tsrm_ls);
        }
        break;
    case IS_RESOURCE: {
        TSRMLS_FETCH();
        zend_list_delete(Z_RESVAL_P(zvalue));
        break;
    }
    default:
        break;
    }
}

ZEND_API void _zval_internal_dtor(zval *zvalue ZEND_FILE_LINE_DC)
{
    switch (Z_TYPE_P(zvalue) & IS_CONSTANT_TYPE_MASK) {
    case IS_STRING:
    case IS_CONSTANT:
        if (Z_STRVAL_P(zvalue))
            str_free(Z_STRVAL_P(zvalue));
        break;
    case IS_ARRAY:
    case IS_CONSTANT_ARRAY:
        if (Z_ARRVAL_P(zvalue)) {
            // The table's own destructor releases the elements; the free below returns only the
            // table structure.
            zend_hash_destroy(Z_ARRVAL_P(zvalue));
            free(Z_ARRVAL_P(zvalue));
        }
        break;
    case IS_OBJECT:
    case IS_RESOURCE:
        // This path notifies no store, so a counted type is refused instead of losing a reference
        // unnoticed.
        zend_error(E_CORE_ERROR, "Internal zval's can't be objects or resources");
        break;
    default:
        break;
    }
}

ZEND_API void _zval_copy_ctor_func(zval *zvalue ZEND_FILE_LINE_DC)
{
    switch (Z_TYPE_P(zvalue) & IS_CONSTANT_TYPE_MASK) {
    case IS_STRING:
    case IS_CONSTANT:
        // Copying by length keeps any null bytes inside the string.
        if (!IS_INTERNED(Z_STRVAL_P(zvalue)))
            Z_STRVAL_P(zvalue) = estrndup(Z_STRVAL_P(zvalue), Z_STRLEN_P(zvalue));
        break;
    case IS_ARRAY:
    case IS_CONSTANT_ARRAY: {
        TSRMLS_FETCH();
        HashTable *original = Z_ARRVAL_P(zvalue), *copy;
        zval *tmp;

        // The zval goes on pointing at the live global table, not at a snapshot.
        if (original == &EG(symbol_table))
            return;
        ALLOC_HASHTABLE(copy);
        zend_hash_init(copy, zend_hash_num_elements(original), NULL, ZVAL_PTR_DTOR, 0);
        // The copy is shallow: only the zval pointers are duplicated, and each element gains a
        // reference. An element with refcount 1 ends at 2, held by both tables.
        zend_hash_copy(copy, original, (copy_ctor_func_t) zval_add_ref, &tmp, sizeof(zval *));
        Z_ARRVAL_P(zvalue) = copy;
        break;
    }
    case IS_OBJECT:
        if (zend_object_add_ref) {
            TSRMLS_FETCH();
            zend_object_add_ref(zvalue, tsrm_ls);
        }
        break;
    case IS_RESOURCE: {
        TSRMLS_FETCH();
        zend_list_addref(Z_RESVAL_P(zvalue));
        break;
    }
    default:
        break;
    }
}

ZEND_API void _zval_ptr_dtor(zval **zval_ptr ZEND_FILE_LINE_DC)
{
    zval *z = *zval_ptr;

    Z_DELREF_P(z);
    if (Z_REFCOUNT_P(z) == 0) {
        TSRMLS_FETCH();
        /* The executor's shared null is never freed. */
        if (z != &EG(uninitialized_zval)) {
            _zval_dtor(z ZEND_FILE_LINE_RELAY_CC);
            efree(z);
        }
    } else if (Z_REFCOUNT_P(z) == 1) {
        // With one holder left there is nobody to share a reference with, so a set of two that
        // shrinks to one becomes an ordinary value again.
        Z_UNSET_ISREF_P(z);
    }
}

ZEND_API void _zval_internal_ptr_dtor(zval **zval_ptr ZEND_FILE_LINE_DC)
{
    zval *z = *zval_ptr;

    Z_DELREF_P(z);
    if (Z_REFCOUNT_P(z) == 0) {
        _zval_internal_dtor(z ZEND_FILE_LINE_RELAY_CC);
        free(z);
    } else if (Z_REFCOUNT_P(z) == 1) {
        Z_UNSET_ISREF_P(z);
    }
}

// The wrappers have plain signatures that fit a destructor or copy callback; the functions behind
// the macros may also take file and line parameters.
ZEND_API void _zval_dtor_wrapper(zval *zvalue)
{
    zval_dtor(zvalue);
}

ZEND_API void _zval_copy_ctor_wrapper(zval *zvalue)
{
    zval_copy_ctor(zvalue);
}

ZEND_API void _zval_ptr_dtor_wrapper(zval **zval_ptr)
{
    zval_ptr_dtor(zval_ptr);
}

ZEND_API void _zval_internal_dtor_wrapper(zval *zvalue)
{
    zval_internal_dtor(zvalue);
}

ZEND_API void _zval_internal_ptr_dtor_wrapper(zval **zvalue)
{
    zval_internal_ptr_dtor(zvalue);
}

// Takes the address of a table slot, as zend_hash_copy passes it, and counts the zval the slot
// points to.
ZEND_API void zval_add_ref(zval **p)
{
    Z_ADDREF_PP(p);
}
