/*
** vm_table.cpp: the engine's handler table and zend_vm_set_opcode_handler,
** which gives an op the handler for its opcode and operand kinds. The
** table is built once per process; the handlers sit at fixed addresses of
** the (non-position-independent) engine, so an op's handler is the same in
** every process of one build.
*/
#include "vm_table.h"

/* Op codes this engine does not know. */
ZEND_VM_HANDLER(zend_vm_invalid_opcode)
{
    USE_OPLINE

    zend_error_noreturn(E_ERROR, "Invalid opcode %d/%d/%d.", opline->opcode, opline->op1_type,
                        opline->op2_type);
}

static zend_vm_row *zend_vm_build_table(void)
{
    static zend_vm_row rows[ZEND_VM_LAST_OPCODE + 1];

    for (int opcode = 0; opcode <= ZEND_VM_LAST_OPCODE; opcode++) {
        zend_vm_fill(rows[opcode], zend_vm_invalid_opcode);
    }
    zend_vm_arith_handlers(rows);
    zend_vm_assign_handlers(rows);
    zend_vm_cast_handlers(rows);
    zend_vm_fetch_handlers(rows);
    zend_vm_dim_handlers(rows);
    zend_vm_flow_handlers(rows);
    zend_vm_silence_handlers(rows);
    zend_vm_call_handlers(rows);
    zend_vm_function_handlers(rows);
    zend_vm_array_handlers(rows);
    zend_vm_string_handlers(rows);
    zend_vm_include_handlers(rows);
    zend_vm_decl_handlers(rows);
    zend_vm_unsupported_handlers(rows);
    return rows;
}

static zend_vm_row *zend_vm_table(void)
{
    static zend_vm_row *rows = zend_vm_build_table();

    return rows;
}

void zend_vm_init_handlers(void)
{
    zend_vm_table();
}

ZEND_API void zend_vm_set_opcode_handler(zend_op *op)
{
    if (op->opcode > ZEND_VM_LAST_OPCODE) {
        op->handler = zend_vm_invalid_opcode;
        return;
    }
    op->handler = zend_vm_table()[op->opcode][zend_vm_kind_code(op->op1_type) * ZEND_VM_KIND_COUNT +
                                              zend_vm_kind_code(op->op2_type)];
}
