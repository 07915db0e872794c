/*
** vm_handlers_array.cpp: array literals and foreach.
**
** ZEND_INIT_ARRAY starts the array in its result and adds a first element,
** ZEND_ADD_ARRAY_ELEMENT adds one more (op1 the value, op2 the key or
** unused; extended_value set: by reference).
**
** ZEND_FE_RESET (extended_value ZEND_FE_RESET_VARIABLE: op1 is the
** variable itself, for a foreach by reference) takes the array foreach
** walks into its IS_VAR result, with two references (its own and the
** lock; the ZEND_SWITCH_FREE after the loop, extended_value 1, drops both),
** and jumps to op2 when there is nothing to walk. ZEND_FE_FETCH yields the
** next element into its result (by reference with ZEND_FE_FETCH_BYREF), the
** key into the result of the ZEND_OP_DATA behind it (with
** ZEND_FE_FETCH_WITH_KEY), or jumps to op2 at the end. The walk keeps its
** position in the result of ZEND_FE_RESET and moves the array's internal
** pointer along.
*/
#include "zend_API.h"
#include "vm_dim.h"
#include "vm_table.h"

/* The element's value: a reference to the variable (by reference), else a
** zval the array can own. */
template <int OP1>
static zval *zend_vm_array_element(zend_op *opline, zend_execute_data *execute_data,
                                   zend_free_op *free_op, void ***tsrm_ls)
{
    zend_free_op free_op1;
    zval *expr_ptr;

    if ((OP1_TYPE == IS_VAR || OP1_TYPE == IS_CV) && opline->extended_value) {
        zval **expr_ptr_ptr = GET_OP1_ZVAL_PTR_PTR(BP_VAR_W);

        if (OP1_TYPE == IS_VAR && UNEXPECTED(expr_ptr_ptr == NULL)) {
            zend_error_noreturn(E_ERROR, "Cannot create references to/from string offsets");
        }
        SEPARATE_ZVAL_TO_MAKE_IS_REF(expr_ptr_ptr);
        expr_ptr = *expr_ptr_ptr;
        Z_ADDREF_P(expr_ptr);
    } else {
        expr_ptr = GET_OP1_ZVAL_PTR(BP_VAR_R);
        if (OP1_TYPE == IS_TMP_VAR || OP1_TYPE == IS_CONST || PZVAL_IS_REF(expr_ptr)) {
            zval *new_expr;

            ALLOC_ZVAL(new_expr);
            INIT_PZVAL_COPY(new_expr, expr_ptr);
            if (OP1_TYPE != IS_TMP_VAR) {
                zval_copy_ctor(new_expr);
            }
            expr_ptr = new_expr;
        } else {
            Z_ADDREF_P(expr_ptr);
        }
    }
    *free_op = free_op1;
    return expr_ptr;
}

struct zend_vm_add_array_element {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2;
        HashTable *ht = Z_ARRVAL(EX_T(opline->result.var).tmp_var);
        zval *expr_ptr = zend_vm_array_element<OP1>(opline, execute_data, &free_op1, tsrm_ls);

        if (OP2_TYPE != IS_UNUSED) {
            zval *dim = GET_OP2_ZVAL_PTR(BP_VAR_R);
            zend_vm_offset offset;

            switch (Z_TYPE_P(dim) == IS_RESOURCE ? 0 : zend_vm_offset_key(dim, OP2_TYPE, &offset)) {
                case HASH_KEY_IS_LONG:
                    zend_hash_index_update(ht, offset.h, &expr_ptr, sizeof(zval *), NULL);
                    break;
                case HASH_KEY_IS_STRING:
                    zend_hash_quick_update(ht, offset.key, offset.key_len, offset.h, &expr_ptr,
                                           sizeof(zval *), NULL);
                    break;
                default:
                    zend_error(E_WARNING, "Illegal offset type");
                    zval_ptr_dtor(&expr_ptr);
                    break;
            }
            FREE_OP(free_op2);
        } else if (zend_hash_next_index_insert(ht, &expr_ptr, sizeof(zval *), NULL) == FAILURE) {
            zend_error(E_WARNING,
                       "Cannot add element to the array as the next element is already occupied");
            zval_ptr_dtor(&expr_ptr);
        }
        if ((OP1_TYPE == IS_VAR || OP1_TYPE == IS_CV) && opline->extended_value) {
            FREE_OP_VAR_PTR(free_op1);
        } else {
            FREE_OP_IF_VAR(free_op1);
        }
        ZEND_VM_NEXT_OPCODE();
    }
};

