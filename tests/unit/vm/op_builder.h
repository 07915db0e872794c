/*
** op_builder.h: assembles op arrays the way the engine's compiler emits
** them, for tests that run code before (and beside) the real code
** generator: compiled variables, temporaries at 16-byte offsets, literals
** with their hashes and cache slots, jumps by op number, loop tables.
**
**   op_builder b;
**   operand a = b.cv("a"), t = b.tmp();
**   b.op(ZEND_ADD, t, b.lit(1), b.lit(2));
**   b.op(ZEND_ASSIGN, b.unused_var(), a, t);
**   b.op(ZEND_ECHO, none, a);
**   b.ret();
**   zend_op_array *script = b.finish();
*/
#ifndef OP_BUILDER_H
#define OP_BUILDER_H

#include "php.h"

struct operand {
    zend_uchar type;
    zend_uint num; /* literal index, temporary offset or compiled variable */
};

extern const operand none;

class op_builder {
public:
    /* A main script (name NULL) or a user function of that name, compiled
    ** from `filename`. */
    explicit op_builder(const char *function_name = NULL, const char *filename = "test.php");

    operand cv(const char *name);
    operand tmp(void);
    operand var(void);
    /* An IS_VAR result nothing reads (EXT_TYPE_UNUSED). */
    operand unused_var(void);

    operand lit(long value);
    operand lit_double(double value);
    operand lit_bool(bool value);
    operand lit_null(void);
    /* A string; with `key` its hash is computed (constant array keys and
    ** variable names). */
    operand lit_str(const char *value, bool key = false);
    /* A function name as ZEND_INIT_FCALL_BY_NAME takes it: the name with
    ** a cache slot, then its lower-cased form with its hash. */
    operand lit_function(const char *name);
    /* A function name as ZEND_DO_FCALL takes it: lower-cased, hash, slot. */
    operand lit_call(const char *name);
    /* A constant name as ZEND_FETCH_CONSTANT takes it: the name, the name
    ** again and lower-cased, hashed, with a cache slot. */
    operand lit_constant(const char *name);
    /* Any value, taken over. */
    operand lit_zval(const zval &value);

    /* Appends an op; returns its number. */
    zend_uint op(zend_uchar opcode, operand result, operand op1 = none, operand op2 = none,
                 ulong extended_value = 0);
    zend_op &at(zend_uint op_number);
    zend_uint next(void) const;
    void line(uint lineno);

    /* A loop or switch: its start, continue and break op numbers and the
    ** enclosing one (-1); returns its index. */
    int loop(int start, int cont, int brk, int parent);
    void set_loop(int index, int start, int cont, int brk);

    /* A parameter of the function (ZEND_RECV or, with a default, _INIT). */
    void param(const char *name, operand default_value = none, bool by_ref = false);
    /* return null at the end, as the compiler adds. */
    void ret(void);
    /* Declares `name` to return by reference. */
    void returns_reference(void);

    /* Runs pass_two and hands the op array over. */
    zend_op_array *finish(void);
    /* The finished function, declared in the function table under its
    ** lower-cased name. */
    void declare(void);

    zend_op_array *op_array;

private:
    int literal(const zval &value, bool hash, bool cache_slot);
    uint lineno = 1;
};

#endif
