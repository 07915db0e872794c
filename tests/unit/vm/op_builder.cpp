/*
** op_builder.cpp: the op-array assembler of the executor tests.
*/
#include "op_builder.h"

// Code is assembled by growing the arrays of one op array entry by entry, while the operands
// passed around carry plain numbers: an index for variables and literals, a byte offset for
// temporaries. Numbers stay valid when an array moves, pointers would not. pass_two turns the
// result into runnable form, so ops, literals and loops must all be added before finish() or
// declare(). This constant marks an absent operand, and the extern declaration in the header is
// what makes it visible to other sources.
const operand none = {IS_UNUSED, 0};

op_builder::op_builder(const char *function_name, const char *filename)
{
    TSRMLS_FETCH();

    op_array = (zend_op_array *) emalloc(sizeof(zend_op_array));
    init_op_array(op_array, ZEND_USER_FUNCTION, 4, tsrm_ls);
    // The file name is stored as a pointer, so it must outlive the op array. The function name
    // below is duplicated, because the op array frees it.
    op_array->filename = filename;
    if (function_name) {
        op_array->function_name = estrdup(function_name);
    }
}

// A name seen before gives its old index, so asking for a, b and a again yields 0, 1 and 0.
operand op_builder::cv(const char *name)
{
    int len = (int) strlen(name);

    for (int i = 0; i < op_array->last_var; i++) {
        if (op_array->vars[i].name_len == len && !memcmp(op_array->vars[i].name, name, len)) {
            return {IS_CV, (zend_uint) i};
        }
    }
    op_array->vars = (zend_compiled_variable *) erealloc(
        op_array->vars, sizeof(zend_compiled_variable) * (op_array->last_var + 1));
    op_array->vars[op_array->last_var].name = estrndup(name, len);
    op_array->vars[op_array->last_var].name_len = len;
    // The hash covers the terminating NUL, as symbol-table keys do.
    op_array->vars[op_array->last_var].hash_value = zend_inline_hash_func(name, len + 1);
    return {IS_CV, (zend_uint) op_array->last_var++};
}

// The number is a byte offset, not an index. T is shared with var() and unused_var(), so with
// 16-byte slots three calls in a row give 0, 16 and 32.
operand op_builder::tmp(void)
{
    return {IS_TMP_VAR, (zend_uint) (op_array->T++ * sizeof(temp_variable))};
}

operand op_builder::var(void)
{
    return {IS_VAR, (zend_uint) (op_array->T++ * sizeof(temp_variable))};
}

// The result still gets a slot of its own, because the handler may write it before the flag tells
// it to let go.
operand op_builder::unused_var(void)
{
    return {IS_VAR | EXT_TYPE_UNUSED, (zend_uint) (op_array->T++ * sizeof(temp_variable))};
}

// The value is copied bit for bit, so a string passes into the literal's ownership and the caller
// must not free it. The hash may be asked for with strings alone. The index is returned because
// the next call can move the array.
int op_builder::literal(const zval &value, bool hash, bool cache_slot)
{
    zend_literal *lit;

    op_array->literals = (zend_literal *) erealloc(
        op_array->literals, sizeof(zend_literal) * (op_array->last_literal + 1));
    lit = &op_array->literals[op_array->last_literal];
    /* shared and a reference, as the compiler marks literals: whatever
    ** takes a literal's value must copy it */
    lit->constant = value;
    Z_SET_REFCOUNT(lit->constant, 2);
    Z_SET_ISREF(lit->constant);
    lit->hash_value =
        hash ? zend_inline_hash_func(Z_STRVAL(value), Z_STRLEN(value) + 1) : 0;
    // Slots are numbered in their own sequence, apart from the literals, and -1 marks a literal
    // without one.
    lit->cache_slot = cache_slot ? (zend_uint) op_array->last_cache_slot++ : (zend_uint) -1;
    return op_array->last_literal++;
}

operand op_builder::lit_zval(const zval &value)
{
    return {IS_CONST, (zend_uint) literal(value, false, false)};
}

operand op_builder::lit(long value)
{
    zval z;

    ZVAL_LONG(&z, value);
    return lit_zval(z);
}

operand op_builder::lit_double(double value)
{
    zval z;

    ZVAL_DOUBLE(&z, value);
    return lit_zval(z);
}

operand op_builder::lit_bool(bool value)
{
    zval z;

    ZVAL_BOOL(&z, value);
    return lit_zval(z);
}

operand op_builder::lit_null(void)
{
    zval z;

    ZVAL_NULL(&z);
    return lit_zval(z);
}

operand op_builder::lit_str(const char *value, bool key)
{
    zval z;

    ZVAL_STRING(&z, value, 1);
    return {IS_CONST, (zend_uint) literal(z, key, false)};
}

operand op_builder::lit_function(const char *name)
{
    zval z;
    int first;

    ZVAL_STRING(&z, name, 1);
    first = literal(z, false, true);
    // The lower-cased buffer is handed over without another copy. It must directly follow the name
    // as written, because the operand carries the first index and the second is found at first +
    // 1.
    ZVAL_STRINGL(&z, zend_str_tolower_dup(name, strlen(name)), strlen(name), 0);
    literal(z, true, false);
    return {IS_CONST, (zend_uint) first};
}

