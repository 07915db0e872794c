/*
** codegen_loop.cpp: loops and switch, and break and continue out of them.
**
** Each loop and switch has an entry in the op array's brk_cont_array:
** `start` the first op of the body (-1 when the loop holds no value that
** an exception would have to free), `cont` where continue goes, `brk`
** where break goes, `parent` the enclosing entry. ZEND_BRK and ZEND_CONT
** name the innermost entry (op1.opline_num) and the number of levels
** (a CONST op2); the executor walks up through the parents.
**
** Layouts, as the engine lays them out:
**   while:    cond; JMPZ end; body; JMP cond
**   do-while: body; cond; JMPNZ body
**   for:      init; cond; JMPZNZ cond, body, end; step; JMP cond;
**             body; JMP step
**   foreach:  FE_RESET end; FE_FETCH end; OP_DATA; assignments; body;
**             JMP FE_FETCH; the array freed (SWITCH_FREE)
**   switch:   per case CASE ~c, JMPZ ~c next test; the case's statements;
**             JMP into the next case's statements; at the end a jump to
**             the default case, then the operand freed
*/
#include "codegen.h"

// Emits loops and switches in one pass over the tree: a jump forward is written without a target,
// its op number is kept, and the target is filled in once the code it skips has been emitted.
// do_begin_loop and the matching end step bracket each body and move the context's
// current_brk_cont down to the new entry and back to its parent, so they must nest strictly.
// Foreach and switch also keep their operand on a context stack from start to end, where the op
// that frees it is emitted. Entries and patched ops are found again by index, because the brk_cont
// array is reallocated as it grows.
static zend_brk_cont_element *get_next_brk_cont_element(zend_op_array *op_array)
{
    op_array->last_brk_cont++;
    op_array->brk_cont_array = (zend_brk_cont_element *) erealloc(
        op_array->brk_cont_array, sizeof(zend_brk_cont_element) * op_array->last_brk_cont);
    zend_brk_cont_element *element = &op_array->brk_cont_array[op_array->last_brk_cont - 1];
    memset(element, 0, sizeof(*element));
    return element;
}

// Opens an entry and makes it current. Call it just before the body is compiled, since the next op
// number becomes the entry's start, and pair it with do_end_loop or zend_do_switch_end, which
// restore the parent.
static void do_begin_loop(void ***tsrm_ls)
{
    cg_context *context = CG_STATE()->context;
    int parent = context->current_brk_cont;

    // The index is read before the array grows: with two entries present, the new one is number 2
    // and last_brk_cont becomes 3.
    context->current_brk_cont = CG(active_op_array)->last_brk_cont;
    zend_brk_cont_element *element = get_next_brk_cont_element(CG(active_op_array));
    element->start = get_next_op_number(CG(active_op_array));
    element->parent = parent;
}

// Must run after the loop's closing jump is emitted, because break goes to whatever op comes next.
// The entry is looked up afresh, since loops nested in the body may have moved the array.
static void do_end_loop(int cont_addr, int has_loop_var, void ***tsrm_ls)
{
    cg_context *context = CG_STATE()->context;
    zend_brk_cont_element *element =
        &CG(active_op_array)->brk_cont_array[context->current_brk_cont];

    // Only foreach passes has_loop_var here; a switch closes its entry itself and so keeps its
    // start as well.
    if (!has_loop_var) {
        element->start = -1;
    }
    element->cont = cont_addr;
    element->brk = get_next_op_number(CG(active_op_array));
    context->current_brk_cont = element->parent;
}

// The target is left for the caller, which either writes it through the returned pointer at once
// or remembers the op number and patches it later. Adding further ops may move the op array, so
// the pointer must not be kept.
static zend_op *zend_emit_jump(zend_uchar opcode, void ***tsrm_ls)
{
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    opline->opcode = opcode;
    SET_UNUSED(opline->op1);
    SET_UNUSED(opline->op2);
    return opline;
}

