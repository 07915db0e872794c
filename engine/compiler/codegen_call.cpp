/*
** codegen_call.cpp: function calls and their arguments.
**
** A call of a function that CG(function_table) holds while compiling (an
** internal one, or a user function declared earlier in the file at top
** level) is bound at compile time: the arguments are sent as its
** declaration asks, and ZEND_DO_FCALL names it by its lower-cased name.
** Any other call is bound at run time: ZEND_INIT_FCALL_BY_NAME looks the
** function up, the arguments whose mode is not known are fetched with
** FETCH_*_FUNC_ARG (the executor asks the function), and
** ZEND_DO_FCALL_BY_NAME calls it.
*/
#include "codegen.h"

#include "zend_string.h"

// Pushes the pointer itself, hence the address of the parameter. Each entry stays on top while its
// call's arguments are compiled and is popped by zend_do_end_function_call.
static void zend_push_function_call(zend_function *function, void ***tsrm_ls)
{
    cg_stack_push(&CG_STATE()->function_call_stack, &function);
}

// Emits the lookup op before any argument is compiled. The NULL it pushes tells zend_do_pass_param
// that the argument modes are unknown.
static void zend_do_begin_dynamic_function_call(znode *function_name, void ***tsrm_ls)
{
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    opline->opcode = ZEND_INIT_FCALL_BY_NAME;
    SET_UNUSED(opline->op1);
    if (function_name->op_type == IS_CONST) {
        opline->op2_type = IS_CONST;
        opline->op2.constant = zend_add_func_name_literal(CG(active_op_array),
                                                          &function_name->u.constant, tsrm_ls);
        GET_CACHE_SLOT(opline->op2.constant);
    } else {
        SET_NODE(opline->op2, function_name);
    }
    zend_push_function_call(NULL, tsrm_ls);
    zend_do_extended_fcall_begin(tsrm_ls);
}

/* Returns 1 when the call is bound at run time. */
static int zend_do_begin_function_call(znode *function_name, void ***tsrm_ls)
{
    zval *name = &function_name->u.constant;
    // Function names ignore case, so Foo() and foo() find the same entry. The copy is freed on the
    // run-time path and replaces the node's string on the other.
    char *lcname = zend_str_tolower_dup(Z_STRVAL_P(name), Z_STRLEN_P(name));
    zend_function *function;

    // Keys count the closing NUL, so a six-letter name is looked up with length 7. The type test
    // reads function only when the lookup has succeeded.
    if (zend_hash_find(CG(function_table), lcname, Z_STRLEN_P(name) + 1, (void **) &function) ==
            FAILURE ||
        ((CG(compiler_options) & ZEND_COMPILE_IGNORE_INTERNAL_FUNCTIONS) &&
         function->type == ZEND_INTERNAL_FUNCTION)) {
        zend_do_begin_dynamic_function_call(function_name, tsrm_ls);
        efree(lcname);
        return 1;
    }
    // Lower-casing keeps the length, so only the pointer changes. The node owns lcname until
    // zend_do_end_function_call makes it a literal.
    efree(Z_STRVAL_P(name));
    Z_STRVAL_P(name) = lcname;
    zend_push_function_call(function, tsrm_ls);
    zend_do_extended_fcall_begin(tsrm_ls);
    return 0;
}