struct zend_vm_init_array {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE

        array_init(&EX_T(opline->result.var).tmp_var);
        if (OP1_TYPE == IS_UNUSED) {
            ZEND_VM_NEXT_OPCODE();
        }
        return zend_vm_add_array_element::handler<OP1, OP2>(execute_data, tsrm_ls);
    }
};

/* The array a foreach walks, with one reference of its own. */
template <int OP1>
static zval *zend_vm_foreach_array(zend_op *opline, zend_execute_data *execute_data,
                                   zend_free_op *free_op, void ***tsrm_ls)
{
    zend_free_op free_op1;
    zval *array_ptr;

    if ((OP1_TYPE == IS_CV || OP1_TYPE == IS_VAR) &&
        (opline->extended_value & ZEND_FE_RESET_VARIABLE)) {
        zval **array_ptr_ptr = GET_OP1_ZVAL_PTR_PTR(BP_VAR_R);

        if (array_ptr_ptr == NULL || array_ptr_ptr == &EG(uninitialized_zval_ptr)) {
            MAKE_STD_ZVAL(array_ptr);
            ZVAL_NULL(array_ptr);
        } else {
            if (Z_TYPE_PP(array_ptr_ptr) == IS_ARRAY) {
                SEPARATE_ZVAL_IF_NOT_REF(array_ptr_ptr);
                if (opline->extended_value & ZEND_FE_FETCH_BYREF) {
                    Z_SET_ISREF_PP(array_ptr_ptr);
                }
            }
            array_ptr = *array_ptr_ptr;
            Z_ADDREF_P(array_ptr);
        }
    } else {
        array_ptr = GET_OP1_ZVAL_PTR(BP_VAR_R);
        if (OP1_TYPE == IS_TMP_VAR || OP1_TYPE == IS_CONST ||
            ((OP1_TYPE == IS_CV || OP1_TYPE == IS_VAR) && !PZVAL_IS_REF(array_ptr) &&
             Z_REFCOUNT_P(array_ptr) > 1)) {
            /* a by-value walk over an array someone else holds works on a copy */
            zval *tmp;

            ALLOC_ZVAL(tmp);
            INIT_PZVAL_COPY(tmp, array_ptr);
            if (OP1_TYPE != IS_TMP_VAR) {
                zval_copy_ctor(tmp);
            }
            array_ptr = tmp;
        } else {
            Z_ADDREF_P(array_ptr);
        }
    }
    *free_op = free_op1;
    return array_ptr;
}

struct zend_vm_fe_reset {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval *array_ptr = zend_vm_foreach_array<OP1>(opline, execute_data, &free_op1, tsrm_ls);
        temp_variable *result = &EX_T(opline->result.var);
        zend_bool is_empty;

        AI_SET_PTR(result, array_ptr);
        PZVAL_LOCK(array_ptr);
        if (Z_TYPE_P(array_ptr) == IS_ARRAY) {
            HashTable *fe_ht = Z_ARRVAL_P(array_ptr);

            zend_hash_internal_pointer_reset(fe_ht);
            is_empty = zend_hash_get_current_key_type(fe_ht) == HASH_KEY_NON_EXISTANT;
            zend_hash_get_pointer(fe_ht, &result->fe.fe_pos);
        } else {
            zend_error(E_WARNING, "Invalid argument supplied for foreach()");
            is_empty = 1;
        }
        if (opline->extended_value & ZEND_FE_RESET_VARIABLE) {
            FREE_OP_VAR_PTR(free_op1);
        } else {
            FREE_OP_IF_VAR(free_op1);
        }
        if (is_empty) {
            ZEND_VM_JMP(EX(op_array)->opcodes + opline->op2.opline_num);
        }
        ZEND_VM_NEXT_OPCODE();
    }
};