// Tests cond and leaves the target in op2 open; for ZEND_JMPZNZ the second target, in
// extended_value, is open too.
static zend_op *zend_emit_cond_jump(zend_uchar opcode, const znode *cond, void ***tsrm_ls)
{
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    opline->opcode = opcode;
    SET_NODE(opline->op1, cond);
    SET_UNUSED(opline->op2);
    return opline;
}

// Example: with a one-op condition at 10, JMPZ is 11, a three-op body is 12 to 14 and the JMP back
// to 10 is 15. JMPZ and break then both go to 16, and continue goes to 10.
void zend_compile_while(ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    int while_start = get_next_op_number(op_array);
    znode cond;

    zend_compile_expr(&cond, node->child[0], tsrm_ls);
    int jmpz = get_next_op_number(op_array);
    zend_emit_cond_jump(ZEND_JMPZ, &cond, tsrm_ls);
    // Opened only after the condition, so that the entry's start is the first op of the body.
    do_begin_loop(tsrm_ls);

    zend_compile_stmt(node->child[1], tsrm_ls);

    zend_emit_jump(ZEND_JMP, tsrm_ls)->op1.opline_num = while_start;
    // Patched after the closing JMP is emitted; any earlier and a false condition would land on
    // that JMP and loop again.
    op_array->opcodes[jmpz].op2.opline_num = get_next_op_number(op_array);
    do_end_loop(while_start, 0, tsrm_ls);
}

void zend_compile_do_while(ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    int do_start = get_next_op_number(op_array);
    znode cond;

    do_begin_loop(tsrm_ls);
    zend_compile_stmt(node->child[0], tsrm_ls);

    // Continue must still test the condition, so its target is the first op of the condition and
    // not do_start.
    int cond_start = get_next_op_number(op_array);
    zend_compile_expr(&cond, node->child[1], tsrm_ls);
    zend_emit_cond_jump(ZEND_JMPNZ, &cond, tsrm_ls)->op2.opline_num = do_start;
    do_end_loop(cond_start, 0, tsrm_ls);
}

/* One part of for (...): its expressions, each dropped but the last,
** which is the result (true when the part is empty). */
static void zend_compile_for_expr(znode *result, ast *list, void ***tsrm_ls)
{
    // A missing condition thus becomes a constant true, and for (;;) needs no special case: its
    // JMPZNZ simply takes the body branch each time.
    if (!list) {
        znode_const_bool(result, 1);
        return;
    }
    ast_list *exprs = ast_as_list(list);
    for (uint32_t i = 0; i < exprs->count; i++) {
        if (i > 0) {
            // In "i = 0, j = 1" the first result is freed before the second expression overwrites
            // the node; the last result stays with the caller to free or test.
            zend_do_free(result, tsrm_ls);
        }
        zend_compile_expr(result, exprs->child[i], tsrm_ls);
    }
}

// Example with one op for each part: init and its free aside, cond 1, JMPZNZ 2, step 3, JMP 4 back
// to 1, body 5, JMP 6 to 3, end 7. JMPZNZ gets 5 for true and 7 for false. If the step's result
// needs a free op, the later numbers shift.
void zend_compile_for(ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode init, cond, step;

    zend_compile_for_expr(&init, node->child[0], tsrm_ls);
    zend_do_free(&init, tsrm_ls);

    int cond_start = get_next_op_number(op_array);
    zend_compile_for_expr(&cond, node->child[1], tsrm_ls);
    zend_do_extended_info(tsrm_ls);
    // Read after zend_do_extended_info, which may emit an op of its own; jmpznz + 1 has to be the
    // first op of the step.
    int jmpznz = get_next_op_number(op_array);
    zend_emit_cond_jump(ZEND_JMPZNZ, &cond, tsrm_ls);

    zend_compile_for_expr(&step, node->child[2], tsrm_ls);
    zend_do_free(&step, tsrm_ls);
    zend_emit_jump(ZEND_JMP, tsrm_ls)->op1.opline_num = cond_start;
    // The true branch jumps over the step, which is emitted before the body but runs after it.
    op_array->opcodes[jmpznz].extended_value = get_next_op_number(op_array);
    do_begin_loop(tsrm_ls);

    zend_compile_stmt(node->child[3], tsrm_ls);

    zend_emit_jump(ZEND_JMP, tsrm_ls)->op1.opline_num = jmpznz + 1;
    op_array->opcodes[jmpznz].op2.opline_num = get_next_op_number(op_array);
    // Continue goes to the step and through it to the condition, so the counter still advances.
    do_end_loop(jmpznz + 1, 0, tsrm_ls);
}

