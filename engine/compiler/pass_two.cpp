/*
** pass_two.cpp: the last step of compiling an op array, which turns it
** from the compiler's numbered form into the form the executor runs.
**
** Before: constant operands are literal indexes and jump targets are op
** numbers. After: constant operands point at the literals' values, the
** jumps of ZEND_JMP and ZEND_GOTO (op1) and of the conditional jumps (op2)
** point at their target ops, every op has its handler, and the op array
** is marked ZEND_ACC_DONE_PASS_TWO. Nothing else changes, so the step can
** be undone exactly (an optimizer does, to rewrite the op array, and then
** runs it again). ZEND_JMPZNZ keeps op numbers in op2 and extended_value.
**
** A ZEND_GOTO reaches this step resolved: op1 its target, op2 the number
** of loops it leaves (a ZEND_GOTO that leaves none is a ZEND_JMP already).
*/
#include "zend.h"
#include "zend_compile.h"
#include "zend_execute.h"
#include "zend_extensions.h"
#include "zend_globals.h"
#include "zend_operators.h"

/* With extended info on, a statement marker takes the line of the
** statement it precedes; a marker that precedes nothing (another marker,
** the end) becomes a no-op. */
static void zend_update_extended_info(zend_op_array *op_array)
{
    zend_op *opline = op_array->opcodes, *end = opline + op_array->last;

    for (; opline < end; opline++) {
        if (opline->opcode != ZEND_EXT_STMT) {
            continue;
        }
        if (opline + 1 < end && (opline + 1)->opcode != ZEND_EXT_STMT) {
            opline->lineno = (opline + 1)->lineno;
        } else {
            opline->opcode = ZEND_NOP;
        }
    }
}

/* The compiler grows its arrays ahead of need; a finished op array keeps
** only what it uses. */
static void *zend_shrink(void *array, int count, size_t size)
{
    return count > 0 ? erealloc(array, count * size) : array;
}

static void zend_shrink_op_array(zend_op_array *op_array)
{
    op_array->opcodes = (zend_op *) zend_shrink(op_array->opcodes, op_array->last, sizeof(zend_op));
    op_array->vars = (zend_compiled_variable *) zend_shrink(op_array->vars, op_array->last_var,
                                                            sizeof(zend_compiled_variable));
    op_array->literals = (zend_literal *) zend_shrink(op_array->literals, op_array->last_literal,
                                                      sizeof(zend_literal));
}

static void zend_unresolved_goto(zend_op_array *op_array, zend_op *opline, void ***tsrm_ls)
{
    CG(in_compilation) = 1;
    CG(active_op_array) = op_array;
    CG(zend_lineno) = opline->lineno;
    zend_error(E_COMPILE_ERROR, "'goto' to undefined label '%s'", Z_STRVAL_P(opline->op2.zv));
}

ZEND_API int pass_two(zend_op_array *op_array, void ***tsrm_ls)
{
    zend_op *opline, *end;

    if (op_array->type != ZEND_USER_FUNCTION && op_array->type != ZEND_EVAL_CODE) {
        return 0;
    }
    if (CG(compiler_options) & ZEND_COMPILE_EXTENDED_INFO) {
        zend_update_extended_info(op_array);
    }
    if (CG(compiler_options) & ZEND_COMPILE_HANDLE_OP_ARRAY) {
        zend_extension_op_array_handler(op_array);
    }
    /* an interactive op array is still being appended to */
    if (!(op_array->fn_flags & ZEND_ACC_INTERACTIVE)) {
        zend_shrink_op_array(op_array);
    }

    opline = op_array->opcodes;
    end = opline + op_array->last;
    for (; opline < end; opline++) {
        if (opline->op1_type == IS_CONST) {
            opline->op1.zv = &op_array->literals[opline->op1.constant].constant;
        }
        if (opline->op2_type == IS_CONST) {
            opline->op2.zv = &op_array->literals[opline->op2.constant].constant;
        }
        switch (opline->opcode) {
            case ZEND_GOTO:
                if (Z_TYPE_P(opline->op2.zv) != IS_LONG) {
                    zend_unresolved_goto(op_array, opline, tsrm_ls);
                }
                /* fall through */
            case ZEND_JMP:
                opline->op1.jmp_addr = &op_array->opcodes[opline->op1.opline_num];
                break;
            case ZEND_JMPZ:
            case ZEND_JMPNZ:
            case ZEND_JMPZ_EX:
            case ZEND_JMPNZ_EX:
            case ZEND_JMP_SET:
            case ZEND_JMP_SET_VAR:
                opline->op2.jmp_addr = &op_array->opcodes[opline->op2.opline_num];
                break;
        }
        zend_vm_set_opcode_handler(opline);
    }

    op_array->fn_flags |= ZEND_ACC_DONE_PASS_TWO;
    return 0;
}
