/*
** vm_handlers_arith.cpp: the operators. Binary and unary operators write
** a temporary; compound assignments ($a += ..., $a[k] .= ...) and the
** increments change a variable in place, after separating it.
**
** The operators themselves (conversions, overflow, "Division by zero")
** are zend_operators'; these handlers only find the operands.
*/
#include "zend_operators.h"
#include "vm_dim.h"
#include "vm_table.h"
#include "vm_unsupported.h"

// One struct serves every two-operand operator, including the comparisons: F is a template
// argument, and handler is instantiated for the operand kinds OP1 and OP2, so tests on the kinds
// are settled at compile time. The result goes into a temporary and neither operand is changed.
template <binary_op_type F>
struct zend_vm_binary {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2;
        // The operand macros fill the locals free_op1 and free_op2 by name, so these names must
        // stay. Fetching op1 first also means that in $x + $y an undefined $x is reported before
        // $y.
        zval *op1 = GET_OP1_ZVAL_PTR(BP_VAR_R);
        zval *op2 = GET_OP2_ZVAL_PTR(BP_VAR_R);

        F(&EX_T(opline->result.var).tmp_var, op1, op2, tsrm_ls);
        // The operands are released only after F has read them.
        FREE_OP(free_op1);
        FREE_OP(free_op2);
        ZEND_VM_NEXT_OPCODE();
    }
};

// The one-operand form of zend_vm_binary. OP2 stays in the handler's parameter list, as in the
// other handlers, but is not used.
template <unary_op_type F>
struct zend_vm_unary {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;

