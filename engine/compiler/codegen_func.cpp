/*
** codegen_func.cpp: function declarations.
**
** A declaration emits ZEND_DECLARE_FUNCTION into the enclosing op array
** (op1 the run-time key, op2 the lower-cased name) and files the new op
** array in CG(function_table) under the run-time key: a NUL byte, the
** lower-cased name, the file and the place in the source, so that no two
** declarations share it. A declaration at the top of a script is bound at
** once (early binding): it moves to its lower-cased name and its
** ZEND_DECLARE_FUNCTION becomes a NOP. Any other (inside a condition, a
** block or a function) stays under its key until the op runs.
**
** The function's op array starts with a ZEND_RECV (or ZEND_RECV_INIT with
** the default value) per parameter, which assigns the argument to the
** parameter's compiled variable; arg_info describes the parameters for
** callers compiled later.
**
** A closure is such a function named "{closure}", always left under its
** key: ZEND_DECLARE_LAMBDA_FUNCTION makes the closure where it is written.
** The variables it uses are its static variables, fetched at its start.
*/
#include "codegen.h"

#include "zend_string.h"

/* "\0" lcname filename position */
static void zend_runtime_function_key(zval *result, const char *lcname, int name_len,
                                      const void *position, void ***tsrm_ls)
{
    const char *filename = CG(active_op_array)->filename ? CG(active_op_array)->filename : "-";
    char char_pos_buf[32];
    int char_pos_len = snprintf(char_pos_buf, sizeof(char_pos_buf), "%p", position);
    int len = 1 + name_len + (int) strlen(filename) + char_pos_len;
    char *key = (char *) safe_emalloc(len, 1, 1);

    key[0] = '\0';
    sprintf(key + 1, "%s%s%s", lcname, filename, char_pos_buf);
    INIT_PZVAL(result);
    ZVAL_STRINGL(result, key, len, 0);
}

/* Emits the declaration and makes the new op array the active one. */
static void zend_do_begin_function_declaration(ast_decl *decl, const char *function_name,
                                               int name_len, void ***tsrm_ls)
{
    zend_op_array *outer = CG(active_op_array);
    char *name = estrndup(function_name, name_len);
    zend_op_array op_array;
    zend_bool orig_interactive = CG(interactive);

    CG(interactive) = 0;
    init_op_array(&op_array, ZEND_USER_FUNCTION, INITIAL_OP_ARRAY_SIZE, tsrm_ls);
    CG(interactive) = orig_interactive;
    op_array.function_name = name;
    if (decl->flags & AST_BY_REF) {
        op_array.fn_flags |= ZEND_ACC_RETURN_REFERENCE;
    }
    op_array.scope = NULL;
    op_array.prototype = NULL;
    op_array.line_start = decl->line;

    zend_op *opline = get_next_op(outer, tsrm_ls);
    char *lcname = zend_str_tolower_dup(name, name_len);
    zval key, lcname_zv;

    opline->opcode = ZEND_DECLARE_FUNCTION;
    opline->op1_type = IS_CONST;
    zend_runtime_function_key(&key, lcname, name_len, decl, tsrm_ls);
    opline->op1.constant = zend_add_literal(outer, &key, tsrm_ls);
    outer->literals[opline->op1.constant].hash_value = zend_hash_func(Z_STRVAL(key), Z_STRLEN(key));
    opline->op2_type = IS_CONST;
    ZVAL_STRINGL(&lcname_zv, lcname, name_len, 0);
    opline->op2.constant = zend_add_literal(outer, &lcname_zv, tsrm_ls);
    CALCULATE_LITERAL_HASH(opline->op2.constant);
    opline->extended_value = ZEND_DECLARE_FUNCTION;

    zend_op_array *declared;
    zend_hash_quick_update(CG(function_table), Z_STRVAL(key), Z_STRLEN(key),
                           outer->literals[opline->op1.constant].hash_value, &op_array,
                           sizeof(zend_op_array), (void **) &declared);
    zend_begin_context(declared, tsrm_ls);

    if (CG(compiler_options) & ZEND_COMPILE_EXTENDED_INFO) {
        zend_op *nop = get_next_op(declared, tsrm_ls);
        nop->opcode = ZEND_EXT_NOP;
        nop->lineno = decl->line;
        SET_UNUSED(nop->op1);
        SET_UNUSED(nop->op2);
    }
    if (decl->doc_comment.len) {
        declared->doc_comment = estrndup(decl->doc_comment.val, decl->doc_comment.len);
        declared->doc_comment_len = decl->doc_comment.len;
    }
}