// Chooses the send op for one argument. The op passed in says how the argument was written:
// ZEND_SEND_REF with &, ZEND_SEND_VAR for a variable whose fetch list is still open, ZEND_SEND_VAL
// for another expression. The offset counts from 1.
static void zend_do_pass_param(znode *param, zend_uchar op, int offset, void ***tsrm_ls)
{
    // The top entry is the call this argument belongs to: in f(g($a)), g has been pushed and
    // popped again before its result is sent to f. NULL means bound at run time.
    zend_function *function_ptr =
        *(zend_function **) cg_stack_top(&CG_STATE()->function_call_stack);
    zend_uchar original_op = op;
    int send_by_reference = 0;
    int send_function = 0;

    // A written & is refused whatever the function declares. The longer message is for a known
    // user function that takes this argument by value.
    if (original_op == ZEND_SEND_REF) {
        if (function_ptr && function_ptr->common.function_name &&
            function_ptr->common.type == ZEND_USER_FUNCTION &&
            !ARG_SHOULD_BE_SENT_BY_REF(function_ptr, (zend_uint) offset)) {
            zend_error(E_COMPILE_ERROR,
                       "Call-time pass-by-reference has been removed; If you would like to pass "
                       "argument by reference, modify the declaration of %s().",
                       function_ptr->common.function_name);
        } else {
            zend_error(E_COMPILE_ERROR, "Call-time pass-by-reference has been removed");
        }
        return;
    }

    if (function_ptr) {
        // An argument that prefers a reference but accepts a value: a variable goes by reference,
        // and a literal goes by value without an error. A call's result takes the NO_REF op with
        // the silent flag.
        if (ARG_MAY_BE_SENT_BY_REF(function_ptr, (zend_uint) offset)) {
            if ((param->op_type & (IS_VAR | IS_CV)) && original_op != ZEND_SEND_VAL) {
                send_by_reference = 1;
                if (op == ZEND_SEND_VAR && zend_is_function_or_method_call(param)) {
                    op = ZEND_SEND_VAR_NO_REF;
                    send_function = ZEND_ARG_SEND_FUNCTION | ZEND_ARG_SEND_SILENT;
                }
            } else {
                op = ZEND_SEND_VAL;
            }
        } else {
            send_by_reference = ARG_SHOULD_BE_SENT_BY_REF(function_ptr, (zend_uint) offset)
                                    ? ZEND_ARG_SEND_BY_REF
                                    : 0;
        }
    }

    // The result of a call has no variable behind it to refer to, so it takes the NO_REF op. When
    // the branch above has already chosen that op, neither test matches and its flags are kept.
    if (op == ZEND_SEND_VAR && zend_is_function_or_method_call(param)) {
        op = ZEND_SEND_VAR_NO_REF;
        send_function = ZEND_ARG_SEND_FUNCTION;
    } else if (op == ZEND_SEND_VAL && (param->op_type & (IS_VAR | IS_CV))) {
        op = ZEND_SEND_VAR_NO_REF;
    }

    // For a parameter declared by reference, f($a) turns ZEND_SEND_VAR into ZEND_SEND_REF, while
    // f(1) stops with the error. f(g()) gets past this test because its op is already
    // ZEND_SEND_VAR_NO_REF.
    if (op != ZEND_SEND_VAR_NO_REF && send_by_reference == ZEND_ARG_SEND_BY_REF) {
        if (param->op_type == IS_VAR || param->op_type == IS_CV) {
            op = ZEND_SEND_REF;
        } else {
            zend_error(E_COMPILE_ERROR, "Only variables can be passed by reference");
        }
    }

    // Only a variable still has its fetch list open, and it could not be ended before the op was
    // chosen: by value reads, by reference writes. For a call bound at run time the offset goes
    // along, so the executor can ask about that very argument.
    if (original_op == ZEND_SEND_VAR) {
        switch (op) {
            case ZEND_SEND_VAR_NO_REF:
                zend_do_end_variable_parse(param, BP_VAR_R, 0, tsrm_ls);
                break;
            case ZEND_SEND_VAR:
                if (function_ptr) {
                    zend_do_end_variable_parse(param, BP_VAR_R, 0, tsrm_ls);
                } else {
                    zend_do_end_variable_parse(param, BP_VAR_FUNC_ARG, offset, tsrm_ls);
                }
                break;
            case ZEND_SEND_REF:
                zend_do_end_variable_parse(param, BP_VAR_W, 0, tsrm_ls);
                break;
        }
    }

    // Taken only now, so that the fetch ops emitted above come before the send that uses their
    // result.
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
    if (op == ZEND_SEND_VAR_NO_REF) {
        // The compile-time flag marks the by-reference bit as already decided. Without a known
        // function only the send_function flags are passed on.
        opline->extended_value =
            function_ptr ? ZEND_ARG_COMPILE_TIME_BOUND | send_by_reference | send_function
                         : send_function;
    } else {
        opline->extended_value = function_ptr ? ZEND_DO_FCALL : ZEND_DO_FCALL_BY_NAME;
    }
    opline->opcode = op;
    SET_NODE(opline->op1, param);
    // The argument's position travels in op2 although its type says unused: it is a bare number,
    // not an operand to fetch.
    opline->op2.opline_num = offset;
    SET_UNUSED(opline->op2);
}