        F(&EX_T(opline->result.var).tmp_var, GET_OP1_ZVAL_PTR(BP_VAR_R), tsrm_ls);
        FREE_OP(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

// Conversion to boolean has its own struct because zend_is_true returns its answer instead of
// filling a result zval as a unary_op_type function does.
struct zend_vm_bool {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval *result = &EX_T(opline->result.var).tmp_var;

        ZVAL_BOOL(result, zend_is_true(GET_OP1_ZVAL_PTR(BP_VAR_R)));
        FREE_OP(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

/* $var op= value, or with extended_value ZEND_ASSIGN_DIM $container[dim]
** op= value, the value coming in the ZEND_OP_DATA that follows. */
template <binary_op_type F>
struct zend_vm_assign_op {
    // Both forms are first reduced to var_ptr, the address of the variable's or element's zval
    // pointer, and value. The checks, the separation and the call of F are then shared, and only
    // the cleanup differs again.
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2, free_op_data1, free_op_data2;
        zend_bool is_dim = opline->extended_value == ZEND_ASSIGN_DIM;
        zval **var_ptr;
        zval *value;

        if (opline->extended_value == ZEND_ASSIGN_OBJ) {
            zend_vm_unsupported("Objects");
        }
        if (is_dim) {
            zval **container = GET_OP1_ZVAL_PTR_PTR(BP_VAR_RW);
            zval *dim;

            // A container that is itself a string offset, as in $s[0][1] .= "x", has no address.
            // Only an IS_VAR operand can be one, so for other kinds the test compiles away.
            if (OP1_TYPE == IS_VAR && UNEXPECTED(container == NULL)) {
                zend_error_noreturn(E_ERROR, "Cannot use string offset as an array");
            }
            dim = GET_OP2_ZVAL_PTR(BP_VAR_R);
            // The element's address is parked in the temporary named by op2 of the ZEND_OP_DATA
            // and read back below; this opline's own result is kept for the value of the
            // expression. With BP_VAR_RW a missing element gives a notice and becomes null, so
            // $a['n'] += 5 on an empty array stores 5.
            zend_fetch_dimension_address(&EX_T((opline + 1)->op2.var), container, dim, OP2_TYPE,
                                         BP_VAR_RW, tsrm_ls);
            value = GET_OP_DATA_ZVAL_PTR(free_op_data1);
            var_ptr = zend_vm_var_ptr_ptr((opline + 1)->op2.var, execute_data, &free_op_data2);
        } else {
            // The right-hand value is fetched before the variable, so its undefined-variable
            // notice comes first.
            value = GET_OP2_ZVAL_PTR(BP_VAR_R);
            var_ptr = GET_OP1_ZVAL_PTR_PTR(BP_VAR_RW);
        }
        // Null here means the target is a character of a string, as in $s[0] .= "x", which has no
        // zval to operate on.
        if (UNEXPECTED(var_ptr == NULL)) {
            zend_error_noreturn(
                E_ERROR, "Cannot use assign-op operators with overloaded objects nor string offsets");
        }

        // The fetch that produced the error zval has already reported the problem. That zval is
        // shared by the whole engine, so it must not be modified, and the expression yields null.
        if (UNEXPECTED(*var_ptr == &EG(error_zval))) {
            ZEND_VM_RESULT_UNINITIALIZED(opline);
        } else {
            // Without this, $b = $a; $b += 1 would change $a as well. References stay joined, so
            // their aliases see the new value. A new element's shared null also gets its own zval
            // here.
            SEPARATE_ZVAL_IF_NOT_REF(var_ptr);
            // The variable is both the result and the left operand, so the operation works in
            // place.
            F(*var_ptr, *var_ptr, value, tsrm_ls);
            if (RETURN_VALUE_USED(opline)) {
                // The result is the variable's own zval and not a copy, so it needs a reference
                // for the op that will use it.
                PZVAL_LOCK(*var_ptr);
                AI_SET_PTR(&EX_T(opline->result.var), *var_ptr);
            }
        }
        // In the dimension form op2 was the key, otherwise it was the value; either way F must be
        // finished before it goes.
        FREE_OP(free_op2);
        if (is_dim) {
            FREE_OP(free_op_data1);
            // The element's lock is dropped before the container's, since releasing the container
            // may free the table that holds the element.
            FREE_OP_VAR_PTR(free_op_data2);
            FREE_OP_VAR_PTR(free_op1);
            // The ZEND_OP_DATA only carries operands for this op and must not run by itself, so it
            // is stepped over.
            ZEND_VM_NEXT_OPCODE_PAST_DATA();
        }
        FREE_OP_VAR_PTR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

// The step functions have no separate result operand: they change op itself, so the handlers must
// separate the variable before calling them.
typedef int (*zend_vm_step_func)(zval *op);

/* ++$var and --$var: the result is the variable itself. */
template <zend_vm_step_func F>
struct zend_vm_pre_step {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        // An undefined variable gives a notice and counts as null: ++ makes it 1, while -- leaves
        // it null.
        zval **var_ptr = GET_OP1_ZVAL_PTR_PTR(BP_VAR_RW);

        if (OP1_TYPE == IS_VAR && UNEXPECTED(var_ptr == NULL)) {
            zend_error_noreturn(E_ERROR,
                                "Cannot increment/decrement overloaded objects nor string offsets");
        }
        // Only a fetch result can be the error zval, so the test vanishes for compiled variables.
        // The shared zval must not be stepped.
        if (OP1_TYPE == IS_VAR && UNEXPECTED(*var_ptr == &EG(error_zval))) {
            ZEND_VM_RESULT_UNINITIALIZED(opline);
        } else {
            // Other holders of the same value must not see the step, while members of a reference
            // set must.
            SEPARATE_ZVAL_IF_NOT_REF(var_ptr);
            F(*var_ptr);
            if (RETURN_VALUE_USED(opline)) {
                // The result shares the variable's zval and takes its own reference to it.
                PZVAL_LOCK(*var_ptr);
                AI_SET_PTR(&EX_T(opline->result.var), *var_ptr);
            }
        }
        FREE_OP_VAR_PTR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

/* $var++ and $var--: the result is a temporary copy of the old value. */
template <zend_vm_step_func F>
struct zend_vm_post_step {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval **var_ptr = GET_OP1_ZVAL_PTR_PTR(BP_VAR_RW);
        zval *retval = &EX_T(opline->result.var).tmp_var;

        if (OP1_TYPE == IS_VAR && UNEXPECTED(var_ptr == NULL)) {
            zend_error_noreturn(E_ERROR,
                                "Cannot increment/decrement overloaded objects nor string offsets");
        }
        if (OP1_TYPE == IS_VAR && UNEXPECTED(*var_ptr == &EG(error_zval))) {
            // After a failed fetch there is no old value, so the temporary is set to null and
            // nothing is stepped.
            ZVAL_NULL(retval);
        } else {
            // The old value has to be saved before the step. The copy constructor gives it
            // separate storage, because a string may be stepped too: with $s = "Az", $s++ yields
            // "Az" and leaves "Ba" in $s.
            ZVAL_COPY_VALUE(retval, *var_ptr);
            zval_copy_ctor(retval);
            SEPARATE_ZVAL_IF_NOT_REF(var_ptr);
            F(*var_ptr);
        }
        FREE_OP_VAR_PTR(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

// Registers the handlers in the table rows, which are indexed by opcode. A new operator needs its
// row filled here, by pair if it reads op2 and by op1 alone if it does not.
void zend_vm_arith_handlers(zend_vm_row *rows)
{
    zend_vm_fill_by_pair<zend_vm_binary<add_function>>(rows[ZEND_ADD]);
    zend_vm_fill_by_pair<zend_vm_binary<sub_function>>(rows[ZEND_SUB]);
    zend_vm_fill_by_pair<zend_vm_binary<mul_function>>(rows[ZEND_MUL]);
    zend_vm_fill_by_pair<zend_vm_binary<div_function>>(rows[ZEND_DIV]);
    zend_vm_fill_by_pair<zend_vm_binary<mod_function>>(rows[ZEND_MOD]);
    zend_vm_fill_by_pair<zend_vm_binary<shift_left_function>>(rows[ZEND_SL]);
    zend_vm_fill_by_pair<zend_vm_binary<shift_right_function>>(rows[ZEND_SR]);
    zend_vm_fill_by_pair<zend_vm_binary<concat_function>>(rows[ZEND_CONCAT]);
    zend_vm_fill_by_pair<zend_vm_binary<bitwise_or_function>>(rows[ZEND_BW_OR]);
    zend_vm_fill_by_pair<zend_vm_binary<bitwise_and_function>>(rows[ZEND_BW_AND]);
    zend_vm_fill_by_pair<zend_vm_binary<bitwise_xor_function>>(rows[ZEND_BW_XOR]);
    zend_vm_fill_by_pair<zend_vm_binary<boolean_xor_function>>(rows[ZEND_BOOL_XOR]);
    zend_vm_fill_by_pair<zend_vm_binary<is_identical_function>>(rows[ZEND_IS_IDENTICAL]);
    zend_vm_fill_by_pair<zend_vm_binary<is_not_identical_function>>(rows[ZEND_IS_NOT_IDENTICAL]);
    zend_vm_fill_by_pair<zend_vm_binary<is_equal_function>>(rows[ZEND_IS_EQUAL]);
    zend_vm_fill_by_pair<zend_vm_binary<is_not_equal_function>>(rows[ZEND_IS_NOT_EQUAL]);
    // There is no opcode for greater-than: $a > $b is compiled as ZEND_IS_SMALLER with its
    // operands swapped.
    zend_vm_fill_by_pair<zend_vm_binary<is_smaller_function>>(rows[ZEND_IS_SMALLER]);
    zend_vm_fill_by_pair<zend_vm_binary<is_smaller_or_equal_function>>(rows[ZEND_IS_SMALLER_OR_EQUAL]);

    // These handlers never look at op2, so they vary with the kind of op1 only.
    zend_vm_fill_by_op1<zend_vm_unary<bitwise_not_function>>(rows[ZEND_BW_NOT]);
    zend_vm_fill_by_op1<zend_vm_unary<boolean_not_function>>(rows[ZEND_BOOL_NOT]);
    zend_vm_fill_by_op1<zend_vm_bool>(rows[ZEND_BOOL]);

    // The compound forms use the same operator functions as the plain ones, so $a += $b converts
    // and overflows exactly as $a + $b does.
    zend_vm_fill_by_pair<zend_vm_assign_op<add_function>>(rows[ZEND_ASSIGN_ADD]);
    zend_vm_fill_by_pair<zend_vm_assign_op<sub_function>>(rows[ZEND_ASSIGN_SUB]);
    zend_vm_fill_by_pair<zend_vm_assign_op<mul_function>>(rows[ZEND_ASSIGN_MUL]);
    zend_vm_fill_by_pair<zend_vm_assign_op<div_function>>(rows[ZEND_ASSIGN_DIV]);
    zend_vm_fill_by_pair<zend_vm_assign_op<mod_function>>(rows[ZEND_ASSIGN_MOD]);
    zend_vm_fill_by_pair<zend_vm_assign_op<shift_left_function>>(rows[ZEND_ASSIGN_SL]);
    zend_vm_fill_by_pair<zend_vm_assign_op<shift_right_function>>(rows[ZEND_ASSIGN_SR]);
    zend_vm_fill_by_pair<zend_vm_assign_op<concat_function>>(rows[ZEND_ASSIGN_CONCAT]);
    zend_vm_fill_by_pair<zend_vm_assign_op<bitwise_or_function>>(rows[ZEND_ASSIGN_BW_OR]);
    zend_vm_fill_by_pair<zend_vm_assign_op<bitwise_and_function>>(rows[ZEND_ASSIGN_BW_AND]);
    zend_vm_fill_by_pair<zend_vm_assign_op<bitwise_xor_function>>(rows[ZEND_ASSIGN_BW_XOR]);

    // Prefix and postfix share the step functions and differ only in what they leave as the
    // result.
    zend_vm_fill_by_op1<zend_vm_pre_step<increment_function>>(rows[ZEND_PRE_INC]);
    zend_vm_fill_by_op1<zend_vm_pre_step<decrement_function>>(rows[ZEND_PRE_DEC]);
    zend_vm_fill_by_op1<zend_vm_post_step<increment_function>>(rows[ZEND_POST_INC]);
    zend_vm_fill_by_op1<zend_vm_post_step<decrement_function>>(rows[ZEND_POST_DEC]);
}
