/*
** vm_handlers_flow.cpp: control flow. Jumps (their targets are addresses
** after pass_two, except ZEND_JMPZNZ's op numbers), break and continue
** through the loop table, goto out of loops, switch (ZEND_CASE and the
** freeing of the switch or foreach value), the statement markers, exit.
**
** Leaving loops: each loop and switch has an entry in brk_cont_array
** (start, continue target, break target, enclosing entry). Breaking out of
** several levels frees the value each left loop holds: the ZEND_FREE or
** ZEND_SWITCH_FREE found at that loop's break target.
*/
#include "zend_operators.h"
#include "vm_assign.h"
#include "vm_table.h"

/* The value a ZEND_SWITCH_FREE releases: a switch subject, or the array
** a foreach walks (which holds two references: its own and the lock). */
static void zend_vm_switch_free(temp_variable *t, ulong extended_value)
{
    if (t->var.ptr) {
        if (extended_value & ZEND_FE_RESET_VARIABLE) {
            Z_DELREF_P(t->var.ptr);
        }
        zval_ptr_dtor(&t->var.ptr);
    }
}

static void zend_vm_free_loop_var(const zend_op *brk_opline, zend_execute_data *execute_data)
{
    if (brk_opline->extended_value & EXT_TYPE_FREE_ON_RETURN) {
        return;
    }
    if (brk_opline->opcode == ZEND_SWITCH_FREE) {
        zend_vm_switch_free(&EX_T(brk_opline->op1.var), brk_opline->extended_value);
    } else if (brk_opline->opcode == ZEND_FREE) {
        zval_dtor(&EX_T(brk_opline->op1.var).tmp_var);
    }
}

/* The loop `nest_levels` levels out from loop `array_offset`, freeing the
** values of the loops left on the way (the target's own is freed by the
** op at its break target, or by the caller). */
static const zend_brk_cont_element *zend_brk_cont(int nest_levels, int array_offset,
                                                  zend_execute_data *execute_data)
{
    int original_nest_levels = nest_levels;
    const zend_brk_cont_element *jmp_to;

    do {
        if (array_offset == -1) {
            zend_error_noreturn(E_ERROR, "Cannot break/continue %d level%s", original_nest_levels,
                                original_nest_levels == 1 ? "" : "s");
        }
        jmp_to = &EX(op_array)->brk_cont_array[array_offset];
        if (nest_levels > 1) {
            zend_vm_free_loop_var(&EX(op_array)->opcodes[jmp_to->brk], execute_data);
        }
        array_offset = jmp_to->parent;
    } while (--nest_levels > 0);
    return jmp_to;
}

ZEND_VM_HANDLER(zend_vm_nop)
{
    USE_OPLINE

    ZEND_VM_NEXT_OPCODE();
}

ZEND_VM_HANDLER(zend_vm_jmp)
{
    USE_OPLINE

    ZEND_VM_JMP(opline->op1.jmp_addr);
}

/* The truth of op1, which a jump consumes. */
template <int OP1>
static inline int zend_vm_condition(zend_op *opline, zend_execute_data *execute_data,
                                    void ***tsrm_ls)
{
    zend_free_op free_op1;
    zval *val = GET_OP1_ZVAL_PTR(BP_VAR_R);
    int ret;

    if (OP1_TYPE == IS_TMP_VAR && EXPECTED(Z_TYPE_P(val) == IS_BOOL)) {
        return Z_LVAL_P(val);
    }
    ret = zend_is_true(val);
    FREE_OP(free_op1);
    return ret;
}

/* JMPZ (jump when false), JMPNZ (when true); the _EX forms keep the
** condition as their boolean result (&&, ||). */
template <int WHEN, bool KEEP>
struct zend_vm_jmp_cond {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        int ret = zend_vm_condition<OP1>(opline, execute_data, tsrm_ls) != 0;

        if (KEEP) {
            ZVAL_BOOL(&EX_T(opline->result.var).tmp_var, ret);
        }
        if (ret == WHEN) {
            ZEND_VM_JMP(opline->op2.jmp_addr);
        }
        ZEND_VM_NEXT_OPCODE();
    }
};

struct zend_vm_jmpznz {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE

        if (zend_vm_condition<OP1>(opline, execute_data, tsrm_ls)) {
            ZEND_VM_JMP(&EX(op_array)->opcodes[opline->extended_value]);
        }
        ZEND_VM_JMP(&EX(op_array)->opcodes[opline->op2.opline_num]);
    }
};

/* $a ?: $b: a true op1 is the result and jumps past the alternative. */
template <bool AS_VAR>
struct zend_vm_jmp_set {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1;
        zval *value = GET_OP1_ZVAL_PTR(BP_VAR_R);

        if (zend_is_true(value)) {
            if (AS_VAR) {
                zend_vm_copy_to_var<OP1>(&EX_T(opline->result.var), value, opline->op1_type);
            } else {
                zend_vm_copy_to_tmp<OP1>(&EX_T(opline->result.var).tmp_var, value,
                                         opline->op1_type);
            }
            FREE_OP_IF_VAR(free_op1);
            ZEND_VM_JMP(opline->op2.jmp_addr);
        }
        FREE_OP(free_op1);
        ZEND_VM_NEXT_OPCODE();
    }
};

/* A case label: compares with the switch subject and leaves it alone. */
struct zend_vm_case {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE
        zend_free_op free_op1, free_op2;
        zval *op1, *op2;

