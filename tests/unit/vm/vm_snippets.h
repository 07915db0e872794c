/*
** vm_snippets.h: the op sequences the compiler emits for the commonest
** statements, so that tests read close to the PHP they stand for.
*/
#ifndef VM_SNIPPETS_H
#define VM_SNIPPETS_H

#include "op_builder.h"

/* $var = value; */
static inline void assign(op_builder &b, operand var, operand value)
{
    b.op(ZEND_ASSIGN, b.unused_var(), var, value);
}

/* echo value; */
static inline void echo(op_builder &b, operand value)
{
    b.op(ZEND_ECHO, none, value);
}

/* $container[dim] = value; ($container[] = value with dim none) */
static inline void assign_dim(op_builder &b, operand container, operand dim, operand value)
{
    b.op(ZEND_ASSIGN_DIM, b.unused_var(), container, dim);
    b.op(ZEND_OP_DATA, none, value, b.var());
}

/* $container[dim] read into a new variable temporary. */
static inline operand fetch_dim(op_builder &b, operand container, operand dim)
{
    operand v = b.var();

    b.op(ZEND_FETCH_DIM_R, v, container, dim);
    return v;
}

/* A call of a function the compiler knew: SEND_VAL of each constant or
** SEND_VAR of each variable, then DO_FCALL; returns the result. */
static inline operand call(op_builder &b, const char *name, std::initializer_list<operand> args,
                           bool used = true)
{
    zend_uint n = 0;
    operand result = used ? b.var() : b.unused_var();

    for (operand arg : args) {
        b.op(arg.type == IS_CV ? ZEND_SEND_VAR : ZEND_SEND_VAL, none, arg, {IS_UNUSED, ++n},
             ZEND_DO_FCALL);
    }
    b.op(ZEND_DO_FCALL, result, b.lit_call(name), none, n);
    return result;
}

/* Points the jump target of op `jump` (op1 of ZEND_JMP and ZEND_GOTO, op2
** of the others) at the next op to be emitted. */
static inline void land(op_builder &b, zend_uint jump)
{
    zend_op &op = b.at(jump);

    if (op.opcode == ZEND_JMP || op.opcode == ZEND_GOTO) {
        op.op1.opline_num = b.next();
    } else {
        op.op2.opline_num = b.next();
    }
}

/* The ops of `foreach ($array as $key => $value) {` (key none: without a
** key; by_ref: as &$value) up to the body, and of the `}` that ends it. */
struct foreach_loop {
    zend_uint reset, fetch;
    operand walk;
    int loop;
};

static inline foreach_loop foreach_begin(op_builder &b, operand array, operand value,
                                         operand key = none, int parent = -1,
                                         bool by_ref = false)
{
    foreach_loop f;
    operand item = b.var(), key_tmp = key.type == IS_UNUSED ? none : b.tmp();
    ulong fetch_flags = (key.type == IS_UNUSED ? 0 : ZEND_FE_FETCH_WITH_KEY) |
                        (by_ref ? ZEND_FE_FETCH_BYREF : 0);

    f.walk = b.var();
    f.reset = b.op(ZEND_FE_RESET, f.walk, array, none,
                   by_ref ? ZEND_FE_RESET_VARIABLE | ZEND_FE_FETCH_BYREF : 0);
    f.fetch = b.op(ZEND_FE_FETCH, item, f.walk, none, fetch_flags);
    b.op(ZEND_OP_DATA, key_tmp);
    if (by_ref) {
        b.op(ZEND_ASSIGN_REF, b.unused_var(), value, item);
    } else {
        assign(b, value, item);
    }
    if (key.type != IS_UNUSED) {
        assign(b, key, key_tmp);
    }
    f.loop = b.loop(f.fetch, f.fetch, -1, parent);
    return f;
}

static inline void foreach_end(op_builder &b, const foreach_loop &f)
{
    b.op(ZEND_JMP, none, {IS_UNUSED, f.fetch});
    land(b, f.reset);
    land(b, f.fetch);
    b.set_loop(f.loop, f.fetch, f.fetch, b.next());
    b.op(ZEND_SWITCH_FREE, none, f.walk, none, ZEND_FE_RESET_VARIABLE);
}

#endif
