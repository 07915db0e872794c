/*
** codegen.cpp: what all of the code generator stands on: growable stacks,
** the op array being generated (its ops, temporaries and context), and
** operands.
**
** Ops are appended to CG(active_op_array), which always belongs to the
** innermost context; a function declaration opens a context of its own
** and closes it when its op array is finished. Temporaries are numbered
** in the order they are asked for and named by their byte offset in the
** frame (n * sizeof(temp_variable)).
*/
#include "codegen.h"

#include "zend_string.h"

// Allocates nothing: the first push makes the room, so a stack that stays empty costs no memory.
void cg_stack_init(cg_stack *stack, int item_size)
{
    stack->items = NULL;
    stack->count = 0;
    stack->size = 0;
    stack->item_size = item_size;
}

// Copies item_size bytes from item into the stack, so the caller's item may be a local. The
// returned slot is good only until a later push, which may move the whole array.
void *cg_stack_push(cg_stack *stack, const void *item)
{
    if (stack->count == stack->size) {
        // The capacity runs 0, 8, 16, 32: the ninth push finds count and size both 8 and doubles
        // the room to 16. With items still NULL, erealloc acts as a plain allocation.
        stack->size = stack->size ? stack->size * 2 : 8;
        stack->items = (char *) erealloc(stack->items, (size_t) stack->size * stack->item_size);
    }
    void *slot = stack->items + (size_t) stack->count++ * stack->item_size;
    memcpy(slot, item, stack->item_size);
    return slot;
}

// Index 0 is the bottom of the stack. The index is not checked, so it must be below count.
void *cg_stack_at(const cg_stack *stack, int index)
{
    return stack->items + (size_t) index * stack->item_size;
}

// Gives NULL on an empty stack. Like a slot from a push, the pointer does not survive growth.
void *cg_stack_top(const cg_stack *stack)
{
    return stack->count ? cg_stack_at(stack, stack->count - 1) : NULL;
}

// The stack must not be empty. The memory is kept for the next push, and whatever the item points
// to stays with the caller.
void cg_stack_pop(cg_stack *stack)
{
    stack->count--;
}

// Frees the array but nothing its items own. The stack is left empty with its item size intact, so
// it can be pushed to again.
void cg_stack_destroy(cg_stack *stack)
{
    if (stack->items) {
        efree(stack->items);
    }
    cg_stack_init(stack, stack->item_size);
}

// Zeroing leaves op1_type and op2_type at 0, which is not IS_UNUSED, so code that emits an op sets
// both operand types itself.
void init_op(zend_op *op, void ***tsrm_ls)
{
    memset(op, 0, sizeof(zend_op));
    op->lineno = CG(zend_lineno);
    SET_UNUSED(op->result);
}

// The capacity comes from the innermost context, so op_array has to be the active one. The next
// call may move the ops: keep an op number across calls, not the pointer.
zend_op *get_next_op(zend_op_array *op_array, void ***tsrm_ls)
{
    cg_context *context = CG_STATE()->context;
    zend_uint next_op_num = op_array->last++;

    if (next_op_num >= context->opcodes_size) {
        // With room for 64 ops, asking for number 64 grows the array to 256, then 1024 and so on.
        context->opcodes_size *= 4;
        op_array->opcodes =
            (zend_op *) erealloc(op_array->opcodes, context->opcodes_size * sizeof(zend_op));
    }
    zend_op *next_op = &op_array->opcodes[next_op_num];
    init_op(next_op, tsrm_ls);
    return next_op;
}

// The number the next op will get, before that op exists.
int get_next_op_number(zend_op_array *op_array)
{
    return (int) op_array->last;
}

zend_uint get_temporary_variable(zend_op_array *op_array)
{
    return (op_array->T)++ * sizeof(temp_variable);
}

// The op keeps its place, so the numbers of the ops after it, and jumps to them, stay right.
void zend_make_nop(zend_op *opline)
{
    opline->opcode = ZEND_NOP;
    memset(&opline->result, 0, sizeof(opline->result));
    memset(&opline->op1, 0, sizeof(opline->op1));
    memset(&opline->op2, 0, sizeof(opline->op2));
    opline->result_type = opline->op1_type = opline->op2_type = IS_UNUSED;
}

/* A constant operand becomes a literal of the active op array, which takes
** over the constant's value. */
void zend_set_node(zend_uchar *type, znode_op *target, const znode *src, void ***tsrm_ls)
{
    *type = src->op_type;
    if (src->op_type == IS_CONST) {
        // From here on the operand holds the literal's index, not the value.
        target->constant = zend_add_literal(CG(active_op_array), &src->u.constant, tsrm_ls);
    } else {
        *target = src->u.op;
    }
}