// Op numbers noted by zend_do_foreach_begin, for the two later steps to patch ops whose flags and
// targets are not known yet.
struct cg_foreach {
    int open_brackets;   /* the first fetch of the array operand */
    // Its extended_value is settled once the value is known to be by reference or not; its op2,
    // the exit for an array with nothing to walk, at the end of the loop.
    int fe_reset;
    // Target of continue and of the closing jump. The op right after it is the ZEND_OP_DATA that
    // carries the key.
    int fe_fetch;
};

static void zend_do_foreach_begin(cg_foreach *loop, znode *array, zend_bool variable,
                                  void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    // A call is a variable to the grammar, but its result cannot be walked by reference, so it
    // gets no ZEND_FE_RESET_VARIABLE flag.
    zend_bool is_variable = variable && !zend_is_function_or_method_call(array);
    znode copy;

    loop->open_brackets = get_next_op_number(op_array);
    if (variable) {
        // Whether the value is taken by reference is not known yet, so the array is fetched for
        // writing; zend_do_foreach_cont turns the fetches into reads if it is not.
        zend_do_end_variable_parse(array, BP_VAR_W, 0, tsrm_ls);
    }

    // Taken after the fetches are emitted, so open_brackets up to fe_reset - 1 is exactly their
    // range; it is empty when the operand is not a variable.
    loop->fe_reset = get_next_op_number(op_array);
    zend_op *opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_FE_RESET;
    opline->result_type = IS_VAR;
    opline->result.var = get_temporary_variable(op_array);
    SET_NODE(opline->op1, array);
    SET_UNUSED(opline->op2);
    opline->extended_value = is_variable ? ZEND_FE_RESET_VARIABLE : 0;

    GET_NODE(&copy, opline->result);
    // The node for the iterated copy stays on the stack throughout the body; zend_do_foreach_end
    // pops it and has it freed.
    cg_stack_push(&CG_STATE()->context->foreach_stack, &copy);

    loop->fe_fetch = get_next_op_number(op_array);
    opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_FE_FETCH;
    opline->result_type = IS_VAR;
    opline->result.var = get_temporary_variable(op_array);
    SET_NODE(opline->op1, &copy);
    opline->extended_value = 0;
    SET_UNUSED(opline->op2);

    // Emitted with or without a key, so that fe_fetch + 1 is this op in both cases; its result
    // stays unused unless there is a key.
    opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_OP_DATA;
    SET_UNUSED(opline->op1);
    SET_UNUSED(opline->op2);
    SET_UNUSED(opline->result);
}

// Serves key and value alike. The reference mark goes on the node, and zend_do_foreach_cont
// decides what it means: an assignment by reference for the value, an error for the key.
static void zend_compile_foreach_variable(znode *result, ast *node, void ***tsrm_ls)
{
    zend_bool by_ref = node->kind == AST_REF;

    zend_compile_variable(result, by_ref ? node->child[0] : node, tsrm_ls);
    zend_check_writable_variable(result, tsrm_ls);
    if (by_ref) {
        result->EA |= ZEND_PARSED_REFERENCE_VARIABLE;
    }
}

