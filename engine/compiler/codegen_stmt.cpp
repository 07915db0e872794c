/*
** codegen_stmt.cpp: statements, and the statement lists of a script, a
** block or a body.
**
** An expression statement drops its value (zend_do_free). A return frees
** the operands of the switches it leaves, then the arrays of the foreach
** loops it leaves, innermost first. global and static bind a compiled
** variable by reference to a variable fetched from the global scope or
** the function's static variables. Under declare(ticks=N) every statement is followed by a
** ZEND_TICKS op; with ZEND_COMPILE_EXTENDED_INFO every statement of a list
** is preceded by a ZEND_EXT_STMT.
*/
#include "codegen.h"

#include "zend_constants.h"

// Ticks are emitted behind the ops of the statement just compiled. A count of zero, as outside any
// declare(ticks=N), emits nothing.
static void zend_do_ticks(void ***tsrm_ls)
{
    if (!CG_STATE()->ticks) {
        return;
    }
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
    opline->opcode = ZEND_TICKS;
    SET_UNUSED(opline->op1);
    SET_UNUSED(opline->op2);
    opline->extended_value = CG_STATE()->ticks;
}

// Emits the frees for a return that sits inside switches, from the top of the stack down. The
// entries stay on the stack, because code after the return still belongs to those switches.
static void zend_free_switch_operands(void ***tsrm_ls)
{
    cg_stack *switches = &CG_STATE()->context->switch_stack;

    for (int i = switches->count - 1; i >= 0; i--) {
        const cg_switch_entry *entry = (const cg_switch_entry *) cg_stack_at(switches, i);

        // A condition held in a constant or a compiled variable owns no temporary, so there is
        // nothing to release for it.
        if (entry->cond.op_type != IS_VAR && entry->cond.op_type != IS_TMP_VAR) {
            continue;
        }
        zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
        opline->opcode = entry->cond.op_type == IS_TMP_VAR ? ZEND_FREE : ZEND_SWITCH_FREE;
        SET_NODE(opline->op1, &entry->cond);
        SET_UNUSED(opline->op2);
        // This field needs a definite value here, because zend_do_return later ORs a flag into it.
        // Zero also sets a switch operand apart from a foreach array, which gets 1 with the same
        // opcode.
        opline->extended_value = 0;
    }
}

/* The array a foreach walks. */
void zend_free_foreach_copy(const znode *array, void ***tsrm_ls)
{
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    opline->opcode = ZEND_SWITCH_FREE;
    SET_NODE(opline->op1, array);
    SET_UNUSED(opline->op2);
    opline->extended_value = 1;
}

// With do_end_vparse set, expr is a variable whose parse is still open; it is closed here because
// the fetch mode depends on whether the function returns by reference. A NULL expr stands for a
// plain return and must come with do_end_vparse 0, since the parse code would otherwise use the
// pointer.
void zend_do_return(znode *expr, int do_end_vparse, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    zend_bool by_ref = (op_array->fn_flags & ZEND_ACC_RETURN_REFERENCE) != 0;

    if (do_end_vparse) {
        // Returning a reference needs a place that can be written to, so the variable is fetched
        // for writing. The result of a call has no such place and is fetched for reading, even in
        // a function that returns by reference.
        int type = by_ref && !zend_is_function_or_method_call(expr) ? BP_VAR_W : BP_VAR_R;
        zend_do_end_variable_parse(expr, type, 0, tsrm_ls);
    }

    // Taken after the variable parse is closed, so that the fetch ops of the returned value fall
    // outside the range flagged below.
    int start_op_number = get_next_op_number(op_array);
    cg_stack *loops = &CG_STATE()->context->foreach_stack;

    zend_free_switch_operands(tsrm_ls);
    for (int i = loops->count - 1; i >= 0; i--) {
        zend_free_foreach_copy((const znode *) cg_stack_at(loops, i), tsrm_ls);
    }
    int end_op_number = get_next_op_number(op_array);
    // Flags just the frees emitted above. With start 12, one switch operand and two loops, ops 12
    // to 14 get the flag, and the return itself becomes op 15 without it. If nothing was freed,
    // start equals end and the loop does not run.
    for (; start_op_number < end_op_number; start_op_number++) {
        op_array->opcodes[start_op_number].extended_value |= EXT_TYPE_FREE_ON_RETURN;
    }

    zend_op *opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = by_ref ? ZEND_RETURN_BY_REF : ZEND_RETURN;
    if (expr) {
        SET_NODE(opline->op1, expr);
        if (do_end_vparse && zend_is_function_or_method_call(expr)) {
            opline->extended_value = ZEND_RETURNS_FUNCTION;
        }
    } else {
        opline->op1_type = IS_CONST;
        LITERAL_NULL(opline->op1);
    }
    SET_UNUSED(opline->op2);
}