/* The key of the element just fetched, into the ZEND_OP_DATA's result. */
static void zend_vm_foreach_key(zval *key, HashTable *fe_ht)
{
    char *str_key;
    uint str_key_len;
    ulong int_key;

    switch (zend_hash_get_current_key_ex(fe_ht, &str_key, &str_key_len, &int_key, 1, NULL)) {
        case HASH_KEY_IS_STRING:
            Z_STRVAL_P(key) = str_key;
            Z_STRLEN_P(key) = str_key_len - 1;
            Z_TYPE_P(key) = IS_STRING;
            break;
        case HASH_KEY_IS_LONG:
            ZVAL_LONG(key, int_key);
            break;
        default:
            ZVAL_NULL(key);
            break;
    }
}

ZEND_VM_HANDLER(zend_vm_fe_fetch)
{
    USE_OPLINE
    temp_variable *walk = &EX_T(opline->op1.var);
    zval *array = walk->fe.ptr;
    HashTable *fe_ht;
    zval **value;

    if (Z_TYPE_P(array) != IS_ARRAY) {
        zend_error(E_WARNING, "Invalid argument supplied for foreach()");
        ZEND_VM_JMP(EX(op_array)->opcodes + opline->op2.opline_num);
    }
    fe_ht = Z_ARRVAL_P(array);
    zend_hash_set_pointer(fe_ht, &walk->fe.fe_pos);
    if (zend_hash_get_current_data(fe_ht, (void **) &value) == FAILURE) {
        ZEND_VM_JMP(EX(op_array)->opcodes + opline->op2.opline_num);
    }
    if (opline->extended_value & ZEND_FE_FETCH_WITH_KEY) {
        zend_vm_foreach_key(&EX_T((opline + 1)->result.var).tmp_var, fe_ht);
    }
    zend_hash_move_forward(fe_ht);
    zend_hash_get_pointer(fe_ht, &walk->fe.fe_pos);

    if (opline->extended_value & ZEND_FE_FETCH_BYREF) {
        SEPARATE_ZVAL_IF_NOT_REF(value);
        Z_SET_ISREF_PP(value);
        EX_T(opline->result.var).var.ptr_ptr = value;
        Z_ADDREF_PP(value);
    } else {
        PZVAL_LOCK(*value);
        AI_SET_PTR(&EX_T(opline->result.var), *value);
    }
    ZEND_VM_NEXT_OPCODE_PAST_DATA();
}

/* Gives a call's result that foreach walks by reference a zval of its own. */
ZEND_VM_HANDLER(zend_vm_separate)
{
    USE_OPLINE
    zval **var_ptr_ptr = &EX_T(opline->op1.var).var.ptr;

    SEPARATE_ZVAL_IF_NOT_REF(var_ptr_ptr);
    ZEND_VM_NEXT_OPCODE();
}

void zend_vm_array_handlers(zend_vm_row *rows)
{
    zend_vm_fill_by_pair<zend_vm_init_array>(rows[ZEND_INIT_ARRAY]);
    zend_vm_fill_by_pair<zend_vm_add_array_element>(rows[ZEND_ADD_ARRAY_ELEMENT]);
    zend_vm_fill_by_op1<zend_vm_fe_reset>(rows[ZEND_FE_RESET]);
    zend_vm_fill(rows[ZEND_FE_FETCH], zend_vm_fe_fetch);
    zend_vm_fill(rows[ZEND_SEPARATE], zend_vm_separate);
}