// Completes the reset and fetch ops now that key and value are known, then emits the assignments
// that run at the head of each pass. The loop entry opens last, so its start lies behind them.
static void zend_do_foreach_cont(const cg_foreach *loop, znode *value, znode *key,
                                 void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode dummy, value_node;

    if (key) {
        op_array->opcodes[loop->fe_fetch].extended_value |= ZEND_FE_FETCH_WITH_KEY;
        if (key->EA & ZEND_PARSED_REFERENCE_VARIABLE) {
            zend_error(E_COMPILE_ERROR, "Key element cannot be a reference");
        }
    }
    zend_bool assign_by_ref = (value->EA & ZEND_PARSED_REFERENCE_VARIABLE) != 0;
    if (assign_by_ref) {
        // zend_do_foreach_begin left 0 here for a call result or a plain expression; neither has
        // elements that a reference could be bound to.
        if (!op_array->opcodes[loop->fe_reset].extended_value) {
            zend_error(E_COMPILE_ERROR,
                       "Cannot create references to elements of a temporary array expression");
        }
        op_array->opcodes[loop->fe_fetch].extended_value |= ZEND_FE_FETCH_BYREF;
        op_array->opcodes[loop->fe_reset].extended_value |= ZEND_FE_RESET_REFERENCE;
    } else {
        /* the array is only read: its fetches become reads */
        op_array->opcodes[loop->fe_reset].extended_value = 0;
        // Walks back over the write fetches of the operand. For $a['x'] that is the fetch of
        // element 'x', plus a fetch of $a if it has an op of its own.
        for (int i = loop->fe_reset - 1; i >= loop->open_brackets; i--) {
            zend_op *fetch = &op_array->opcodes[i];

            // "$a[]" has a meaning only when written to, so it must be caught while the opcode
            // still says write.
            if (fetch->opcode == ZEND_FETCH_DIM_W && fetch->op2_type == IS_UNUSED) {
                zend_error(E_COMPILE_ERROR, "Cannot use [] for reading");
            }
            // The read fetches stand three places before the matching write fetches in the
            // engine's opcode numbering, so ZEND_FETCH_DIM_W becomes ZEND_FETCH_DIM_R. This relies
            // on the range holding write fetches alone.
            fetch->opcode -= 3;
        }
    }

    GET_NODE(&value_node, op_array->opcodes[loop->fe_fetch].result);
    if (assign_by_ref) {
        zend_do_end_variable_parse(value, BP_VAR_W, 0, tsrm_ls);
        zend_do_assign_ref(NULL, value, &value_node, tsrm_ls);
    } else {
        zend_do_assign(&dummy, value, &value_node, tsrm_ls);
        // An assignment is an expression with a result; nothing uses it here, so it is dropped.
        zend_do_free(&dummy, tsrm_ls);
    }
    if (key) {
        znode key_node;
        zend_op *opline = &op_array->opcodes[loop->fe_fetch + 1];

        // The key arrives as the result of the ZEND_OP_DATA behind the fetch, in a temporary
        // reserved only when a key is wanted. It is assigned after the value.
        opline->result_type = IS_TMP_VAR;
        opline->result.opline_num = get_temporary_variable(op_array);
        GET_NODE(&key_node, opline->result);
        zend_do_assign(&dummy, key, &key_node, tsrm_ls);
        zend_do_free(&dummy, tsrm_ls);
    }
    do_begin_loop(tsrm_ls);
}

// Example: FE_FETCH at 4 and the closing JMP at 8. FE_RESET, FE_FETCH and break all exit to 9,
// where the array copy is then freed, so each of these ways out passes the free.
static void zend_do_foreach_end(const cg_foreach *loop, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    cg_stack *foreach_stack = &CG_STATE()->context->foreach_stack;

    zend_emit_jump(ZEND_JMP, tsrm_ls)->op1.opline_num = loop->fe_fetch;
    op_array->opcodes[loop->fe_reset].op2.opline_num = get_next_op_number(op_array);
    op_array->opcodes[loop->fe_fetch].op2.opline_num = get_next_op_number(op_array);
    // Has to come before the free is emitted, or break would skip it and the copy would leak.
    do_end_loop(loop->fe_fetch, 1, tsrm_ls);

    znode copy = *(znode *) cg_stack_top(foreach_stack);
    cg_stack_pop(foreach_stack);
    zend_free_foreach_copy(&copy, tsrm_ls);
}