// A variable goes to zend_do_return with its parse left open, since the fetch mode is chosen
// there; other expressions arrive as finished values.
static void zend_compile_return(ast *node, void ***tsrm_ls)
{
    ast *value = node->child[0];
    znode expr;

    if (!value) {
        zend_do_return(NULL, 0, tsrm_ls);
    } else if (zend_is_variable_node(value)) {
        zend_compile_variable(&expr, value, tsrm_ls);
        zend_do_return(&expr, 1, tsrm_ls);
    } else {
        zend_compile_expr(&expr, value, tsrm_ls);
        zend_do_return(&expr, 0, tsrm_ls);
    }
}

static void zend_compile_echo(ast *node, void ***tsrm_ls)
{
    znode arg;

    // The operand comes first, so that the ops computing it stand before the ZEND_ECHO that reads
    // it.
    zend_compile_expr(&arg, node->child[0], tsrm_ls);
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
    opline->opcode = ZEND_ECHO;
    SET_NODE(opline->op1, &arg);
    SET_UNUSED(opline->op2);
}

/* if / elseif / else: every branch with a condition ends in a jump to the
** end of the statement. */
static void zend_compile_if(ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    ast_list *branches = ast_as_list(node);
    cg_stack jumps;

    // Holds the op numbers of the closing jumps, whose targets are unknown until the last branch
    // is compiled.
    cg_stack_init(&jumps, sizeof(int));
    for (uint32_t i = 0; i < branches->count; i++) {
        ast *branch = branches->child[i];

        // A branch without a condition is the else. It needs neither test nor closing jump, as its
        // body runs straight into the end of the statement.
        if (!branch->child[0]) {
            zend_compile_stmt(branch->child[1], tsrm_ls);
            continue;
        }
        znode cond;
        zend_compile_expr(&cond, branch->child[0], tsrm_ls);
        // The op number is kept rather than the pointer, because compiling the body adds ops and
        // may move the opcodes array.
        int if_cond_op_number = get_next_op_number(op_array);
        zend_op *opline = get_next_op(op_array, tsrm_ls);
        opline->opcode = ZEND_JMPZ;
        SET_NODE(opline->op1, &cond);
        SET_UNUSED(opline->op2);

        zend_compile_stmt(branch->child[1], tsrm_ls);

        int if_end_op_number = get_next_op_number(op_array);
        opline = get_next_op(op_array, tsrm_ls);
        opline->opcode = ZEND_JMP;
        SET_UNUSED(opline->op1);
        SET_UNUSED(opline->op2);
        cg_stack_push(&jumps, &if_end_op_number);
        // A false condition skips the body and its closing jump. With ZEND_JMPZ at 4, a body of
        // one op at 5 and ZEND_JMP at 6, the test goes to 7, where the next branch starts. If an
        // else of one op follows at 7, the loop below sends op 6 to 8.
        op_array->opcodes[if_cond_op_number].op2.opline_num = if_end_op_number + 1;
    }
    int next_op_number = get_next_op_number(op_array);
    for (int i = 0; i < jumps.count; i++) {
        op_array->opcodes[*(int *) cg_stack_at(&jumps, i)].op1.opline_num = next_op_number;
    }
    cg_stack_destroy(&jumps);
}

