/*
** codegen_string.cpp: strings with variables in them ("...", heredocs,
** backquotes).
**
** The string is built on one temporary: the first piece starts it (op1
** unused), each further piece appends to it: ZEND_ADD_STRING for text,
** ZEND_ADD_CHAR for a single character, ZEND_ADD_VAR for a variable. Text
** that comes first is appended only once the variable after it has been
** parsed, as the engine's grammar reduces it; a variable written without
** braces ($a[key], ${name[expr]}) compiles its offset before the variable
** itself.
*/
#include "codegen.h"

static void zend_do_add_string(znode *result, const znode *op1, const compile_str *text,
                               void ***tsrm_ls)
{
    zend_op *opline;
    znode op2;

    if (text->len > 1) {
        opline = get_next_op(CG(active_op_array), tsrm_ls);
        opline->opcode = ZEND_ADD_STRING;
        op2.op_type = IS_CONST;
        zend_string_constant(&op2.u.constant, text);
    } else if (text->len == 1) {
        opline = get_next_op(CG(active_op_array), tsrm_ls);
        opline->opcode = ZEND_ADD_CHAR;
        znode_const_long(&op2, (unsigned char) text->val[0]);
    } else {
        /* the text after a variable at the end of a heredoc */
        return;
    }
    if (op1) {
        SET_NODE(opline->op1, op1);
        SET_NODE(opline->result, op1);
    } else {
        SET_UNUSED(opline->op1);
        opline->result_type = IS_TMP_VAR;
        opline->result.var = get_temporary_variable(CG(active_op_array));
    }
    SET_NODE(opline->op2, &op2);
    GET_NODE(result, opline->result);
}

static void zend_do_add_variable(znode *result, const znode *op1, const znode *op2,
                                 void ***tsrm_ls)
{
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    opline->opcode = ZEND_ADD_VAR;
    if (op1) {
        SET_NODE(opline->op1, op1);
        SET_NODE(opline->result, op1);
    } else {
        SET_UNUSED(opline->op1);
        opline->result_type = IS_TMP_VAR;
        opline->result.var = get_temporary_variable(CG(active_op_array));
    }
    SET_NODE(opline->op2, op2);
    GET_NODE(result, opline->result);
}

static void zend_variable_name(znode *name, const ast *var)
{
    name->op_type = IS_CONST;
    zend_string_constant(&name->u.constant, &ast_as_leaf(var->child[0])->u.str);
}

/* $a[key] and ${a[expr]} as written inside a string. */
static void zend_compile_encaps_dim(znode *result, ast *node, void ***tsrm_ls)
{
    ast *key = node->child[1];
    znode name, var, dim;

    if (key->kind == AST_VAR) {
        zend_do_begin_variable_parse(tsrm_ls);
        zend_variable_name(&name, key);
        fetch_simple_variable(&dim, &name, 1);
    } else {
        zend_compile_expr(&dim, key, tsrm_ls);
        zend_do_begin_variable_parse(tsrm_ls);
    }
    zend_variable_name(&name, node->child[0]);
    fetch_simple_variable(&var, &name, 1);
    fetch_array_dim(result, &var, &dim, tsrm_ls);
    result->EA = ZEND_PARSED_VARIABLE;
}

static void zend_compile_encaps_var(znode *result, ast *node, void ***tsrm_ls)
{
    zend_set_lineno(node, tsrm_ls);
    if (node->kind == AST_DIM && (node->flags & AST_ENCAPS_VAR)) {
        zend_compile_encaps_dim(result, node, tsrm_ls);
    } else {
        zend_compile_variable(result, node, tsrm_ls);
    }
}

void zend_compile_interpolated(znode *result, ast *list, void ***tsrm_ls)
{
    ast_list *parts = ast_as_list(list);
    uint32_t i = 0;
    znode var;

    if (parts->child[0]->kind == AST_STRING) {
        zend_compile_encaps_var(&var, parts->child[1], tsrm_ls);
        zend_do_add_string(result, NULL, &ast_as_leaf(parts->child[0])->u.str, tsrm_ls);
        zend_do_end_variable_parse(&var, BP_VAR_R, 0, tsrm_ls);
        zend_do_add_variable(result, result, &var, tsrm_ls);
        i = 2;
    } else {
        zend_compile_encaps_var(&var, parts->child[0], tsrm_ls);
        zend_do_end_variable_parse(&var, BP_VAR_R, 0, tsrm_ls);
        zend_do_add_variable(result, NULL, &var, tsrm_ls);
        i = 1;
    }
    for (; i < parts->count; i++) {
        ast *part = parts->child[i];

        if (part->kind == AST_STRING) {
            zend_do_add_string(result, result, &ast_as_leaf(part)->u.str, tsrm_ls);
        } else {
            zend_compile_encaps_var(&var, part, tsrm_ls);
            zend_do_end_variable_parse(&var, BP_VAR_R, 0, tsrm_ls);
            zend_do_add_variable(result, result, &var, tsrm_ls);
        }
    }
}