void znode_const_long(znode *node, long value)
{
    node->op_type = IS_CONST;
    node->EA = 0;
    INIT_PZVAL(&node->u.constant);
    ZVAL_LONG(&node->u.constant, value);
}

void znode_const_bool(znode *node, int value)
{
    node->op_type = IS_CONST;
    node->EA = 0;
    INIT_PZVAL(&node->u.constant);
    ZVAL_BOOL(&node->u.constant, value);
}

// The final 1 makes the node own a copy of the string; the caller keeps its buffer.
void znode_const_stringl(znode *node, const char *value, uint len)
{
    node->op_type = IS_CONST;
    node->EA = 0;
    INIT_PZVAL(&node->u.constant);
    ZVAL_STRINGL(&node->u.constant, value, len, 1);
}

zend_bool zend_is_function_or_method_call(const znode *variable)
{
    return variable->EA == ZEND_PARSED_FUNCTION_CALL;
}

// Only the capacity is recorded here: op_array->opcodes must already have room for
// INITIAL_OP_ARRAY_SIZE ops.
void zend_begin_context(zend_op_array *op_array, void ***tsrm_ls)
{
    cg_context *context = (cg_context *) emalloc(sizeof(cg_context));

    context->op_array = op_array;
    context->opcodes_size = INITIAL_OP_ARRAY_SIZE;
    context->vars_size = 0;
    context->literals_size = 0;
    context->current_brk_cont = -1;
    context->labels = NULL;
    cg_stack_init(&context->switch_stack, sizeof(cg_switch_entry));
    cg_stack_init(&context->foreach_stack, sizeof(znode));
    context->outer = CG_STATE()->context;
    CG_STATE()->context = context;
    CG(active_op_array) = op_array;
}

// Makes the outer op array active again, or none when the outermost context closes. The finished
// op array itself is not freed.
void zend_end_context(void ***tsrm_ls)
{
    cg_context *context = CG_STATE()->context;

    if (context->labels) {
        zend_hash_destroy(context->labels);
        FREE_HASHTABLE(context->labels);
    }
    cg_stack_destroy(&context->switch_stack);
    cg_stack_destroy(&context->foreach_stack);
    CG_STATE()->context = context->outer;
    CG(active_op_array) = context->outer ? context->outer->op_array : NULL;
    efree(context);
}

// The context must still be open, as ops are appended here. Labels are resolved only after the
// last op is in place, and before pass_two goes over the jumps.
void zend_finish_op_array(znode *retval, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);

    zend_do_return(retval, 0, tsrm_ls);

    zend_op *opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_HANDLE_EXCEPTION;
    SET_UNUSED(opline->op1);
    SET_UNUSED(opline->op2);

    zend_resolve_goto_labels(op_array, tsrm_ls);
    pass_two(op_array, tsrm_ls);
}

void zend_do_extended_info(void ***tsrm_ls)
{
    if (!(CG(compiler_options) & ZEND_COMPILE_EXTENDED_INFO)) {
        return;
    }
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
    opline->opcode = ZEND_EXT_STMT;
    SET_UNUSED(opline->op1);
    SET_UNUSED(opline->op2);
}

static void zend_do_extended_op(zend_uchar opcode, void ***tsrm_ls)
{
    if (!(CG(compiler_options) & ZEND_COMPILE_EXTENDED_INFO)) {
        return;
    }
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
    opline->opcode = opcode;
    SET_UNUSED(opline->op1);
    SET_UNUSED(opline->op2);
}

void zend_do_extended_fcall_begin(void ***tsrm_ls)
{
    zend_do_extended_op(ZEND_EXT_FCALL_BEGIN, tsrm_ls);
}

void zend_do_extended_fcall_end(void ***tsrm_ls)
{
    zend_do_extended_op(ZEND_EXT_FCALL_END, tsrm_ls);
}

// Later ops take their line from here through init_op, so call this before emitting them. A
// missing node or a line of 0 keeps the previous line.
void zend_set_lineno(const ast *node, void ***tsrm_ls)
{
    if (node && node->line) {
        CG(zend_lineno) = (int) node->line;
    }
}

// The message reads "%s are not supported yet", so what should be a plural noun.
void zend_unsupported(const char *what, void ***tsrm_ls)
{
    zend_error_noreturn(E_COMPILE_ERROR, "%s are not supported yet", what);
}