/* $name bound to the variable that `opcode` fetches (extended_value
** fetch_type): by reference, or by copy for a closure's variable used by
** value. */
static void zend_do_fetch_bound_variable(znode *varname, zend_uchar opcode, ulong fetch_type,
                                         zend_bool by_ref, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode lval, result;

    // Variable names are strings, so a constant of another type is converted before it is stored
    // and hashed: an integer 5 becomes "5".
    if (varname->op_type == IS_CONST && Z_TYPE(varname->u.constant) != IS_STRING) {
        convert_to_string(&varname->u.constant);
    }
    zend_op *opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = opcode;
    opline->result_type = IS_VAR;
    opline->result.var = get_temporary_variable(op_array);
    SET_NODE(opline->op1, varname);
    if (opline->op1_type == IS_CONST) {
        CALCULATE_LITERAL_HASH(opline->op1.constant);
    }
    SET_UNUSED(opline->op2);
    opline->extended_value = fetch_type;
    GET_NODE(&result, opline->result);

    if (varname->op_type == IS_CONST) {
        // The literal made from varname above now holds its string. The node needs a copy of its
        // own before it names the local variable too, or two owners would share one buffer.
        zval_copy_ctor(&varname->u.constant);
    }
    fetch_simple_variable(&lval, varname, 0);
    if (by_ref) {
        zend_do_assign_ref(NULL, &lval, &result, tsrm_ls);
    } else {
        znode dummy;

        zend_do_begin_variable_parse(tsrm_ls);
        zend_do_assign(&dummy, &lval, &result, tsrm_ls);
        zend_do_free(&dummy, tsrm_ls);
    }
    // No code reads the value of the binding. The flag goes on whatever op was emitted last, so no
    // other op may be added between the binding and this line.
    op_array->opcodes[op_array->last - 1].result_type |= EXT_TYPE_UNUSED;
}

static void zend_compile_global(ast *node, void ***tsrm_ls)
{
    ast *name = node->child[0]->child[0];
    znode varname;

    // A plain name is known now and becomes a constant; for a name given by an expression, as in
    // global $$x, the ops that compute it are emitted first.
    if (name->kind == AST_STRING) {
        varname.op_type = IS_CONST;
        zend_string_constant(&varname.u.constant, &ast_as_leaf(name)->u.str);
    } else {
        zend_compile_expr(&varname, name, tsrm_ls);
    }
    // Fetching for writing creates a global that does not exist yet, so that the reference has
    // something to bind to.
    zend_do_fetch_bound_variable(&varname, ZEND_FETCH_W, ZEND_FETCH_GLOBAL_LOCK, 1, tsrm_ls);
}

// Takes over the contents of value: they are copied shallowly into a heap zval that the static
// variables table then owns, so the caller must not destroy them afterwards.
void zend_do_fetch_static_variable(const compile_str *name, const zval *value, int fetch_type,
                                   void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode varname;
    zval *tmp;

    ALLOC_ZVAL(tmp);
    *tmp = *value;
    // The table is made by the first static variable of the function, and the class of a method is
    // flagged at the same moment. Later ones reuse the table.
    if (!op_array->static_variables) {
        if (op_array->scope) {
            op_array->scope->ce_flags |= ZEND_HAS_STATIC_IN_METHODS;
        }
        ALLOC_HASHTABLE(op_array->static_variables);
        zend_hash_init(op_array->static_variables, 2, NULL, ZVAL_PTR_DTOR, 0);
    }
    varname.op_type = IS_CONST;
    zend_string_constant(&varname.u.constant, name);
    // The key length counts the closing NUL, as the engine's symbol tables do. A repeated name
    // replaces the earlier value: after static $a = 1; static $a = 2; the table holds 2. This has
    // to come before the call below, which hands the name's string on.
    zend_hash_update(op_array->static_variables, Z_STRVAL(varname.u.constant), name->len + 1,
                     &tmp, sizeof(zval *), NULL);
    // A lexical variable is fetched for reading and copied; other static variables are fetched for
    // writing and bound by reference, so that changes last between calls.
    zend_do_fetch_bound_variable(&varname,
                                 fetch_type == ZEND_FETCH_LEXICAL ? ZEND_FETCH_R : ZEND_FETCH_W,
                                 ZEND_FETCH_STATIC, fetch_type != ZEND_FETCH_LEXICAL, tsrm_ls);
}

