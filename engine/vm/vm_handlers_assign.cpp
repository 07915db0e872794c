/*
** vm_handlers_assign.cpp: assignment ops: $a = v, $a[k] = v (with the value
** in the ZEND_OP_DATA behind it), $a = &$b, and the copies of the ternary
** operators (QM_ASSIGN into a temporary, QM_ASSIGN_VAR into a variable
** temporary).
*/
#include "vm_assign.h"
#include "vm_dim.h"
#include "vm_table.h"

/* Stores `value` (an operand of kind K) where a write fetch pointed: the variable *variable_ptr_ptr, or when that is NULL the
** string offset in `target`. Sets the op's result when it is used. */
template <int K>
static inline void zend_vm_store(zend_op *opline, zval **variable_ptr_ptr,
                                 temp_variable *target, zval *value, int kind,
                                 zend_execute_data *execute_data, void ***tsrm_ls)
{
    // NULL here means there is no zval to overwrite, just a byte inside a string, so target must
    // be the temporary that the write fetch filled in.
    if (UNEXPECTED(variable_ptr_ptr == NULL)) {
        if (!zend_assign_to_string_offset(target, value, VM_KIND(K, kind), tsrm_ls)) {
            ZEND_VM_RESULT_UNINITIALIZED(opline);
        } else if (RETURN_VALUE_USED(opline)) {
            zval *retval;

            // The result is read back from the string, not taken from value: after $s[1] = "xyz"
            // it is the one character now stored at offset 1. It gets its own zval with its own
            // buffer, so later changes to the string do not reach it.
            ALLOC_ZVAL(retval);
            ZVAL_STRINGL(retval, Z_STRVAL_P(target->str_offset.str) + target->str_offset.offset, 1,
                         1);
            INIT_PZVAL(retval);
            AI_SET_PTR(&EX_T(opline->result.var), retval);
        }
    } else if (UNEXPECTED(*variable_ptr_ptr == &EG(error_zval))) {
        // Nothing is stored after a failed write fetch, so a temporary must be destroyed here. The
        // calling handlers release just variable operands and would leak it.
        if (VM_KIND(K, kind) == IS_TMP_VAR) {
            zval_dtor(value);
        }
        ZEND_VM_RESULT_UNINITIALIZED(opline);
    } else {
        // The return value replaces the operand because the variable may end up holding another
        // zval than the one passed in. The result has to refer to what the variable holds now.
        value = zend_assign_to_variable<K>(variable_ptr_ptr, value, kind, tsrm_ls);
        if (RETURN_VALUE_USED(opline)) {
            // The extra reference belongs to the result temporary, and the op that consumes the
            // result drops it.
            PZVAL_LOCK(value);
            AI_SET_PTR(&EX_T(opline->result.var), value);
        }
    }
}

// Plain assignment. zend_vm_assign_ref also ends up here when its right side turns out not to be
// referenceable, so this handler must fetch both operands itself.
struct zend_vm_assign {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2;
        // The value is fetched before the variable. In $a = $a the read thus sees the variable as
        // it was before the write fetch touches it.
        zval *value = GET_OP2_ZVAL_PTR(BP_VAR_R);
        zval **variable_ptr_ptr = GET_OP1_ZVAL_PTR_PTR(BP_VAR_W);

        // The op1 temporary is passed along for the string offset case; with a real variable
        // pointer it is not looked at.
        zend_vm_store<OP2>(opline, variable_ptr_ptr, &EX_T(opline->op1.var), value,
                           opline->op2_type, execute_data, tsrm_ls);
        // The variable is released after the store, since variable_ptr_ptr may point into what
        // this frees.
        FREE_OP_VAR_PTR(free_op1);
        /* the assignment took over a temporary value */
        FREE_OP_IF_VAR(free_op2);
        ZEND_VM_NEXT_OPCODE();
    }
};

// Works on two ops: its own op gives container and offset, and the ZEND_OP_DATA behind it gives
// the value in op1 and a scratch temporary in op2.
struct zend_vm_assign_dim {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2, free_op_data1, free_op_data2;
        const zend_op *op_data = opline + 1;
        zval **container = GET_OP1_ZVAL_PTR_PTR(BP_VAR_W);
        zval *dim, *value;
        zval **variable_ptr_ptr;

        // NULL can come just from a VAR operand, as in $s[0][1] = v where the inner fetch yielded
        // a string offset. The test on OP1_TYPE lets the other specializations drop the check.
        if (OP1_TYPE == IS_VAR && UNEXPECTED(container == NULL)) {
            zend_error_noreturn(E_ERROR, "Cannot use string offset as an array");
        }
        dim = GET_OP2_ZVAL_PTR(BP_VAR_R);
        // The element's address goes into the scratch temporary of the data op, not into the
        // result, which zend_vm_store fills later. Line by line the fetch below then picks the
        // address up from there.
        zend_fetch_dimension_address(&EX_T(op_data->op2.var), container, dim, OP2_TYPE, BP_VAR_W,
                                     tsrm_ls);
        FREE_OP(free_op2);

