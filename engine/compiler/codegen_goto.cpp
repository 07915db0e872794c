/*
** codegen_goto.cpp: labels and goto.
**
** A label remembers its op and the loop it is in. A goto to a label above
** it is resolved at once, one to a label below it when the op array is
** complete: a goto that stays within its loop becomes a ZEND_JMP; one that
** leaves loops stays ZEND_GOTO with the number of loops it leaves as its
** CONST op2, so that the executor frees what those loops hold. A goto
** into a loop or switch is refused. A goto whose label never appears keeps
** the label's name, and pass_two reports it.
*/
#include "codegen.h"

void zend_compile_label(ast *node, void ***tsrm_ls)
{
    cg_context *context = CG_STATE()->context;
    const compile_str *name = &ast_as_leaf(node->child[0])->u.str;
    zend_label dest;

    if (!context->labels) {
        ALLOC_HASHTABLE(context->labels);
        zend_hash_init(context->labels, 4, NULL, NULL, 0);
    }
    dest.brk_cont = context->current_brk_cont;
    dest.opline_num = get_next_op_number(CG(active_op_array));

    char *key = estrndup(name->val, name->len);
    int added = zend_hash_add(context->labels, key, name->len + 1, &dest, sizeof(zend_label), NULL);
    efree(key);
    if (added == FAILURE) {
        zend_error(E_COMPILE_ERROR, "Label '%.*s' already defined", (int) name->len, name->val);
    }
}

/* Returns 0 when the label is not (yet) known. */
static int zend_resolve_goto_label(zend_op_array *op_array, zend_op *opline, void ***tsrm_ls)
{
    HashTable *labels = CG_STATE()->context->labels;
    zval *label = &CONSTANT_EX(op_array, opline->op2.constant);
    zend_label *dest;

    if (!labels || zend_hash_find(labels, Z_STRVAL_P(label), Z_STRLEN_P(label) + 1,
                                  (void **) &dest) == FAILURE) {
        return 0;
    }
    opline->op1.opline_num = dest->opline_num;
    zval_dtor(label);
    Z_TYPE_P(label) = IS_NULL;

    long distance = 0;
    for (int current = (int) opline->extended_value; current != dest->brk_cont; distance++) {
        if (current == -1) {
            zend_error(E_COMPILE_ERROR, "'goto' into loop or switch statement is disallowed");
        }
        current = op_array->brk_cont_array[current].parent;
    }
    if (distance == 0) {
        opline->opcode = ZEND_JMP;
        opline->extended_value = 0;
        SET_UNUSED(opline->op2);
    } else {
        ZVAL_LONG(label, distance);
    }
    return 1;
}

void zend_compile_goto(ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode label;

    label.op_type = IS_CONST;
    zend_string_constant(&label.u.constant, &ast_as_leaf(node->child[0])->u.str);

    zend_op *opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_GOTO;
    opline->extended_value = CG_STATE()->context->current_brk_cont;
    SET_UNUSED(opline->op1);
    SET_NODE(opline->op2, &label);
    zend_resolve_goto_label(op_array, opline, tsrm_ls);
}

void zend_resolve_goto_labels(zend_op_array *op_array, void ***tsrm_ls)
{
    zend_op *opline = op_array->opcodes, *end = opline + op_array->last;
    int saved_lineno = CG(zend_lineno);

    for (; opline < end; opline++) {
        if (opline->opcode == ZEND_GOTO &&
            Z_TYPE(CONSTANT_EX(op_array, opline->op2.constant)) == IS_STRING) {
            CG(zend_lineno) = (int) opline->lineno;
            zend_resolve_goto_label(op_array, opline, tsrm_ls);
        }
    }
    CG(zend_lineno) = saved_lineno;
}