/* static $name = value: the initial value goes to the op array's static
** variables. */
static void zend_compile_static_var(ast *node, void ***tsrm_ls)
{
    zval value;

    if (node->child[1]) {
        zend_compile_static_scalar(&value, node->child[1], tsrm_ls);
    } else {
        // Without an initial value the variable starts as NULL.
        INIT_ZVAL(value);
    }
    zend_do_fetch_static_variable(&ast_as_leaf(node->child[0])->u.str, &value, ZEND_FETCH_STATIC,
                                  tsrm_ls);
}

// Compiles the operand as a fetch for unset, then rewrites the final fetch op into the op that
// does the unsetting. For $a['x'], the closing ZEND_FETCH_DIM_UNSET becomes ZEND_UNSET_DIM, while
// the fetches leading up to it stay.
static void zend_compile_unset(ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode variable;

    zend_compile_variable(&variable, node->child[0], tsrm_ls);
    zend_do_end_variable_parse(&variable, BP_VAR_UNSET, 0, tsrm_ls);
    zend_check_writable_variable(&variable, tsrm_ls);

    // A compiled variable is addressed directly, with no fetch op to rewrite, so it gets an op of
    // its own.
    if (variable.op_type == IS_CV) {
        zend_op *opline = get_next_op(op_array, tsrm_ls);
        opline->opcode = ZEND_UNSET_VAR;
        SET_NODE(opline->op1, &variable);
        SET_UNUSED(opline->op2);
        SET_UNUSED(opline->result);
        opline->extended_value = ZEND_FETCH_LOCAL | ZEND_QUICK_SET;
        return;
    }
    // Relies on the final fetch being the newest op, so nothing may be emitted after the variable
    // parse is closed.
    zend_op *last_op = &op_array->opcodes[op_array->last - 1];
    switch (last_op->opcode) {
        case ZEND_FETCH_UNSET:
            last_op->opcode = ZEND_UNSET_VAR;
            SET_UNUSED(last_op->result);
            break;
        case ZEND_FETCH_DIM_UNSET:
            last_op->opcode = ZEND_UNSET_DIM;
            SET_UNUSED(last_op->result);
            break;
    }
}

/* const NAME = value at the top of a script. */
static void zend_compile_const_decl(ast *node, void ***tsrm_ls)
{
    znode name, value;

    name.op_type = IS_CONST;
    zend_string_constant(&name.u.constant, &ast_as_leaf(node->child[0])->u.str);
    value.op_type = IS_CONST;
    zend_compile_static_scalar(&value.u.constant, node->child[1], tsrm_ls);
    if (Z_TYPE(value.u.constant) == IS_CONSTANT_ARRAY) {
        zend_error(E_COMPILE_ERROR, "Arrays are not allowed as constants");
    }
    if (zend_is_ct_constant_name(&name.u.constant, tsrm_ls)) {
        zend_error(E_COMPILE_ERROR, "Cannot redeclare constant '%s'", Z_STRVAL(name.u.constant));
    }
    // The constant is defined when this op runs, not during compilation.
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
    opline->opcode = ZEND_DECLARE_CONST;
    SET_UNUSED(opline->result);
    SET_NODE(opline->op1, &name);
    SET_NODE(opline->op2, &value);
}

