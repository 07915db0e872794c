/*
** vm_handlers_cast.cpp: the casts ((int), (string), (array), ...), into a
** temporary; extended_value names the type.
*/
#include "zend_operators.h"
#include "vm_table.h"
#include "vm_unsupported.h"

/* (string) of an operand of kind K: a string operand is copied (a
** temporary's moves), anything else is printed into a new string. */
template <int K>
static void zend_vm_cast_to_string(zval *result, zval *expr, int kind)
{
    zval var_copy;
    int use_copy;

    // var_copy is filled in just when use_copy comes back nonzero; otherwise expr was a string
    // already and is used directly.
    zend_make_printable_zval(expr, &var_copy, &use_copy);
    if (use_copy) {
        ZVAL_COPY_VALUE(result, &var_copy);
        // The printed string is independent of the operand, so a temporary such as the 5 in
        // (string)(2 + 3) has served its purpose and is destroyed here.
        if (VM_KIND(K, kind) == IS_TMP_VAR) {
            zval_dtor(expr);
        }
    } else {
        ZVAL_COPY_VALUE(result, expr);
        // After the shallow copy both zvals point at one buffer. A temporary gives its buffer
        // away, while a variable or constant keeps it and the result needs a duplicate.
        if (VM_KIND(K, kind) != IS_TMP_VAR) {
            zval_copy_ctor(result);
        }
    }
}

struct zend_vm_cast {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval *expr = GET_OP1_ZVAL_PTR(BP_VAR_R);
        zval *result = &EX_T(opline->result.var).tmp_var;

        // Strings take their own route because the printing creates the result directly, without
        // first duplicating the operand as the casts below do.
        if (opline->extended_value == IS_STRING) {
            zend_vm_cast_to_string<OP1>(result, expr, opline->op1_type);
            FREE_OP_IF_VAR(free_op1);
            ZEND_VM_NEXT_OPCODE();
        }
        ZVAL_COPY_VALUE(result, expr);
        // The conversions below work in place and free the old contents. Without a duplicate,
        // (int)$array would destroy the array still held by the variable.
        if (OP1_TYPE != IS_TMP_VAR) {
            zval_copy_ctor(result);
        }
        switch (opline->extended_value) {
            case IS_NULL:
                convert_to_null(result);
                break;
            case IS_BOOL:
                convert_to_boolean(result);
                break;
            case IS_LONG:
                convert_to_long(result);
                break;
            case IS_DOUBLE:
                convert_to_double(result);
                break;
            case IS_ARRAY:
                convert_to_array(result);
                break;
            case IS_OBJECT:
                // The hook is tested before converting, so a build without object support stops
                // with a message.
                if (!zend_object_ops.to_object) {
                    zend_vm_unsupported("Objects");
                }
                convert_to_object(result);
                break;
        }
        FREE_OP_IF_VAR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

void zend_vm_cast_handlers(zend_vm_row *rows)
{
    zend_vm_fill_by_op1<zend_vm_cast>(rows[ZEND_CAST]);
}