void zend_compile_foreach(ast *node, void ***tsrm_ls)
{
    ast *subject = node->child[0];
    zend_bool variable = zend_is_variable_node(subject);
    cg_foreach loop;
    znode array, key, value;

    if (variable) {
        zend_compile_variable(&array, subject, tsrm_ls);
    } else {
        zend_compile_expr(&array, subject, tsrm_ls);
    }
    zend_do_foreach_begin(&loop, &array, variable, tsrm_ls);
    // Compiled after the fetch, so ops needed for a target such as $b[f()] lie inside the loop and
    // run on each pass.
    if (node->child[1]) {
        zend_compile_foreach_variable(&key, node->child[1], tsrm_ls);
    }
    zend_compile_foreach_variable(&value, node->child[2], tsrm_ls);
    zend_do_foreach_cont(&loop, &value, node->child[1] ? &key : NULL, tsrm_ls);

    zend_compile_stmt(node->child[3], tsrm_ls);

    zend_do_foreach_end(&loop, tsrm_ls);
}

// The innermost open switch. Callers change the entry in place, which is how default_case and
// control_var reach the later cases and the end.
static cg_switch_entry *zend_current_switch(void ***tsrm_ls)
{
    return (cg_switch_entry *) cg_stack_top(&CG_STATE()->context->switch_stack);
}

/* Returns the op of the case's test jump. */
static int zend_do_case_before_statement(int case_list, znode *case_expr, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    cg_switch_entry *entry = zend_current_switch(tsrm_ls);
    znode result;

    // One temporary serves every case of the switch: each ZEND_CASE result is used up by the JMPZ
    // right behind it.
    if (entry->control_var == -1) {
        entry->control_var = get_temporary_variable(op_array);
    }
    zend_op *opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_CASE;
    opline->result.var = entry->control_var;
    opline->result_type = IS_TMP_VAR;
    SET_NODE(opline->op1, &entry->cond);
    SET_NODE(opline->op2, case_expr);
    if (opline->op1_type == IS_CONST) {
        // Each case puts the constant operand into a literal of its own; the copy keeps a string
        // from being shared between those literals and the entry, which zend_do_switch_end
        // destroys.
        zval_copy_ctor(&CONSTANT(opline->op1.constant));
    }
    GET_NODE(&result, opline->result);

    int case_token = get_next_op_number(op_array);
    zend_emit_cond_jump(ZEND_JMPZ, &result, tsrm_ls);
    // The previous case's end jump lands behind this test, so falling through enters the
    // statements without comparing again.
    if (case_list != -1) {
        op_array->opcodes[case_list].op1.opline_num = get_next_op_number(op_array);
    }
    return case_token;
}

// The default may stand before other cases, so a jump is put in front of its statements: failed
// tests pass over it to the next case, and come back through default_case only when no test has
// matched.
static int zend_do_default_before_statement(int case_list, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    int default_token = get_next_op_number(op_array);

    zend_emit_jump(ZEND_JMP, tsrm_ls);
    zend_current_switch(tsrm_ls)->default_case = get_next_op_number(op_array);
    if (case_list != -1) {
        op_array->opcodes[case_list].op1.opline_num = get_next_op_number(op_array);
    }
    return default_token;
}

/* Returns the jump at the end of the case's statements. */
static int zend_do_case_after_statement(int case_token, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    int next_op_number = get_next_op_number(op_array);

    zend_emit_jump(ZEND_JMP, tsrm_ls);
    zend_op *test = &op_array->opcodes[case_token];
    // The default's skip is a ZEND_JMP with its target in op1, while a case's JMPZ has it in op2.
    // Both go to the op after the end jump, where the next test or the switch's end begins.
    if (test->opcode == ZEND_JMP) {
        test->op1.opline_num = get_next_op_number(op_array);
    } else {
        test->op2.opline_num = get_next_op_number(op_array);
    }
    return next_op_number;
}