/* declare(ticks=N) holds for its block, or for the rest of the file when
** written without one. */
static void zend_compile_declare(ast *node, void ***tsrm_ls)
{
    ast_list *directives = ast_as_list(node->child[0]);
    long saved_ticks = CG_STATE()->ticks;
    // Lets the end of the function tell from the number of emitted ops whether the directive had a
    // block.
    int start = get_next_op_number(CG(active_op_array));

    for (uint32_t i = 0; i < directives->count; i++) {
        ast *directive = directives->child[i];
        const compile_str *name = &ast_as_leaf(directive->child[0])->u.str;
        zval value;

        zend_compile_static_scalar(&value, directive->child[1], tsrm_ls);
        if (!zend_binary_strcasecmp(name->val, name->len, "ticks", sizeof("ticks") - 1)) {
            // The conversion releases a string value itself, so this branch needs no zval_dtor.
            convert_to_long(&value);
            CG_STATE()->ticks = Z_LVAL(value);
        } else if (!zend_binary_strcasecmp(name->val, name->len, "encoding",
                                           sizeof("encoding") - 1)) {
            if ((Z_TYPE(value) & IS_CONSTANT_TYPE_MASK) == IS_CONSTANT) {
                zend_error(E_COMPILE_ERROR, "Cannot use constants as encoding");
            }
            zend_error(E_COMPILE_WARNING, "declare(encoding=...) ignored because Zend multibyte "
                                          "feature is turned off by settings");
            zval_dtor(&value);
        } else {
            zend_error(E_COMPILE_WARNING, "Unsupported declare '%.*s'", (int) name->len,
                       name->val);
            zval_dtor(&value);
        }
    }
    if (node->child[1]) {
        zend_compile_stmt(node->child[1], tsrm_ls);
    } else {
        zend_do_ticks(tsrm_ls);
    }
    int emitted = get_next_op_number(CG(active_op_array)) - start;
    // Without a block, the only op so far is the tick emitted above: 1 - 1 is 0 and the new count
    // stays in force. With ticks=1 and a block holding one echo, there are three ops, the echo,
    // its tick and the block's tick: 3 - 1 is 2, so the outer count returns. With ticks=0 and no
    // block, 0 - 0 also keeps the new count.
    if (emitted - (CG_STATE()->ticks ? 1 : 0)) {
        CG_STATE()->ticks = saved_ticks;
    }
}

/* __halt_compiler(): the offset of the data behind it, as a constant the
** script's own code can read. */
static void zend_compile_halt_compiler(ast *node, void ***tsrm_ls)
{
    static const char haltoff[] = "__COMPILER_HALT_OFFSET__";
    const char *filename = zend_get_compiled_filename(tsrm_ls);
    int filename_len = (int) strlen(filename);
    // The name is a NUL, the constant's name, a NUL and the file name, which gives each script its
    // own entry. sizeof(haltoff) is 25 with its NUL, so for "a.php" len is 25 + 5 + 1 = 31; the
    // file name starts at byte 26, and the closing NUL at byte 31 is why len + 1 bytes are
    // allocated.
    int len = (int) sizeof(haltoff) + filename_len + 1;
    char *name = (char *) emalloc(len + 1);

    name[0] = '\0';
    memcpy(name + 1, haltoff, sizeof(haltoff));
    memcpy(name + 1 + sizeof(haltoff), filename, filename_len + 1);
    zend_register_long_constant(name, len, ast_as_leaf(node)->u.lval, CONST_CS, 0, tsrm_ls);
    efree(name);
}

static void zend_compile_expr_stmt(ast *node, void ***tsrm_ls)
{
    znode result;

    zend_compile_expr(&result, node, tsrm_ls);
    zend_do_free(&result, tsrm_ls);
}

