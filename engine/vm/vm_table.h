/*
** vm_table.h: the handler table. Each opcode has a row of 25 handlers,
** one per pair of operand kinds (op1 x op2, each CONST, TMP_VAR, VAR,
** UNUSED or CV); the handler files fill the rows of their opcodes.
**
** A handler family is a record with a static member template
** `handler<OP1, OP2>`. zend_vm_fill_by_pair instantiates it for every pair, so the
** operand accesses of each copy are resolved at compile time;
** zend_vm_fill_by_op1 only over op1; zend_vm_generic once (VM_ANY: the
** handler reads the kinds from the op).
*/
#ifndef VM_TABLE_H
#define VM_TABLE_H

#include "vm_operands.h"

#define ZEND_VM_KIND_COUNT 5

typedef opcode_handler_t zend_vm_row[ZEND_VM_KIND_COUNT * ZEND_VM_KIND_COUNT];

/* The row position of an operand kind; anything else counts as unused. */
static constexpr int zend_vm_kind_code(int type)
{
    return type == IS_CONST ? 0 : type == IS_TMP_VAR ? 1 : type == IS_VAR ? 2 : type == IS_CV ? 4 : 3;
}

#define ZEND_VM_FILL_CELL(row, H, A, B) \
    (row)[zend_vm_kind_code(A) * ZEND_VM_KIND_COUNT + zend_vm_kind_code(B)] = H::template handler<A, B>
#define ZEND_VM_FILL_LINE(row, H, A)                                                          \
    do {                                                                                      \
        ZEND_VM_FILL_CELL(row, H, A, IS_CONST);                                               \
        ZEND_VM_FILL_CELL(row, H, A, IS_TMP_VAR);                                             \
        ZEND_VM_FILL_CELL(row, H, A, IS_VAR);                                                 \
        ZEND_VM_FILL_CELL(row, H, A, IS_UNUSED);                                              \
        ZEND_VM_FILL_CELL(row, H, A, IS_CV);                                                  \
    } while (0)

template <class H>
static void zend_vm_fill_by_pair(opcode_handler_t *row)
{
    ZEND_VM_FILL_LINE(row, H, IS_CONST);
    ZEND_VM_FILL_LINE(row, H, IS_TMP_VAR);
    ZEND_VM_FILL_LINE(row, H, IS_VAR);
    ZEND_VM_FILL_LINE(row, H, IS_UNUSED);
    ZEND_VM_FILL_LINE(row, H, IS_CV);
}

template <class H, int A>
static void zend_vm_fill_op1_line(opcode_handler_t *row)
{
    for (int b = 0; b < ZEND_VM_KIND_COUNT; b++) {
        row[zend_vm_kind_code(A) * ZEND_VM_KIND_COUNT + b] = H::template handler<A, VM_ANY>;
    }
}

template <class H>
static void zend_vm_fill_by_op1(opcode_handler_t *row)
{
    zend_vm_fill_op1_line<H, IS_CONST>(row);
    zend_vm_fill_op1_line<H, IS_TMP_VAR>(row);
    zend_vm_fill_op1_line<H, IS_VAR>(row);
    zend_vm_fill_op1_line<H, IS_UNUSED>(row);
    zend_vm_fill_op1_line<H, IS_CV>(row);
}

static inline void zend_vm_fill(opcode_handler_t *row, opcode_handler_t handler)
{
    for (int i = 0; i < ZEND_VM_KIND_COUNT * ZEND_VM_KIND_COUNT; i++) {
        row[i] = handler;
    }
}

template <class H>
static void zend_vm_generic(opcode_handler_t *row)
{
    zend_vm_fill(row, H::template handler<VM_ANY, VM_ANY>);
}

/* A plain handler written for any operand kinds. */
#define ZEND_VM_HANDLER(name) static int name(ZEND_OPCODE_HANDLER_ARGS)

/* Each handler file fills the rows of its opcodes. */
void zend_vm_arith_handlers(zend_vm_row *rows);
void zend_vm_assign_handlers(zend_vm_row *rows);
void zend_vm_cast_handlers(zend_vm_row *rows);
void zend_vm_fetch_handlers(zend_vm_row *rows);
void zend_vm_dim_handlers(zend_vm_row *rows);
void zend_vm_flow_handlers(zend_vm_row *rows);
void zend_vm_silence_handlers(zend_vm_row *rows);
void zend_vm_call_handlers(zend_vm_row *rows);
void zend_vm_function_handlers(zend_vm_row *rows);
void zend_vm_array_handlers(zend_vm_row *rows);
void zend_vm_string_handlers(zend_vm_row *rows);
void zend_vm_include_handlers(zend_vm_row *rows);
void zend_vm_decl_handlers(zend_vm_row *rows);
void zend_vm_unsupported_handlers(zend_vm_row *rows);

/* Builds the table (once per process; later calls do nothing). */
void zend_vm_init_handlers(void);

#endif
