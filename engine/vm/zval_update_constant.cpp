/*
** zval_update_constant.cpp: values that name constants, as the compiler
** leaves them in default arguments, static variables and constant
** declarations: IS_CONSTANT (a constant's name) and IS_CONSTANT_ARRAY (an
** array whose elements, and keys marked IS_CONSTANT_INDEX, may name
** constants). They are replaced by the constants' values when used.
**
** The literals these values come from may be shared by processes (an
** opcode cache runs op codes in place), so they are never written: a
** value taken from a literal is copied whole, down to the last element,
** before anything in it changes.
*/
#include "zend_API.h"
#include "zend_constants.h"
#include "vm_constants.h"
#include "vm_operands.h"

void zend_vm_copy_constant(zval *dst, const zval *src)
{
    *dst = *src;
    INIT_PZVAL(dst);
    switch (Z_TYPE_P(src) & IS_CONSTANT_TYPE_MASK) {
        case IS_STRING:
        case IS_CONSTANT:
            Z_STRVAL_P(dst) = estrndup(Z_STRVAL_P(src), Z_STRLEN_P(src));
            break;
        case IS_ARRAY:
        case IS_CONSTANT_ARRAY: {
            HashTable *source = Z_ARRVAL_P(src);
            Bucket *p;

            ALLOC_HASHTABLE(Z_ARRVAL_P(dst));
            zend_hash_init(Z_ARRVAL_P(dst), zend_hash_num_elements(source), NULL, ZVAL_PTR_DTOR, 0);
            for (p = source->pListHead; p; p = p->pListNext) {
                zval *element;

                ALLOC_ZVAL(element);
                zend_vm_copy_constant(element, *(zval **) p->pData);
                zend_hash_quick_update(Z_ARRVAL_P(dst), p->arKey, p->nKeyLength, p->h, &element,
                                       sizeof(zval *), NULL);
            }
            break;
        }
        default:
            break;
    }
}

/* The last name after a namespace separator. */
static const char *zend_vm_unqualified(const char *name, int len, int *actual_len)
{
    const char *slash = (const char *) memrchr(name, '\\', len);

    if (!slash) {
        *actual_len = len;
        return name;
    }
    *actual_len = len - (slash + 1 - name);
    return slash + 1;
}

/* A constant that is not defined: an unqualified name stands for itself,
** with a notice; any other is fatal. */
static void zend_vm_undefined_constant(zval *p, zend_bool inline_change)
{
    int actual_len;
    const char *actual;
    char *text;

    if (memchr(Z_STRVAL_P(p), ':', Z_STRLEN_P(p))) {
        zend_error(E_ERROR, "Undefined class constant '%s'", Z_STRVAL_P(p));
    }
    if (!(Z_TYPE_P(p) & IS_CONSTANT_UNQUALIFIED)) {
        zend_error(E_ERROR, "Undefined constant '%s'",
                   Z_STRVAL_P(p) + (Z_STRVAL_P(p)[0] == '\\'));
    }
    actual = zend_vm_unqualified(Z_STRVAL_P(p), Z_STRLEN_P(p), &actual_len);
    if (actual[0] == '\\') {
        actual++;
        actual_len--;
    }
    zend_error(E_NOTICE, "Use of undefined constant %s - assumed '%s'", actual, actual);
    text = estrndup(actual, actual_len);
    if (inline_change) {
        str_efree(Z_STRVAL_P(p));
    }
    Z_STRVAL_P(p) = text;
    Z_STRLEN_P(p) = actual_len;
    Z_TYPE_P(p) = IS_STRING;
}

static void zend_vm_update_constant_name(zval *p, zend_bool inline_change, zend_class_entry *scope,
                                         void ***tsrm_ls)
{
    zend_uint refcount = Z_REFCOUNT_P(p);
    zend_uchar is_ref = Z_ISREF_P(p);
    zval const_value;

    /* a constant whose value leads back to itself */
    Z_TYPE_P(p) |= IS_CONSTANT_INDEX;
    if (zend_get_constant_ex(Z_STRVAL_P(p), Z_STRLEN_P(p), &const_value, scope,
                             Z_TYPE_P(p) & ~IS_CONSTANT_INDEX, tsrm_ls)) {
        if (inline_change) {
            str_efree(Z_STRVAL_P(p));
        }
        *p = const_value;
    } else {
        Z_TYPE_P(p) &= ~IS_CONSTANT_INDEX;
        zend_vm_undefined_constant(p, inline_change);
    }
    Z_SET_REFCOUNT_P(p, refcount);
    Z_SET_ISREF_TO_P(p, is_ref);
}