        if (OP1_TYPE == IS_VAR) {
            PZVAL_LOCK(EX_T(opline->op1.var).var.ptr);
        }
        op1 = GET_OP1_ZVAL_PTR(BP_VAR_R);
        op2 = GET_OP2_ZVAL_PTR(BP_VAR_R);
        is_equal_function(&EX_T(opline->result.var).tmp_var, op1, op2, tsrm_ls);
        FREE_OP(free_op2);
        ZEND_VM_NEXT_OPCODE();
    }
};

ZEND_VM_HANDLER(zend_vm_switch_free_handler)
{
    USE_OPLINE

    zend_vm_switch_free(&EX_T(opline->op1.var), opline->extended_value);
    ZEND_VM_NEXT_OPCODE();
}

ZEND_VM_HANDLER(zend_vm_free)
{
    USE_OPLINE

    if (opline->op1_type == IS_TMP_VAR) {
        zval_dtor(&EX_T(opline->op1.var).tmp_var);
    } else {
        zval_ptr_dtor(&EX_T(opline->op1.var).var.ptr);
    }
    ZEND_VM_NEXT_OPCODE();
}

/* op1: the innermost loop's entry, op2: the number of levels. */
ZEND_VM_HANDLER(zend_vm_brk)
{
    USE_OPLINE
    const zend_brk_cont_element *el =
        zend_brk_cont(Z_LVAL_P(opline->op2.zv), opline->op1.opline_num, execute_data);

    ZEND_VM_JMP(EX(op_array)->opcodes + el->brk);
}

ZEND_VM_HANDLER(zend_vm_cont)
{
    USE_OPLINE
    const zend_brk_cont_element *el =
        zend_brk_cont(Z_LVAL_P(opline->op2.zv), opline->op1.opline_num, execute_data);

    ZEND_VM_JMP(EX(op_array)->opcodes + el->cont);
}

/* A goto that leaves loops: op1 the target, op2 the number of loops left,
** extended_value the innermost one's entry. */
ZEND_VM_HANDLER(zend_vm_goto)
{
    USE_OPLINE
    const zend_brk_cont_element *el =
        zend_brk_cont(Z_LVAL_P(opline->op2.zv), opline->extended_value, execute_data);

    zend_vm_free_loop_var(EX(op_array)->opcodes + el->brk, execute_data);
    ZEND_VM_JMP(opline->op1.jmp_addr);
}

struct zend_vm_exit {
    template <int OP1, int OP2>
    static int handler(ZEND_OPCODE_HANDLER_ARGS)
    {
        USE_OPLINE

        if (OP1_TYPE != IS_UNUSED) {
            zend_free_op free_op1;
            zval *ptr = GET_OP1_ZVAL_PTR(BP_VAR_R);

            if (Z_TYPE_P(ptr) == IS_LONG) {
                EG(exit_status) = Z_LVAL_P(ptr);
            } else {
                zend_print_zval(ptr, 0);
            }
            FREE_OP(free_op1);
        }
        zend_bailout();
    }
};

ZEND_VM_HANDLER(zend_vm_ticks)
{
    zend_error_noreturn(E_ERROR, "declare(ticks) is not supported");
}

void zend_vm_flow_handlers(zend_vm_row *rows)
{
    zend_vm_fill(rows[ZEND_NOP], zend_vm_nop);
    zend_vm_fill(rows[ZEND_EXT_NOP], zend_vm_nop);
    zend_vm_fill(rows[ZEND_EXT_STMT], zend_vm_nop);
    zend_vm_fill(rows[ZEND_EXT_FCALL_BEGIN], zend_vm_nop);
    zend_vm_fill(rows[ZEND_EXT_FCALL_END], zend_vm_nop);
    zend_vm_fill(rows[ZEND_JMP], zend_vm_jmp);
    zend_vm_fill_by_op1<zend_vm_jmp_cond<0, false>>(rows[ZEND_JMPZ]);
    zend_vm_fill_by_op1<zend_vm_jmp_cond<1, false>>(rows[ZEND_JMPNZ]);
    zend_vm_fill_by_op1<zend_vm_jmp_cond<0, true>>(rows[ZEND_JMPZ_EX]);
    zend_vm_fill_by_op1<zend_vm_jmp_cond<1, true>>(rows[ZEND_JMPNZ_EX]);
    zend_vm_fill_by_op1<zend_vm_jmpznz>(rows[ZEND_JMPZNZ]);
    zend_vm_fill_by_op1<zend_vm_jmp_set<false>>(rows[ZEND_JMP_SET]);
    zend_vm_fill_by_op1<zend_vm_jmp_set<true>>(rows[ZEND_JMP_SET_VAR]);
    zend_vm_fill_by_pair<zend_vm_case>(rows[ZEND_CASE]);
    zend_vm_fill(rows[ZEND_SWITCH_FREE], zend_vm_switch_free_handler);
    zend_vm_fill(rows[ZEND_FREE], zend_vm_free);
    zend_vm_fill(rows[ZEND_BRK], zend_vm_brk);
    zend_vm_fill(rows[ZEND_CONT], zend_vm_cont);
    zend_vm_fill(rows[ZEND_GOTO], zend_vm_goto);
    zend_vm_generic<zend_vm_exit>(rows[ZEND_EXIT]);
    zend_vm_fill(rows[ZEND_TICKS], zend_vm_ticks);
}