// Dispatches on the node kind; a kind without a case of its own is compiled as an expression. The
// line is set first, so that the ops emitted below carry the statement's own line.
void zend_compile_stmt(ast *node, void ***tsrm_ls)
{
    zend_set_lineno(node, tsrm_ls);
    switch (node->kind) {
        case AST_STMT_LIST:
            zend_compile_statements(node, tsrm_ls);
            break;
        case AST_LABEL:
            zend_compile_label(node, tsrm_ls);
            // Returns instead of breaking, so a label gets no tick op.
            return;
        case AST_FUNC_DECL:
            zend_compile_func_decl(ast_as_decl(node), tsrm_ls);
            break;
        case AST_CLASS:
            // There is no break here, so this depends on zend_unsupported not returning; otherwise
            // control would run on into the try case.
            zend_unsupported("Classes", tsrm_ls);
        case AST_TRY:
            zend_compile_try(node, tsrm_ls);
            break;
        case AST_THROW:
            zend_compile_throw(node, tsrm_ls);
            break;
        case AST_IF:
            zend_compile_if(node, tsrm_ls);
            break;
        case AST_WHILE:
            zend_compile_while(node, tsrm_ls);
            break;
        case AST_DO_WHILE:
            zend_compile_do_while(node, tsrm_ls);
            break;
        case AST_FOR:
            zend_compile_for(node, tsrm_ls);
            break;
        case AST_FOREACH:
            zend_compile_foreach(node, tsrm_ls);
            break;
        case AST_SWITCH:
            zend_compile_switch(node, tsrm_ls);
            break;
        case AST_BREAK:
        case AST_CONTINUE:
            zend_compile_break_continue(node, tsrm_ls);
            break;
        case AST_GOTO:
            zend_compile_goto(node, tsrm_ls);
            break;
        case AST_RETURN:
            zend_compile_return(node, tsrm_ls);
            break;
        case AST_ECHO:
            zend_compile_echo(node, tsrm_ls);
            break;
        case AST_GLOBAL:
            zend_compile_global(node, tsrm_ls);
            break;
        case AST_STATIC_VAR:
            zend_compile_static_var(node, tsrm_ls);
            break;
        case AST_UNSET:
            zend_compile_unset(node, tsrm_ls);
            break;
        case AST_CONST_ELEM:
            zend_compile_const_decl(node, tsrm_ls);
            break;
        case AST_DECLARE:
            zend_compile_declare(node, tsrm_ls);
            break;
        default:
            zend_compile_expr_stmt(node, tsrm_ls);
            break;
    }
    // A nested list ticks once for each inner statement and once more for itself: a block of two
    // echo statements gives three tick ops.
    zend_do_ticks(tsrm_ls);
}

// Calls zend_compile_stmt for each entry, which comes back here for nested blocks. An empty list
// emits nothing.
void zend_compile_statements(ast *list, void ***tsrm_ls)
{
    ast_list *statements = ast_as_list(list);

    for (uint32_t i = 0; i < statements->count; i++) {
        zend_do_extended_info(tsrm_ls);
        zend_compile_stmt(statements->child[i], tsrm_ls);
    }
}

/* The statements of a script: functions declared here are bound as soon
** as they are compiled, and __halt_compiler() ends the script. */
void zend_compile_top_statements(ast *list, void ***tsrm_ls)
{
    ast_list *statements = ast_as_list(list);

    for (uint32_t i = 0; i < statements->count; i++) {
        ast *statement = statements->child[i];

        zend_do_extended_info(tsrm_ls);
        // Takes the same steps as zend_compile_stmt, written out so that binding can follow the
        // tick op while the declaration is still the newest statement. A function declared inside
        // a block goes through zend_compile_stmt and is not bound here.
        if (statement->kind == AST_FUNC_DECL) {
            zend_set_lineno(statement, tsrm_ls);
            zend_compile_func_decl(ast_as_decl(statement), tsrm_ls);
            zend_do_ticks(tsrm_ls);
            zend_do_early_binding(tsrm_ls);
        } else if (statement->kind == AST_HALT_COMPILER) {
            zend_compile_halt_compiler(statement, tsrm_ls);
            // Statements behind __halt_compiler() are not compiled, even if the list holds more.
            return;
        } else {
            zend_compile_stmt(statement, tsrm_ls);
        }
    }
}
