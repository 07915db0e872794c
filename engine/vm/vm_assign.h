/*
** vm_assign.h: assignment with copy-on-write and references, shared by
** every op that stores into a variable (assignments, array elements,
** list(), foreach).
**
** A variable that is not a reference shares its zval with whatever was
** assigned to it (one reference more) and is split off before it changes.
** A reference (is_ref) is one zval that all its holders see, so assigning
** to it copies the value into that zval.
*/
#ifndef VM_ASSIGN_H
#define VM_ASSIGN_H

#include "vm_operands.h"

/* Stores `value` (an operand of kind K) into the variable *variable_ptr_ptr
** and returns the zval that now holds it. A temporary's contents move into
** the variable; a constant's are copied; a variable's zval is shared. */
template <int K>
static inline zval *zend_assign_to_variable(zval **variable_ptr_ptr, zval *value, int kind,
                                            void ***tsrm_ls)
{
    zval *variable_ptr = *variable_ptr_ptr;
    zval garbage;
    int value_kind = VM_KIND(K, kind);

    if (value_kind == IS_TMP_VAR || value_kind == IS_CONST) {
        if (UNEXPECTED(Z_REFCOUNT_P(variable_ptr) > 1) && !PZVAL_IS_REF(variable_ptr)) {
            Z_DELREF_P(variable_ptr);
            ALLOC_ZVAL(variable_ptr);
            INIT_PZVAL_COPY(variable_ptr, value);
            if (value_kind == IS_CONST) {
                zval_copy_ctor(variable_ptr);
            }
            *variable_ptr_ptr = variable_ptr;
            return variable_ptr;
        }
    } else if (!PZVAL_IS_REF(variable_ptr)) {
        if (Z_REFCOUNT_P(variable_ptr) > 1) {
            Z_DELREF_P(variable_ptr);
            if (PZVAL_IS_REF(value) && Z_REFCOUNT_P(value) > 0) {
                ALLOC_ZVAL(variable_ptr);
                *variable_ptr_ptr = variable_ptr;
                INIT_PZVAL_COPY(variable_ptr, value);
                zval_copy_ctor(variable_ptr);
                return variable_ptr;
            }
            *variable_ptr_ptr = value;
            Z_ADDREF_P(value);
            Z_UNSET_ISREF_P(value);
            return value;
        }
        if (UNEXPECTED(variable_ptr == value)) {
            return variable_ptr;
        }
        if (!PZVAL_IS_REF(value)) {
            Z_ADDREF_P(value);
            *variable_ptr_ptr = value;
            zval_dtor(variable_ptr);
            efree(variable_ptr);
            return value;
        }
    } else if (UNEXPECTED(variable_ptr == value)) {
        return variable_ptr;
    }

    /* into the variable's own zval */
    if (Z_TYPE_P(variable_ptr) <= IS_BOOL) {
        ZVAL_COPY_VALUE(variable_ptr, value);
        if (value_kind != IS_TMP_VAR) {
            zval_copy_ctor(variable_ptr);
        }
    } else {
        ZVAL_COPY_VALUE(&garbage, variable_ptr);
        ZVAL_COPY_VALUE(variable_ptr, value);
        if (value_kind != IS_TMP_VAR) {
            zval_copy_ctor(variable_ptr);
        }
        zval_dtor(&garbage);
    }
    return variable_ptr;
}

/* A copy of the value of an operand of kind K as a temporary's value
** (QM_ASSIGN, JMP_SET): a temporary's contents move, others are copied. */
template <int K>
static inline void zend_vm_copy_to_tmp(zval *result, zval *value, int kind)
{
    ZVAL_COPY_VALUE(result, value);
    if (VM_KIND(K, kind) != IS_TMP_VAR) {
        zval_copy_ctor(result);
    }
}

/* The value of an operand of kind K as an IS_VAR result (QM_ASSIGN_VAR,
** JMP_SET_VAR): a variable's zval is shared, other values get their own. */
template <int K>
static inline void zend_vm_copy_to_var(temp_variable *result, zval *value, int kind)
{
    zval *ret = value;

    if (VM_KIND(K, kind) == IS_VAR || VM_KIND(K, kind) == IS_CV) {
        Z_ADDREF_P(value);
    } else {
        ALLOC_ZVAL(ret);
        INIT_PZVAL_COPY(ret, value);
        if (VM_KIND(K, kind) != IS_TMP_VAR) {
            zval_copy_ctor(ret);
        }
    }
    AI_SET_PTR(result, ret);
}

/* $variable = &$value: both become one reference. */
void zend_assign_to_variable_reference(zval **variable_ptr_ptr, zval **value_ptr_ptr,
                                       void ***tsrm_ls);

/* $str[offset] = value, where t is the string-offset temporary: 0 (with a
** warning) for a negative offset, else 1. A value of kind IS_TMP_VAR is
** consumed. */
int zend_assign_to_string_offset(const temp_variable *t, zval *value, int value_kind,
                                 void ***tsrm_ls);

#endif