operand op_builder::lit_call(const char *name)
{
    zval z;

    ZVAL_STRINGL(&z, zend_str_tolower_dup(name, strlen(name)), strlen(name), 0);
    return {IS_CONST, (zend_uint) literal(z, true, true)};
}

// Three literals in a row: the slot belongs to the first, the hashes to the other two. Each has
// its own string, since each is freed separately.
operand op_builder::lit_constant(const char *name)
{
    zval z;
    int first;

    ZVAL_STRING(&z, name, 1);
    first = literal(z, false, true);
    ZVAL_STRING(&z, name, 1);
    literal(z, true, false);
    ZVAL_STRINGL(&z, zend_str_tolower_dup(name, strlen(name)), strlen(name), 0);
    literal(z, true, false);
    return {IS_CONST, (zend_uint) first};
}

zend_uint op_builder::op(zend_uchar opcode, operand result, operand op1, operand op2,
                         ulong extended_value)
{
    zend_op *opline;

    op_array->opcodes =
        (zend_op *) erealloc(op_array->opcodes, sizeof(zend_op) * (op_array->last + 1));
    opline = &op_array->opcodes[op_array->last];
    // erealloc leaves the new entry with random bytes, so the fields not set below, the handler
    // among them, are zeroed.
    memset(opline, 0, sizeof(*opline));
    opline->opcode = opcode;
    opline->result_type = result.type;
    opline->result.var = result.num;
    opline->op1_type = op1.type;
    opline->op1.num = op1.num;
    opline->op2_type = op2.type;
    opline->op2.num = op2.num;
    opline->extended_value = extended_value;
    opline->lineno = lineno;
    return op_array->last++;
}

// The reference is good until the next op(), which can move the array. It serves to fill in a jump
// target once the target is known.
zend_op &op_builder::at(zend_uint op_number)
{
    return op_array->opcodes[op_number];
}

// This is the number the next op will get, so it can be noted as a jump target before that op
// exists.
zend_uint op_builder::next(void) const
{
    return op_array->last;
}

void op_builder::line(uint new_lineno)
{
    // The new line applies to ops added from here on, not to earlier ones.
    lineno = new_lineno;
}

int op_builder::loop(int start, int cont, int brk, int parent)
{
    zend_brk_cont_element *el;

    op_array->brk_cont_array = (zend_brk_cont_element *) erealloc(
        op_array->brk_cont_array, sizeof(zend_brk_cont_element) * (op_array->last_brk_cont + 1));
    el = &op_array->brk_cont_array[op_array->last_brk_cont];
    el->start = start;
    el->cont = cont;
    el->brk = brk;
    el->parent = parent;
    return op_array->last_brk_cont++;
}

// Break and continue targets are often unknown when the loop is opened, so an entry can be added
// first and completed here. The parent stays as it was.
void op_builder::set_loop(int index, int start, int cont, int brk)
{
    op_array->brk_cont_array[index].start = start;
    op_array->brk_cont_array[index].cont = cont;
    op_array->brk_cont_array[index].brk = brk;
}

void op_builder::param(const char *name, operand default_value, bool by_ref)
{
    zend_arg_info *info;
    // Parameters count from 1 in the ops and from 0 in arg_info. The receiving op is added at
    // once, so parameters belong before the body.
    zend_uint n = ++op_array->num_args;

    op_array->arg_info =
        (zend_arg_info *) erealloc(op_array->arg_info, sizeof(zend_arg_info) * n);
    info = &op_array->arg_info[n - 1];
    memset(info, 0, sizeof(*info));
    info->name = estrdup(name);
    info->name_len = strlen(name);
    info->pass_by_reference = by_ref ? ZEND_SEND_BY_REF : ZEND_SEND_BY_VAL;
    if (default_value.type == IS_UNUSED) {
        // The required count reaches up to the last parameter without a default: for a, b = 1, c
        // it becomes 3, although b has a default.
        op_array->required_num_args = n;
        op(ZEND_RECV, cv(name), {IS_UNUSED, n});
    } else {
        op(ZEND_RECV_INIT, cv(name), {IS_UNUSED, n}, default_value);
    }
}

void op_builder::ret(void)
{
    op(ZEND_RETURN, none, lit_null());
}

void op_builder::returns_reference(void)
{
    op_array->fn_flags |= ZEND_ACC_RETURN_REFERENCE;
}

// pass_two rewrites the operands in place, so it must run once and after the last op.
zend_op_array *op_builder::finish(void)
{
    TSRMLS_FETCH();

    pass_two(op_array, tsrm_ls);
    return op_array;
}

void op_builder::declare(void)
{
    TSRMLS_FETCH();
    size_t len = strlen(op_array->function_name);
    char *lcname = zend_str_tolower_dup(op_array->function_name, len);

    finish();
    // The table takes a byte copy of the structure, including its pointers to ops, literals and
    // names. That is why the outer block alone is freed below, and why the builder has nothing
    // left to work on.
    zend_hash_add(EG(function_table), lcname, len + 1, op_array, sizeof(zend_op_array), NULL);
    efree(lcname);
    efree(op_array);
    op_array = NULL;
}