static void zend_do_switch_end(int case_list, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    cg_context *context = CG_STATE()->context;
    cg_switch_entry *entry = zend_current_switch(tsrm_ls);

    // Reached when the last test fails. It is emitted before the last end jump is patched, so that
    // jump passes over it; otherwise finishing the last case would run the default.
    if (entry->default_case != -1) {
        zend_emit_jump(ZEND_JMP, tsrm_ls)->op1.opline_num = entry->default_case;
    }
    if (case_list != -1) {
        op_array->opcodes[case_list].op1.opline_num = get_next_op_number(op_array);
    }
    zend_brk_cont_element *element = &op_array->brk_cont_array[context->current_brk_cont];
    // Continue and break share a target: inside a switch, continue acts like break. Both land on
    // the op that frees the operand, if there is one.
    element->cont = element->brk = get_next_op_number(op_array);
    context->current_brk_cont = element->parent;

    if (entry->cond.op_type == IS_VAR || entry->cond.op_type == IS_TMP_VAR) {
        zend_op *opline = get_next_op(op_array, tsrm_ls);
        opline->opcode = entry->cond.op_type == IS_TMP_VAR ? ZEND_FREE : ZEND_SWITCH_FREE;
        SET_NODE(opline->op1, &entry->cond);
        SET_UNUSED(opline->op2);
    } else if (entry->cond.op_type == IS_CONST) {
        zval_dtor(&entry->cond.u.constant);
    }
    cg_stack_pop(&context->switch_stack);
}

// Example with one-op cases: CASE 2, JMPZ 3, body 4, JMP 5, CASE 6, JMPZ 7, body 8, JMP 9. JMPZ 3
// goes to 6 and JMP 5 to 8; without a default, JMPZ 7 and JMP 9 go to 10. A case_list of -1 means
// there is no earlier case to link.
void zend_compile_switch(ast *node, void ***tsrm_ls)
{
    ast_list *cases = ast_as_list(node->child[1]);
    cg_switch_entry entry;
    int case_list = -1;

    zend_compile_expr(&entry.cond, node->child[0], tsrm_ls);
    entry.default_case = -1;
    entry.control_var = -1;
    cg_stack_push(&CG_STATE()->context->switch_stack, &entry);
    do_begin_loop(tsrm_ls);

    for (uint32_t i = 0; i < cases->count; i++) {
        ast *switch_case = cases->child[i];
        int case_token;

        zend_set_lineno(switch_case, tsrm_ls);
        if (switch_case->child[0]) {
            znode case_expr;

            zend_compile_expr(&case_expr, switch_case->child[0], tsrm_ls);
            zend_do_extended_info(tsrm_ls);
            case_token = zend_do_case_before_statement(case_list, &case_expr, tsrm_ls);
        } else {
            zend_do_extended_info(tsrm_ls);
            case_token = zend_do_default_before_statement(case_list, tsrm_ls);
        }
        zend_compile_statements(switch_case->child[1], tsrm_ls);
        case_list = zend_do_case_after_statement(case_token, tsrm_ls);
    }
    zend_do_switch_end(case_list, tsrm_ls);
}

// The level count must be known at compile time and be an integer of at least 1; without an
// operand it is 1.
void zend_compile_break_continue(ast *node, void ***tsrm_ls)
{
    zend_uchar op = node->kind == AST_BREAK ? ZEND_BRK : ZEND_CONT;
    const char *name = op == ZEND_BRK ? "break" : "continue";
    znode levels;

    if (node->child[0]) {
        zend_compile_expr(&levels, node->child[0], tsrm_ls);
        if (levels.op_type != IS_CONST) {
            zend_error(E_COMPILE_ERROR,
                       "'%s' operator with non-constant operand is no longer supported", name);
        } else if (Z_TYPE(levels.u.constant) != IS_LONG || Z_LVAL(levels.u.constant) < 1) {
            zend_error(E_COMPILE_ERROR, "'%s' operator accepts only positive numbers", name);
        }
    } else {
        znode_const_long(&levels, 1);
    }
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
    opline->opcode = op;
    // The number is stored although op1 is then marked unused; that mark concerns only the
    // operand's type, and the entry index stays readable.
    opline->op1.opline_num = CG_STATE()->context->current_brk_cont;
    SET_UNUSED(opline->op1);
    SET_NODE(opline->op2, &levels);
}