static zend_bool zend_default_is_null(const zval *initialization)
{
    return Z_TYPE_P(initialization) == IS_NULL ||
           (Z_TYPE_P(initialization) == IS_CONSTANT &&
            !strcasecmp(Z_STRVAL_P(initialization), "NULL"));
}

/* The parameter's type hint in its arg_info, and whether null passes. */
static void zend_arg_type_hint(zend_arg_info *info, const ast *type, const zval *initialization,
                               void ***tsrm_ls)
{
    info->allow_null = 0;
    if (type->kind == AST_TYPE) {
        info->type_hint = type->flags == AST_TYPE_ARRAY ? IS_ARRAY : IS_CALLABLE;
        if (!initialization) {
            return;
        }
        if (zend_default_is_null(initialization)) {
            info->allow_null = 1;
        } else if (info->type_hint == IS_ARRAY) {
            if (Z_TYPE_P(initialization) != IS_ARRAY &&
                Z_TYPE_P(initialization) != IS_CONSTANT_ARRAY) {
                zend_error(E_COMPILE_ERROR, "Default value for parameters with array type hint "
                                            "can only be an array or NULL");
            }
        } else {
            zend_error(E_COMPILE_ERROR,
                       "Default value for parameters with callable type hint can only be NULL");
        }
        return;
    }
    const compile_str *class_name = &ast_as_leaf(type)->u.str;

    info->type_hint = IS_OBJECT;
    info->class_name = estrndup(class_name->val, class_name->len);
    info->class_name_len = class_name->len;
    if (initialization) {
        if (zend_default_is_null(initialization)) {
            info->allow_null = 1;
        } else {
            zend_error(E_COMPILE_ERROR,
                       "Default value for parameters with a class type hint can only be NULL");
        }
    }
}

static void zend_compile_param(ast *param, zend_uint arg_num, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    const compile_str *name = &ast_as_leaf(param->child[1])->u.str;
    znode var, initialization;
    zend_uchar op = param->child[2] ? ZEND_RECV_INIT : ZEND_RECV;

    zend_set_lineno(param, tsrm_ls);
    if (param->child[2]) {
        initialization.op_type = IS_CONST;
        zend_compile_static_scalar(&initialization.u.constant, param->child[2], tsrm_ls);
    }
    char *varname = estrndup(name->val, name->len);
    if (zend_is_auto_global_quick(varname, name->len, 0, tsrm_ls)) {
        zend_error(E_COMPILE_ERROR, "Cannot re-assign auto-global variable %s", varname);
    }
    var.op_type = IS_CV;
    var.EA = 0;
    var.u.op.var = lookup_cv(op_array, varname, name->len, 0, tsrm_ls);
    if (name->len == sizeof("this") - 1 && !memcmp(name->val, "this", sizeof("this") - 1)) {
        if (op_array->scope && !(op_array->fn_flags & ZEND_ACC_STATIC)) {
            zend_error(E_COMPILE_ERROR, "Cannot re-assign $this");
        }
        op_array->this_var = var.u.op.var;
    }

    op_array->num_args++;
    zend_op *opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = op;
    SET_NODE(opline->result, &var);
    opline->op1_type = IS_UNUSED;
    opline->op1.num = arg_num;
    if (op == ZEND_RECV_INIT) {
        SET_NODE(opline->op2, &initialization);
    } else {
        op_array->required_num_args = op_array->num_args;
        SET_UNUSED(opline->op2);
    }

    op_array->arg_info = (zend_arg_info *) erealloc(op_array->arg_info,
                                                    sizeof(zend_arg_info) * op_array->num_args);
    zend_arg_info *info = &op_array->arg_info[op_array->num_args - 1];
    info->name = estrndup(name->val, name->len);
    info->name_len = name->len;
    info->type_hint = 0;
    info->allow_null = 1;
    info->pass_by_reference = (param->flags & AST_BY_REF) ? ZEND_SEND_BY_REF : ZEND_SEND_BY_VAL;
    info->class_name = NULL;
    info->class_name_len = 0;
    if (param->child[0]) {
        zend_arg_type_hint(info, param->child[0],
                           op == ZEND_RECV_INIT ? &CONSTANT(opline->op2.constant) : NULL, tsrm_ls);
    }
}