// Each argument is compiled and sent before the next one starts, which keeps side effects in
// source order. An empty list emits nothing and returns 0.
static int zend_compile_args(ast *list, void ***tsrm_ls)
{
    ast_list *args = ast_as_list(list);

    for (uint32_t i = 0; i < args->count; i++) {
        ast *arg = args->child[i];
        int offset = (int) i + 1;
        znode param;

        if (arg->kind == AST_REF) {
            zend_compile_variable(&param, arg->child[0], tsrm_ls);
            // The fetch list is ended here, since zend_do_pass_param ends one only for
            // ZEND_SEND_VAR.
            zend_do_end_variable_parse(&param, BP_VAR_W, 0, tsrm_ls);
            zend_check_writable_variable(&param, tsrm_ls);
            zend_do_pass_param(&param, ZEND_SEND_REF, offset, tsrm_ls);
        } else if (zend_is_variable_node(arg)) {
            zend_compile_variable(&param, arg, tsrm_ls);
            zend_do_pass_param(&param, ZEND_SEND_VAR, offset, tsrm_ls);
        } else {
            zend_compile_expr(&param, arg, tsrm_ls);
            zend_do_pass_param(&param, ZEND_SEND_VAL, offset, tsrm_ls);
        }
    }
    return (int) args->count;
}

static void zend_do_end_function_call(znode *function_name, znode *result, int argument_count,
                                      int is_dynamic_fcall, void ***tsrm_ls)
{
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    // A constant name alone does not prove early binding: an unknown foo() has one too, but its
    // name already went into the literal of ZEND_INIT_FCALL_BY_NAME and must not be added again.
    if (!is_dynamic_fcall && function_name->op_type == IS_CONST) {
        opline->opcode = ZEND_DO_FCALL;
        SET_NODE(opline->op1, function_name);
        CALCULATE_LITERAL_HASH(opline->op1.constant);
        GET_CACHE_SLOT(opline->op1.constant);
    } else {
        opline->opcode = ZEND_DO_FCALL_BY_NAME;
        SET_UNUSED(opline->op1);
    }
    opline->result.var = get_temporary_variable(CG(active_op_array));
    opline->result_type = IS_VAR;
    // The result node leaves with EA 0, so nothing here marks it as the result of a call.
    GET_NODE(result, opline->result);
    SET_UNUSED(opline->op2);
    // Uncovers the enclosing call, if there is one, for its remaining arguments.
    cg_stack_pop(&CG_STATE()->function_call_stack);
    opline->extended_value = argument_count;
}

// With foo known, foo($a) gives ZEND_SEND_VAR and ZEND_DO_FCALL; unknown, it gives
// ZEND_INIT_FCALL_BY_NAME, ZEND_SEND_VAR and ZEND_DO_FCALL_BY_NAME. The arguments have to come
// between begin and end, as they read the function pushed by the one and popped by the other.
void zend_compile_call(znode *result, ast *node, void ***tsrm_ls)
{
    ast *callee = node->child[0];
    znode function_name;
    int is_dynamic;

    zend_set_lineno(node, tsrm_ls);
    if (callee->kind == AST_NAME) {
        function_name.op_type = IS_CONST;
        function_name.EA = 0;
        zend_string_constant(&function_name.u.constant, &ast_as_leaf(callee)->u.str);
        is_dynamic = zend_do_begin_function_call(&function_name, tsrm_ls);
    } else {
        // For a callee such as $f, the value is read before ZEND_INIT_FCALL_BY_NAME, and so before
        // any argument runs.
        zend_compile_variable(&function_name, callee, tsrm_ls);
        zend_do_end_variable_parse(&function_name, BP_VAR_R, 0, tsrm_ls);
        zend_do_begin_dynamic_function_call(&function_name, tsrm_ls);
        is_dynamic = 1;
    }
    int argument_count = zend_compile_args(node->child[1], tsrm_ls);
    zend_do_end_function_call(&function_name, result, argument_count, is_dynamic, tsrm_ls);
    zend_do_extended_fcall_end(tsrm_ls);
}
