/*
** codegen_try.cpp: exceptions: try with its catch blocks, and throw.
**
** A try region runs from the first op of the try block to the first
** ZEND_CATCH (try_catch_array: try_op, catch_op). The try block ends in a
** jump over the catch blocks. Each ZEND_CATCH names its class (a CONST,
** followed by the lower-cased name) and the compiled variable that
** receives the exception; its extended_value is the next ZEND_CATCH, for
** an exception of another class, and the last one (result.num 1) points
** past the blocks. Every catch block but the last ends in a jump past the
** blocks.
*/
#include "codegen.h"

static zend_op *zend_emit_jump_to_end(cg_stack *jumps, void ***tsrm_ls)
{
    int jmp_op_number = get_next_op_number(CG(active_op_array));
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    opline->opcode = ZEND_JMP;
    SET_UNUSED(opline->op1);
    SET_UNUSED(opline->op2);
    cg_stack_push(jumps, &jmp_op_number);
    return opline;
}

/* Returns the op number of the ZEND_CATCH. */
static int zend_do_begin_catch(ast *catch_node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    const compile_str *class_name = &ast_as_leaf(catch_node->child[0])->u.str;
    const compile_str *var = &ast_as_leaf(catch_node->child[1])->u.str;
    zval name;

    if (zend_get_class_fetch_type(class_name->val, class_name->len) != ZEND_FETCH_CLASS_DEFAULT) {
        zend_error(E_COMPILE_ERROR, "Bad class name in the catch statement");
    }
    int catch_op_number = get_next_op_number(op_array);
    zend_op *opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_CATCH;
    opline->op1_type = IS_CONST;
    zend_string_constant(&name, class_name);
    opline->op1.constant = zend_add_class_name_literal(op_array, &name, tsrm_ls);
    opline->op2_type = IS_CV;
    opline->op2.var = lookup_cv(op_array, estrndup(var->val, var->len), var->len, 0, tsrm_ls);
    opline->result.num = 0;
    return catch_op_number;
}

void zend_compile_try(ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    ast_list *catches = ast_as_list(node->child[1]);
    cg_stack jumps;

    cg_stack_init(&jumps, sizeof(int));
    int try_catch_offset = op_array->last_try_catch++;
    op_array->try_catch_array = (zend_try_catch_element *) erealloc(
        op_array->try_catch_array, sizeof(zend_try_catch_element) * op_array->last_try_catch);
    op_array->try_catch_array[try_catch_offset].try_op = get_next_op_number(op_array);

    zend_compile_statements(node->child[0], tsrm_ls);

    zend_emit_jump_to_end(&jumps, tsrm_ls);
    op_array->try_catch_array[try_catch_offset].catch_op = get_next_op_number(op_array);

    int last_catch = -1;
    for (uint32_t i = 0; i < catches->count; i++) {
        ast *catch_node = catches->child[i];

        zend_set_lineno(catch_node, tsrm_ls);
        last_catch = zend_do_begin_catch(catch_node, tsrm_ls);
        zend_compile_statements(catch_node->child[2], tsrm_ls);
        zend_emit_jump_to_end(&jumps, tsrm_ls);
        op_array->opcodes[last_catch].extended_value = get_next_op_number(op_array);
    }
    /* the last catch block falls through to the end */
    op_array->last--;
    int next_op_number = get_next_op_number(op_array);
    for (int i = 0; i < jumps.count; i++) {
        int jump = *(int *) cg_stack_at(&jumps, i);
        if (jump < next_op_number) {
            op_array->opcodes[jump].op1.opline_num = next_op_number;
        }
    }
    cg_stack_destroy(&jumps);
    op_array->opcodes[last_catch].result.num = 1;
    op_array->opcodes[last_catch].extended_value = next_op_number;
}

void zend_compile_throw(ast *node, void ***tsrm_ls)
{
    znode expr;

    zend_compile_expr(&expr, node->child[0], tsrm_ls);
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
    opline->opcode = ZEND_THROW;
    SET_NODE(opline->op1, &expr);
    SET_UNUSED(opline->op2);
}