static void zend_do_end_function_declaration(ast_decl *decl, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);

    CG(zend_lineno) = (int) decl->end_line;
    zend_do_extended_info(tsrm_ls);
    zend_finish_op_array(NULL, tsrm_ls);

    if (decl->name.len == sizeof(ZEND_AUTOLOAD_FUNC_NAME) - 1 &&
        !zend_binary_strcasecmp(decl->name.val, decl->name.len, ZEND_AUTOLOAD_FUNC_NAME,
                                sizeof(ZEND_AUTOLOAD_FUNC_NAME) - 1) &&
        op_array->num_args != 1) {
        zend_error(E_COMPILE_ERROR, "%s() must take exactly 1 argument", ZEND_AUTOLOAD_FUNC_NAME);
    }
    op_array->line_end = decl->end_line;
    zend_end_context(tsrm_ls);
}

static void zend_compile_params(ast_decl *decl, void ***tsrm_ls)
{
    ast_list *params = ast_as_list(decl->child[0]);

    for (uint32_t i = 0; i < params->count; i++) {
        zend_compile_param(params->child[i], i + 1, tsrm_ls);
    }
}

void zend_compile_func_decl(ast_decl *decl, void ***tsrm_ls)
{
    zend_do_begin_function_declaration(decl, decl->name.val, (int) decl->name.len, tsrm_ls);
    zend_compile_params(decl, tsrm_ls);
    zend_compile_statements(decl->child[2], tsrm_ls);
    zend_do_end_function_declaration(decl, tsrm_ls);
}

/* use ($a, &$b): a copy of the variable, or a reference to it, kept with
** the closure as a static variable. */
static void zend_do_fetch_lexical_variable(const ast *var, void ***tsrm_ls)
{
    const compile_str *name = &ast_as_leaf(var->child[0])->u.str;
    zend_bool is_ref = (var->flags & AST_BY_REF) != 0;
    zval value;

    if (name->len == sizeof("this") - 1 && !memcmp(name->val, "this", sizeof("this") - 1)) {
        zend_error(E_COMPILE_ERROR, "Cannot use $this as lexical variable");
    }
    INIT_PZVAL(&value);
    ZVAL_NULL(&value);
    Z_TYPE(value) |= is_ref ? IS_LEXICAL_REF : IS_LEXICAL_VAR;
    zend_do_fetch_static_variable(name, &value, is_ref ? ZEND_FETCH_STATIC : ZEND_FETCH_LEXICAL,
                                  tsrm_ls);
}

void zend_compile_closure(znode *result, ast_decl *decl, void ***tsrm_ls)
{
    zend_op_array *outer = CG(active_op_array);
    int declare_op_number = get_next_op_number(outer);

    zend_do_begin_function_declaration(decl, "{closure}", sizeof("{closure}") - 1, tsrm_ls);
    result->op_type = IS_TMP_VAR;
    result->EA = 0;
    result->u.op.var = get_temporary_variable(outer);

    zend_op *declare = &outer->opcodes[declare_op_number];
    declare->opcode = ZEND_DECLARE_LAMBDA_FUNCTION;
    zend_del_literal(outer, declare->op2.constant);
    SET_UNUSED(declare->op2);
    SET_NODE(declare->result, result);
    if (decl->flags & AST_MOD_STATIC) {
        CG(active_op_array)->fn_flags |= ZEND_ACC_STATIC;
    }
    CG(active_op_array)->fn_flags |= ZEND_ACC_CLOSURE;

    zend_compile_params(decl, tsrm_ls);
    if (decl->child[1]) {
        ast_list *uses = ast_as_list(decl->child[1]);
        for (uint32_t i = 0; i < uses->count; i++) {
            zend_do_fetch_lexical_variable(uses->child[i], tsrm_ls);
        }
    }
    zend_compile_statements(decl->child[2], tsrm_ls);
    zend_do_end_function_declaration(decl, tsrm_ls);
}

/* Binds the declaration that the last top-level statement emitted. */
void zend_do_early_binding(void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    zend_op *opline = &op_array->opcodes[op_array->last - 1];

    while (opline->opcode == ZEND_TICKS && opline > op_array->opcodes) {
        opline--;
    }
    if (opline->opcode != ZEND_DECLARE_FUNCTION) {
        zend_error(E_COMPILE_ERROR, "Invalid binding type");
        return;
    }
    if (do_bind_function(op_array, opline, CG(function_table), 1) == FAILURE) {
        return;
    }
    zval *key = &CONSTANT(opline->op1.constant);
    zend_hash_quick_del(CG(function_table), Z_STRVAL_P(key), Z_STRLEN_P(key),
                        op_array->literals[opline->op1.constant].hash_value);
    zend_del_literal(op_array, opline->op1.constant);
    zend_del_literal(op_array, opline->op2.constant);
    zend_make_nop(opline);
}