/* Moves the current element of `ht` to the key the constant of its
** IS_CONSTANT_INDEX key names (the key is the name, a NUL, the name's type
** flags, a NUL). */
static void zend_vm_update_constant_key(HashTable *ht, zval **element, zend_class_entry *scope,
                                        void ***tsrm_ls)
{
    char *str_index;
    uint str_index_len;
    ulong num_index, idx;
    zval const_value;
    int ret;

    Z_TYPE_PP(element) &= ~IS_CONSTANT_INDEX;
    if (zend_hash_get_current_key_ex(ht, &str_index, &str_index_len, &num_index, 0, NULL) !=
        HASH_KEY_IS_STRING) {
        zend_hash_move_forward(ht);
        return;
    }
    if (!zend_get_constant_ex(str_index, str_index_len - 3, &const_value, scope,
                              str_index[str_index_len - 2], tsrm_ls)) {
        if (memchr(str_index, ':', str_index_len - 3)) {
            zend_error(E_ERROR, "Undefined class constant '%s'", str_index);
        }
        zend_error(E_NOTICE, "Use of undefined constant %s - assumed '%s'", str_index, str_index);
        ZVAL_STRINGL(&const_value, str_index, str_index_len - 3, 1);
    }
    switch (Z_TYPE(const_value)) {
        case IS_STRING:
            if (zend_handle_numeric_str(Z_STRVAL(const_value), Z_STRLEN(const_value) + 1, &idx)) {
                ret = zend_hash_update_current_key_ex(ht, HASH_KEY_IS_LONG, NULL, 0, idx,
                                                      HASH_UPDATE_KEY_IF_BEFORE, NULL);
            } else {
                ret = zend_hash_update_current_key_ex(ht, HASH_KEY_IS_STRING, Z_STRVAL(const_value),
                                                      Z_STRLEN(const_value) + 1, 0,
                                                      HASH_UPDATE_KEY_IF_BEFORE, NULL);
            }
            break;
        case IS_BOOL:
        case IS_LONG:
            ret = zend_hash_update_current_key_ex(ht, HASH_KEY_IS_LONG, NULL, 0, Z_LVAL(const_value),
                                                  HASH_UPDATE_KEY_IF_BEFORE, NULL);
            break;
        case IS_DOUBLE:
            ret = zend_hash_update_current_key_ex(ht, HASH_KEY_IS_LONG, NULL, 0,
                                                  zend_dval_to_lval(Z_DVAL(const_value)),
                                                  HASH_UPDATE_KEY_IF_BEFORE, NULL);
            break;
        case IS_NULL:
            ret = zend_hash_update_current_key_ex(ht, HASH_KEY_IS_STRING, "", 1, 0,
                                                  HASH_UPDATE_KEY_IF_BEFORE, NULL);
            break;
        default:
            ret = SUCCESS;
            break;
    }
    if (ret == SUCCESS) {
        zend_hash_move_forward(ht);
    }
    zval_dtor(&const_value);
}

static int zend_vm_update_element(zval **element, void *scope, void ***tsrm_ls)
{
    zval_update_constant_ex(element, (void *) 1, (zend_class_entry *) scope, tsrm_ls);
    return ZEND_HASH_APPLY_KEEP;
}

ZEND_API int zval_update_constant_ex(zval **pp, void *arg, zend_class_entry *scope,
                                     void ***tsrm_ls)
{
    zval *p = *pp;
    zend_bool inline_change = (zend_bool) (zend_uintptr_t) arg;
    zval **element;

    if ((Z_TYPE_P(p) & IS_CONSTANT_TYPE_MASK) == IS_CONSTANT) {
        if (Z_TYPE_P(p) & IS_CONSTANT_INDEX) {
            zend_error(E_ERROR, "Cannot declare self-referencing constant '%s'", Z_STRVAL_P(p));
        }
        SEPARATE_ZVAL_IF_NOT_REF(pp);
        p = *pp;
        if (!inline_change) {
            /* the name belongs to a literal */
            Z_STRVAL_P(p) = estrndup(Z_STRVAL_P(p), Z_STRLEN_P(p));
        }
        zend_vm_update_constant_name(p, 1, scope, tsrm_ls);
    } else if ((Z_TYPE_P(p) & IS_CONSTANT_TYPE_MASK) == IS_CONSTANT_ARRAY) {
        SEPARATE_ZVAL_IF_NOT_REF(pp);
        p = *pp;
        if (!inline_change) {
            zval copy;

            zend_vm_copy_constant(&copy, p);
            Z_ARRVAL_P(p) = Z_ARRVAL(copy);
        }
        Z_TYPE_P(p) = IS_ARRAY;

        zend_hash_internal_pointer_reset(Z_ARRVAL_P(p));
        while (zend_hash_get_current_data(Z_ARRVAL_P(p), (void **) &element) == SUCCESS) {
            if (!(Z_TYPE_PP(element) & IS_CONSTANT_INDEX)) {
                zend_hash_move_forward(Z_ARRVAL_P(p));
                continue;
            }
            SEPARATE_ZVAL(element);
            zend_vm_update_constant_key(Z_ARRVAL_P(p), element, scope, tsrm_ls);
        }
        zend_hash_apply_with_argument(Z_ARRVAL_P(p), (apply_func_arg_t) zend_vm_update_element,
                                      scope, tsrm_ls);
        zend_hash_internal_pointer_reset(Z_ARRVAL_P(p));
    }
    return 0;
}

ZEND_API int zval_update_constant(zval **pp, void *arg, void ***tsrm_ls)
{
    return zval_update_constant_ex(pp, arg, NULL, tsrm_ls);
}