        value = GET_OP_DATA_ZVAL_PTR(free_op_data1);
        variable_ptr_ptr = zend_vm_var_ptr_ptr(op_data->op2.var, execute_data, &free_op_data2);
        // The template parameters describe this op's operands and say nothing about the data op's,
        // so the value's kind is passed at run time with VM_ANY.
        zend_vm_store<VM_ANY>(opline, variable_ptr_ptr, &EX_T(op_data->op2.var), value,
                              op_data->op1_type, execute_data, tsrm_ls);
        FREE_OP_VAR_PTR(free_op_data2);
        FREE_OP_IF_VAR(free_op_data1);
        FREE_OP_VAR_PTR(free_op1);
        // Steps over the data op as well, because it is an operand carrier and not an op to
        // execute.
        ZEND_VM_NEXT_OPCODE_PAST_DATA();
    }
};

// Binds two variables into one reference set. The checks run before anything is bound, and their
// order matters because the first may hand over to the plain assignment.
struct zend_vm_assign_ref {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2;
        zval **value_ptr_ptr = GET_OP2_ZVAL_PTR_PTR(BP_VAR_W);
        zval **variable_ptr_ptr;

        /* a function that does not return a reference: a plain assignment */
        if (OP2_TYPE == IS_VAR && value_ptr_ptr && !Z_ISREF_PP(value_ptr_ptr) &&
            opline->extended_value == ZEND_RETURNS_FUNCTION &&
            !EX_T(opline->op2.var).var.fcall_returned_reference) {
            // The fetch above already dropped the temporary's reference, and the plain handler
            // will fetch op2 and drop it again. With a count of 2 the first fetch leaves 1 and a
            // NULL free_op2.var, so the lock restores 2. When free_op2.var is set, the fetch
            // dropped the last reference and put the count back to 1 itself.
            if (free_op2.var == NULL) {
                PZVAL_LOCK(*value_ptr_ptr);
            }
            zend_error(E_STRICT, "Only variables should be assigned by reference");
            return zend_vm_assign::handler<OP1, OP2>(execute_data, tsrm_ls);
        }
        // A ptr_ptr that points at the temporary's own ptr means the temporary holds a bare value,
        // the state AI_SET_PTR leaves. There is no variable slot behind it to bind.
        if (OP1_TYPE == IS_VAR && EX_T(opline->op1.var).var.ptr_ptr == &EX_T(opline->op1.var).var.ptr) {
            zend_error_noreturn(E_ERROR, "Cannot assign by reference to overloaded object");
        }
        variable_ptr_ptr = GET_OP1_ZVAL_PTR_PTR(BP_VAR_W);
        if ((OP2_TYPE == IS_VAR && UNEXPECTED(value_ptr_ptr == NULL)) ||
            (OP1_TYPE == IS_VAR && UNEXPECTED(variable_ptr_ptr == NULL))) {
            zend_error_noreturn(E_ERROR,
                                "Cannot create references to/from string offsets nor overloaded objects");
        }
        zend_assign_to_variable_reference(variable_ptr_ptr, value_ptr_ptr, tsrm_ls);
        // The result is read through variable_ptr_ptr after the binding, since binding can put
        // another zval in the slot.
        if (RETURN_VALUE_USED(opline)) {
            PZVAL_LOCK(*variable_ptr_ptr);
            AI_SET_PTR(&EX_T(opline->result.var), *variable_ptr_ptr);
        }
        FREE_OP_VAR_PTR(free_op1);
        FREE_OP_VAR_PTR(free_op2);
        ZEND_VM_NEXT_OPCODE();
    }
};

struct zend_vm_qm_assign {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;

        // The operand's kind decides between moving and copying: a temporary's contents move into
        // the result, so just a variable operand is released afterwards.
        zend_vm_copy_to_tmp<OP1>(&EX_T(opline->result.var).tmp_var, GET_OP1_ZVAL_PTR(BP_VAR_R),
                                 opline->op1_type);
        FREE_OP_IF_VAR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

struct zend_vm_qm_assign_var {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;

        // Unlike zend_vm_qm_assign this passes the whole temporary, not its tmp_var, so that later
        // ops can read the result as a variable.
        zend_vm_copy_to_var<OP1>(&EX_T(opline->result.var), GET_OP1_ZVAL_PTR(BP_VAR_R),
                                 opline->op1_type);
        FREE_OP_IF_VAR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

// The two QM_ASSIGN ops have no second operand, so their rows are filled by the kind of op1 alone.
void zend_vm_assign_handlers(zend_vm_row *rows)
{
    zend_vm_fill_by_pair<zend_vm_assign>(rows[ZEND_ASSIGN]);
    zend_vm_fill_by_pair<zend_vm_assign_dim>(rows[ZEND_ASSIGN_DIM]);
    zend_vm_fill_by_pair<zend_vm_assign_ref>(rows[ZEND_ASSIGN_REF]);
    zend_vm_fill_by_op1<zend_vm_qm_assign>(rows[ZEND_QM_ASSIGN]);
    zend_vm_fill_by_op1<zend_vm_qm_assign_var>(rows[ZEND_QM_ASSIGN_VAR]);
}
