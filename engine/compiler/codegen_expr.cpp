/*
** codegen_expr.cpp: expressions.
**
** Operators compute into a new temporary (IS_TMP_VAR); assignments and
** increments of a variable leave an IS_VAR result. Nothing is folded
** except a sign in front of a constant. The short-circuit operators keep
** their left operand's temporary when it has one: && and || test it with
** JMPZ_EX/JMPNZ_EX into that temporary and end in a BOOL of the right
** operand there; the conditional operator assigns both branches to one
** result with QM_ASSIGN (QM_ASSIGN_VAR when a branch is a variable
** result, so that a reference to it survives).
*/
#include "codegen.h"

// Turns expression nodes of the syntax tree into ops of the active op array. zend_compile_expr
// chooses a compile function by node kind; that function compiles the operands, recursing as
// needed, and appends its own ops through the small emit helpers. Results travel back through a
// caller's znode, which names a constant, a temporary or a variable, so a parent can use a child's
// value without knowing which ops made it. The shared state is CG(active_op_array): several steps
// patch an op emitted earlier, some by taking the last one, so the order of emission matters. Ops
// are remembered by number because appending can move the opcodes array.
static void zend_do_binary_op(zend_uchar op, znode *result, const znode *op1, const znode *op2,
                              void ***tsrm_ls)
{
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    opline->opcode = op;
    opline->result_type = IS_TMP_VAR;
    opline->result.var = get_temporary_variable(CG(active_op_array));
    SET_NODE(opline->op1, op1);
    SET_NODE(opline->op2, op2);
    GET_NODE(result, opline->result);
}

// Appends a single one-operand op and hands back its result slot. zend_compile_include_or_eval and
// the AST_CAST case fill in extended_value afterwards by taking the last op of the array, so
// nothing may be emitted after this op in here.
static void zend_do_result_op(zend_uchar opcode, zend_uchar result_type, znode *result,
                              const znode *op1, void ***tsrm_ls)
{
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    opline->opcode = opcode;
    opline->result_type = result_type;
    opline->result.var = get_temporary_variable(CG(active_op_array));
    SET_NODE(opline->op1, op1);
    SET_UNUSED(opline->op2);
    GET_NODE(result, opline->result);
}

// Unary operators yield a fresh value, not a variable, hence the fixed IS_TMP_VAR.
static void zend_do_unary_op(zend_uchar op, znode *result, const znode *op1, void ***tsrm_ls)
{
    zend_do_result_op(op, IS_TMP_VAR, result, op1, tsrm_ls);
}

/* $a[...] op= value becomes the compound op on the element: it takes over
** the FETCH_DIM_RW that the target ended in, the value follows. */
static void zend_do_binary_assign_op(zend_uchar op, znode *result, const znode *op1,
                                     const znode *op2, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    zend_op *opline;

    // The test of last keeps the index from becoming -1 when a plain variable target is the first
    // thing in an op array.
    if (op_array->last > 0 && op_array->opcodes[op_array->last - 1].opcode == ZEND_FETCH_DIM_RW) {
        zend_op *last_op = &op_array->opcodes[op_array->last - 1];
        int last_op_number = (int) op_array->last - 1;

        last_op->opcode = op;
        // Marks the compound op as the element form, so that its value is looked for in the
        // following ZEND_OP_DATA and not in op2, which still holds the index.
        last_op->extended_value = ZEND_ASSIGN_DIM;
        opline = get_next_op(op_array, tsrm_ls);
        // get_next_op may have reallocated the opcodes, which leaves the earlier pointer stale; it
        // is taken again from the saved number.
        last_op = &op_array->opcodes[last_op_number];
        opline->opcode = ZEND_OP_DATA;
        SET_NODE(opline->op1, op2);
        SET_UNUSED(opline->op2);
        // ZEND_OP_DATA has no result of its own; this slot is working space for the element while
        // the compound op runs.
        opline->op2.var = get_temporary_variable(op_array);
        opline->op2_type = IS_VAR;
        SET_UNUSED(opline->result);
        // The value of the expression is the result of the rewritten fetch, whose slot and type
        // were set when the fetch was emitted.
        GET_NODE(result, last_op->result);
        return;
    }
    opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = op;
    SET_NODE(opline->op1, op1);
    SET_NODE(opline->op2, op2);
    opline->result_type = IS_VAR;
    opline->result.var = get_temporary_variable(op_array);
    GET_NODE(result, opline->result);
}

// The caller picks result_type: IS_VAR for the prefix forms, whose value is the variable after the
// change, and IS_TMP_VAR for the postfix forms, whose value is a copy of the old one.
static void zend_do_incdec(znode *result, const znode *op1, zend_uchar op, zend_uchar result_type,
                           void ***tsrm_ls)
{
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    opline->opcode = op;
    SET_NODE(opline->op1, op1);
    SET_UNUSED(opline->op2);
    opline->result_type = result_type;
    opline->result.var = get_temporary_variable(CG(active_op_array));
    GET_NODE(result, opline->result);
}

// Emits the conditional jump between the two operands and leaves its target open. On return expr1
// no longer names the left operand but the temporary holding its truth value, and op_token holds
// the number of the jump; zend_do_boolean_end needs both.
static void zend_do_boolean_begin(zend_uchar opcode, znode *expr1, znode *op_token,
                                  void ***tsrm_ls)
{
    int next_op_number = get_next_op_number(CG(active_op_array));
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    opline->opcode = opcode;
    // A temporary is consumed by this op, so its slot can take the boolean as well. A constant or
    // a variable has no slot to reuse and gets a new one.
    if (expr1->op_type == IS_TMP_VAR) {
        SET_NODE(opline->result, expr1);
    } else {
        opline->result.var = get_temporary_variable(CG(active_op_array));
        opline->result_type = IS_TMP_VAR;
    }
    SET_NODE(opline->op1, expr1);
    SET_UNUSED(opline->op2);
    op_token->u.op.opline_num = next_op_number;
    GET_NODE(expr1, opline->result);
}

// Writes the right operand's truth value into the temporary that the jump already filled, so both
// paths leave the result in one place. The jump target is set after the ZEND_BOOL is appended and
// so lies just behind it. For $a && $b starting at op 0: op 0 is ZEND_JMPZ_EX on $a, op 1 is
// ZEND_BOOL on $b, and the jump goes to 2.
static void zend_do_boolean_end(znode *result, const znode *expr1, const znode *expr2,
                                const znode *op_token, void ***tsrm_ls)
{
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);

    *result = *expr1;
    opline->opcode = ZEND_BOOL;
    SET_NODE(opline->result, result);
    SET_NODE(opline->op1, expr2);
    SET_UNUSED(opline->op2);
    CG(active_op_array)->opcodes[op_token->u.op.opline_num].op2.opline_num =
        get_next_op_number(CG(active_op_array));
}

// The right operand must be compiled between the begin and end helpers: its ops then lie inside
// the range that the jump skips, which is what keeps it from being evaluated when the left side
// decides.
static void zend_compile_short_circuit(znode *result, ast *node, void ***tsrm_ls)
{
    znode left, right, op_token;

    zend_compile_expr(&left, node->child[0], tsrm_ls);
    // && is settled by a false left side and so jumps on zero; || is settled by a true one and
    // jumps on non-zero.
    zend_do_boolean_begin(node->kind == AST_AND ? ZEND_JMPZ_EX : ZEND_JMPNZ_EX, &left, &op_token,
                          tsrm_ls);
    zend_compile_expr(&right, node->child[1], tsrm_ls);
    zend_do_boolean_end(result, &left, &right, &op_token, tsrm_ls);
}

/* cond ? a : b */
static void zend_compile_conditional(znode *result, znode *cond, ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode true_value, false_value;

    int jmpz_op_number = get_next_op_number(op_array);
    zend_op *opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_JMPZ;
    SET_NODE(opline->op1, cond);
    SET_UNUSED(opline->op2);

    zend_compile_expr(&true_value, node->child[1], tsrm_ls);
    opline = get_next_op(op_array, tsrm_ls);
    // The assignment has been appended but the ZEND_JMP behind it has not, so the next number is
    // that of the ZEND_JMP and one more is the start of the false branch. Emitting anything else
    // between the two would make this target wrong.
    op_array->opcodes[jmpz_op_number].op2.opline_num = get_next_op_number(op_array) + 1;
    if (true_value.op_type == IS_VAR) {
        opline->opcode = ZEND_QM_ASSIGN_VAR;
        opline->result_type = IS_VAR;
    } else {
        opline->opcode = ZEND_QM_ASSIGN;
        opline->result_type = IS_TMP_VAR;
    }
    opline->result.var = get_temporary_variable(op_array);
    SET_NODE(opline->op1, &true_value);
    SET_UNUSED(opline->op2);
    // Keeps the slot and type of the true branch's result, since opline is reused and the array
    // may move while the false branch is compiled.
    znode qm_result;
    GET_NODE(&qm_result, opline->result);

    int jmp_op_number = get_next_op_number(op_array);
    opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_JMP;
    SET_UNUSED(opline->op1);
    SET_UNUSED(opline->op2);

    zend_compile_expr(&false_value, node->child[2], tsrm_ls);
    opline = get_next_op(op_array, tsrm_ls);
    // Takes over the true branch's slot and type; the type may still be changed below.
    SET_NODE(opline->result, &qm_result);
    // The true branch was emitted as a plain value before the false branch was known. If the false
    // branch turns out to be a variable result, the earlier assignment is changed to match; it
    // sits directly before the ZEND_JMP, hence jmp_op_number - 1.
    if (qm_result.op_type == IS_TMP_VAR) {
        if (false_value.op_type == IS_VAR) {
            /* both branches then leave a variable result */
            zend_op *true_assign = &op_array->opcodes[jmp_op_number - 1];
            true_assign->opcode = ZEND_QM_ASSIGN_VAR;
            true_assign->result_type = IS_VAR;
            opline->opcode = ZEND_QM_ASSIGN_VAR;
            opline->result_type = IS_VAR;
        } else {
            opline->opcode = ZEND_QM_ASSIGN;
        }
    } else {
        opline->opcode = ZEND_QM_ASSIGN_VAR;
    }
    SET_NODE(opline->op1, &false_value);
    SET_UNUSED(opline->op2);
    // The jump at the end of the true branch lands behind the false branch's assignment, where
    // both paths meet.
    op_array->opcodes[jmp_op_number].op1.opline_num = get_next_op_number(op_array);
    GET_NODE(result, opline->result);
}

/* a ?: b, which keeps a when it is true */
static void zend_compile_jmp_set(znode *result, znode *value, ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode colon, false_value;

    int op_number = get_next_op_number(op_array);
    zend_op *opline = get_next_op(op_array, tsrm_ls);
    if (value->op_type == IS_VAR || value->op_type == IS_CV) {
        opline->opcode = ZEND_JMP_SET_VAR;
        opline->result_type = IS_VAR;
    } else {
        opline->opcode = ZEND_JMP_SET;
        opline->result_type = IS_TMP_VAR;
    }
    opline->result.var = get_temporary_variable(op_array);
    SET_NODE(opline->op1, value);
    SET_UNUSED(opline->op2);
    GET_NODE(&colon, opline->result);

    zend_compile_expr(&false_value, node->child[2], tsrm_ls);
    opline = get_next_op(op_array, tsrm_ls);
    SET_NODE(opline->result, &colon);
    // As in zend_compile_conditional, the two writers of the slot must agree on its type. A value
    // on the left with a variable on the right means going back to the first op and changing it to
    // the variable form.
    if (colon.op_type == IS_TMP_VAR) {
        if (false_value.op_type == IS_VAR || false_value.op_type == IS_CV) {
            op_array->opcodes[op_number].opcode = ZEND_JMP_SET_VAR;
            op_array->opcodes[op_number].result_type = IS_VAR;
            opline->opcode = ZEND_QM_ASSIGN_VAR;
            opline->result_type = IS_VAR;
        } else {
            opline->opcode = ZEND_QM_ASSIGN;
        }
    } else {
        opline->opcode = ZEND_QM_ASSIGN_VAR;
    }
    opline->extended_value = 0;
    SET_NODE(opline->op1, &false_value);
    SET_UNUSED(opline->op2);
    GET_NODE(result, opline->result);
    // Set last, so that a true value skips the right operand and its assignment.
    op_array->opcodes[op_number].op2.opline_num = get_next_op_number(op_array);
}

// The middle child is null for the short form a ?: b. The condition is compiled here for both
// forms, before either emits its jump.
static void zend_compile_ternary(znode *result, ast *node, void ***tsrm_ls)
{
    znode cond;

    zend_compile_expr(&cond, node->child[0], tsrm_ls);
    if (node->child[1]) {
        zend_compile_conditional(result, &cond, node, tsrm_ls);
    } else {
        zend_compile_jmp_set(result, &cond, node, tsrm_ls);
    }
}

// The temporary of ZEND_BEGIN_SILENCE carries the previous error reporting level to
// ZEND_END_SILENCE, which restores it. Because each use has a temporary of its own, nested @
// operators unwind correctly. The result is the operand's own; the closing op yields nothing.
static void zend_compile_silence(znode *result, ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    zend_op *opline = get_next_op(op_array, tsrm_ls);
    znode silence;

    opline->opcode = ZEND_BEGIN_SILENCE;
    opline->result_type = IS_TMP_VAR;
    opline->result.var = get_temporary_variable(op_array);
    SET_UNUSED(opline->op1);
    SET_UNUSED(opline->op2);
    GET_NODE(&silence, opline->result);

    zend_compile_expr(result, node->child[0], tsrm_ls);

    opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_END_SILENCE;
    SET_NODE(opline->op1, &silence);
    SET_UNUSED(opline->op2);
}

// Fetches the operand quietly with BP_VAR_IS and then turns the last fetch into the test itself,
// so in $a[1][2] the inner fetch stays a fetch and the outermost one becomes
// ZEND_ISSET_ISEMPTY_DIM_OBJ. type is ZEND_ISSET or ZEND_ISEMPTY and tells the op which question
// to answer.
static void zend_compile_isset_or_isempty(int type, znode *result, ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode variable;
    zend_op *last_op;

    zend_compile_variable(&variable, node->child[0], tsrm_ls);
    zend_do_end_variable_parse(&variable, BP_VAR_IS, 0, tsrm_ls);
    zend_check_writable_variable(&variable, tsrm_ls);

    // A compiled variable is addressed directly and leaves no fetch op to rewrite, so the test has
    // to be appended as a new op.
    if (variable.op_type == IS_CV) {
        last_op = get_next_op(op_array, tsrm_ls);
        last_op->opcode = ZEND_ISSET_ISEMPTY_VAR;
        SET_NODE(last_op->op1, &variable);
        SET_UNUSED(last_op->op2);
        last_op->result.var = get_temporary_variable(op_array);
        last_op->extended_value = ZEND_FETCH_LOCAL | ZEND_QUICK_SET;
    } else {
        last_op = &op_array->opcodes[op_array->last - 1];
        switch (last_op->opcode) {
            case ZEND_FETCH_IS:
                last_op->opcode = ZEND_ISSET_ISEMPTY_VAR;
                break;
            case ZEND_FETCH_DIM_IS:
                last_op->opcode = ZEND_ISSET_ISEMPTY_DIM_OBJ;
                break;
        }
    }
    // The rewritten fetch was to yield a variable; the test yields a boolean value in the same
    // slot.
    last_op->result_type = IS_TMP_VAR;
    // Or-ed in, not assigned, because extended_value already holds flags on where the variable is
    // looked up.
    last_op->extended_value |= type;
    GET_NODE(result, last_op->result);
}

static void zend_compile_exit(znode *result, ast *node, void ***tsrm_ls)
{
    znode status;

    if (node->child[0]) {
        zend_compile_expr(&status, node->child[0], tsrm_ls);
    } else {
        // Without a status, op1 of ZEND_EXIT is marked as unused.
        status.op_type = IS_UNUSED;
    }
    zend_op *opline = get_next_op(CG(active_op_array), tsrm_ls);
    opline->opcode = ZEND_EXIT;
    SET_NODE(opline->op1, &status);
    SET_UNUSED(opline->op2);
    // exit is an expression and needs a value for its parent to compile against, as in $a or exit,
    // where zend_do_boolean_end takes this constant true as the right operand.
    znode_const_bool(result, 1);
}

static void zend_compile_include_or_eval(znode *result, ast *node, void ***tsrm_ls)
{
    znode operand;

    zend_compile_expr(&operand, node->child[0], tsrm_ls);
    zend_do_extended_fcall_begin(tsrm_ls);
    zend_do_result_op(ZEND_INCLUDE_OR_EVAL, IS_VAR, result, &operand, tsrm_ls);
    // node->flags says which kind of include or eval this is. It has to be stored before
    // zend_do_extended_fcall_end, which can append an op and so change which one is last.
    CG(active_op_array)->opcodes[CG(active_op_array)->last - 1].extended_value = node->flags;
    zend_do_extended_fcall_end(tsrm_ls);
}

/* A key that is a numeric string is the number. */
static void zend_array_element_key(zend_op *opline, const znode *offset, void ***tsrm_ls)
{
    if (!offset) {
        SET_UNUSED(opline->op2);
        return;
    }
    SET_NODE(opline->op2, offset);
    if (opline->op2_type == IS_CONST && Z_TYPE(CONSTANT(opline->op2.constant)) == IS_STRING) {
        zval *key = &CONSTANT(opline->op2.constant);
        ulong index;

        // The length passed includes the terminating NUL, which this function expects to be
        // counted.
        if (zend_handle_numeric_str(Z_STRVAL_P(key), Z_STRLEN_P(key) + 1, &index)) {
            // The string is released before the number overwrites it, otherwise its buffer would
            // leak.
            zval_dtor(key);
            ZVAL_LONG(key, (long) index);
        } else {
            // Array lookups use the hash stored with the literal, so it is computed for keys that
            // remain strings.
            CALCULATE_LITERAL_HASH(opline->op2.constant);
        }
    }
}

// The first element creates the array and the others add to it, all through one temporary. For
// array(1, 'x' => 2) that is ZEND_INIT_ARRAY with 1 and then ZEND_ADD_ARRAY_ELEMENT with 2 and the
// key 'x'. An empty array is a ZEND_INIT_ARRAY with both operands unused.
static void zend_compile_array(znode *result, ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    ast_list *elements = ast_as_list(node);
    zend_op *opline;

    if (!elements->count) {
        opline = get_next_op(op_array, tsrm_ls);
        opline->opcode = ZEND_INIT_ARRAY;
        opline->result.var = get_temporary_variable(op_array);
        opline->result_type = IS_TMP_VAR;
        GET_NODE(result, opline->result);
        SET_UNUSED(opline->op1);
        SET_UNUSED(opline->op2);
        return;
    }
    for (uint32_t i = 0; i < elements->count; i++) {
        ast *element = elements->child[i];
        ast *value = element->child[1];
        znode key, expr;
        zend_bool is_ref = value->kind == AST_REF;

        // The key is compiled before the value, so array(f() => g()) calls f first. Without a key
        // the znode stays unset, which is why NULL is passed for it further down.
        if (element->child[0]) {
            zend_compile_expr(&key, element->child[0], tsrm_ls);
        }
        // An element written as &$x is fetched for writing, since a reference needs a real
        // variable to bind to; it also has to pass the check for a writable variable.
        if (is_ref) {
            zend_compile_variable(&expr, value->child[0], tsrm_ls);
            zend_do_end_variable_parse(&expr, BP_VAR_W, 0, tsrm_ls);
            zend_check_writable_variable(&expr, tsrm_ls);
        } else {
            zend_compile_expr(&expr, value, tsrm_ls);
        }
        opline = get_next_op(op_array, tsrm_ls);
        if (i == 0) {
            opline->opcode = ZEND_INIT_ARRAY;
            opline->result.var = get_temporary_variable(op_array);
            opline->result_type = IS_TMP_VAR;
            GET_NODE(result, opline->result);
        } else {
            opline->opcode = ZEND_ADD_ARRAY_ELEMENT;
            // Names the temporary made by the first element, so result must not be changed between
            // iterations.
            SET_NODE(opline->result, result);
        }
        SET_NODE(opline->op1, &expr);
        zend_array_element_key(opline, element->child[0] ? &key : NULL, tsrm_ls);
        opline->extended_value = is_ref;
    }
}

/* `command` is shell_exec("command"). */
static void zend_compile_shell_exec(znode *result, ast *node, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode cmd;
    zval name;

    zend_compile_expr(&cmd, node->child[0], tsrm_ls);
    zend_op *opline = get_next_op(op_array, tsrm_ls);
    // Constants and temporaries are sent by value as they are; a variable or variable result goes
    // through ZEND_SEND_VAR.
    opline->opcode = cmd.op_type == IS_CONST || cmd.op_type == IS_TMP_VAR ? ZEND_SEND_VAL
                                                                           : ZEND_SEND_VAR;
    SET_NODE(opline->op1, &cmd);
    opline->op2.opline_num = 0;
    opline->extended_value = ZEND_DO_FCALL;
    SET_UNUSED(opline->op2);

    opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_DO_FCALL;
    opline->result.var = get_temporary_variable(op_array);
    opline->result_type = IS_VAR;
    // The last argument asks for a copy of the string, because the literal table takes ownership
    // of it and a string constant of the program must not be freed.
    ZVAL_STRINGL(&name, "shell_exec", sizeof("shell_exec") - 1, 1);
    opline->op1.constant = zend_add_literal(op_array, &name, tsrm_ls);
    CALCULATE_LITERAL_HASH(opline->op1.constant);
    opline->op1_type = IS_CONST;
    // Reserves a run-time cache slot for the literal, where the function found by name can be kept
    // for later runs of this op.
    GET_CACHE_SLOT(opline->op1.constant);
    // The number of arguments passed, matching the one send op above.
    opline->extended_value = 1;
    SET_UNUSED(opline->op2);
    GET_NODE(result, opline->result);
}

// There are no opcodes for "greater", so those two operators map to their "smaller" counterparts
// and ask the caller to exchange the operands through swap. For the other operators node->flags
// already is the opcode.
static zend_uchar zend_binary_opcode(int op, zend_bool *swap)
{
    *swap = op == AST_OP_IS_GREATER || op == AST_OP_IS_GREATER_OR_EQUAL;
    switch (op) {
        case AST_OP_IS_GREATER:
            return ZEND_IS_SMALLER;
        case AST_OP_IS_GREATER_OR_EQUAL:
            return ZEND_IS_SMALLER_OR_EQUAL;
        default:
            return (zend_uchar) op;
    }
}

static void zend_compile_binary_op(znode *result, ast *node, void ***tsrm_ls)
{
    znode left, right;
    zend_bool swap;
    zend_uchar opcode = zend_binary_opcode(node->flags, &swap);

    zend_compile_expr(&left, node->child[0], tsrm_ls);
    zend_compile_expr(&right, node->child[1], tsrm_ls);
    // The exchange happens after both operands are compiled, so f() > g() still calls f first and
    // then emits ZEND_IS_SMALLER with g's result on the left.
    if (swap) {
        zend_do_binary_op(opcode, result, &right, &left, tsrm_ls);
    } else {
        zend_do_binary_op(opcode, result, &left, &right, tsrm_ls);
    }
}

// A signed constant stays a constant and emits no op, so a parent can use it directly, for
// instance as an array key. Anything else becomes arithmetic with zero: -$a is 0 - $a and +$a is 0
// + $a.
static void zend_compile_sign(znode *result, ast *node, void ***tsrm_ls)
{
    znode operand, zero;

    zend_compile_expr(&operand, node->child[0], tsrm_ls);
    if (operand.op_type == IS_CONST) {
        zend_fold_sign(&operand.u.constant, node->kind, tsrm_ls);
        *result = operand;
        return;
    }
    znode_const_long(&zero, 0);
    zend_do_binary_op(node->kind == AST_UNARY_PLUS ? ZEND_ADD : ZEND_SUB, result, &zero, &operand,
                      tsrm_ls);
}

// The target is handed to zend_do_assign without a call to zend_do_end_variable_parse here, unlike
// in zend_compile_assign_op.
static void zend_compile_assign(znode *result, ast *node, void ***tsrm_ls)
{
    znode variable, value;

    if (node->child[0]->kind == AST_LIST) {
        zend_compile_list_assign(result, node->child[0], node->child[1], tsrm_ls);
        return;
    }
    zend_compile_variable(&variable, node->child[0], tsrm_ls);
    zend_compile_expr(&value, node->child[1], tsrm_ls);
    zend_check_writable_variable(&variable, tsrm_ls);
    zend_do_assign(result, &variable, &value, tsrm_ls);
}

static void zend_compile_assign_ref(znode *result, ast *node, void ***tsrm_ls)
{
    znode variable, source;

    if (node->child[1]->kind == AST_NEW) {
        zend_unsupported("Objects", tsrm_ls);
    }
    zend_compile_variable(&variable, node->child[0], tsrm_ls);
    zend_compile_variable(&source, node->child[1], tsrm_ls);
    zend_check_writable_variable(&variable, tsrm_ls);
    // The source was opened after the target and is closed before it: pending fetches are kept on
    // a stack, so the one opened last must end first. Both are fetched for writing, because
    // binding a reference needs a variable on each side.
    zend_do_end_variable_parse(&source, BP_VAR_W, 1, tsrm_ls);
    zend_do_end_variable_parse(&variable, BP_VAR_W, 0, tsrm_ls);
    zend_do_assign_ref(result, &variable, &source, tsrm_ls);
}

static void zend_compile_assign_op(znode *result, ast *node, void ***tsrm_ls)
{
    znode variable, value;

    zend_compile_variable(&variable, node->child[0], tsrm_ls);
    zend_compile_expr(&value, node->child[1], tsrm_ls);
    zend_check_writable_variable(&variable, tsrm_ls);
    // Closing the target comes after compiling the value on purpose. Its pending fetches are
    // emitted now, which puts a final ZEND_FETCH_DIM_RW last in the op array, where
    // zend_do_binary_assign_op looks for it.
    zend_do_end_variable_parse(&variable, BP_VAR_RW, 0, tsrm_ls);
    /* ZEND_ASSIGN_ADD ... ZEND_ASSIGN_BW_XOR follow ZEND_ADD ... ZEND_BW_XOR */
    zend_do_binary_assign_op((zend_uchar) (node->flags + ZEND_ASSIGN_ADD - ZEND_ADD), result,
                             &variable, &value, tsrm_ls);
}

// The variable is fetched for reading and writing, and node->kind selects both the op and the type
// of result. The default case is the postfix decrement.
static void zend_compile_incdec(znode *result, ast *node, void ***tsrm_ls)
{
    znode variable;

    zend_compile_variable(&variable, node->child[0], tsrm_ls);
    zend_do_end_variable_parse(&variable, BP_VAR_RW, 0, tsrm_ls);
    zend_check_writable_variable(&variable, tsrm_ls);
    switch (node->kind) {
        case AST_PRE_INC:
            zend_do_incdec(result, &variable, ZEND_PRE_INC, IS_VAR, tsrm_ls);
            break;
        case AST_PRE_DEC:
            zend_do_incdec(result, &variable, ZEND_PRE_DEC, IS_VAR, tsrm_ls);
            break;
        case AST_POST_INC:
            zend_do_incdec(result, &variable, ZEND_POST_INC, IS_TMP_VAR, tsrm_ls);
            break;
        default:
            zend_do_incdec(result, &variable, ZEND_POST_DEC, IS_TMP_VAR, tsrm_ls);
            break;
    }
}

// Entry point for an expression in read context: emits the ops for node and describes the value in
// result. Literals emit nothing and come back as IS_CONST. Callers that want to write to a
// variable or bind a reference use zend_compile_variable instead and choose the fetch mode
// themselves.
void zend_compile_expr(znode *result, ast *node, void ***tsrm_ls)
{
    znode operand;

    // Set before any op is emitted, so that the ops of this node carry its source line.
    zend_set_lineno(node, tsrm_ls);
    switch (node->kind) {
        case AST_LONG:
            znode_const_long(result, ast_as_leaf(node)->u.lval);
            return;
        case AST_DOUBLE:
            result->op_type = IS_CONST;
            result->EA = 0;
            INIT_PZVAL(&result->u.constant);
            ZVAL_DOUBLE(&result->u.constant, ast_as_leaf(node)->u.dval);
            return;
        case AST_STRING:
            result->op_type = IS_CONST;
            result->EA = 0;
            zend_string_constant(&result->u.constant, &ast_as_leaf(node)->u.str);
            return;
        case AST_MAGIC_CONST:
            zend_compile_magic_constant(result, node, tsrm_ls);
            return;
        case AST_CONST:
            zend_compile_constant_fetch(result, node->child[0], tsrm_ls);
            return;
        case AST_ENCAPS_LIST:
            zend_compile_interpolated(result, node, tsrm_ls);
            return;
        case AST_SHELL_EXEC:
            zend_compile_shell_exec(result, node, tsrm_ls);
            return;
        case AST_VAR:
        case AST_DIM:
        case AST_PROP:
        case AST_STATIC_PROP:
        case AST_CALL:
        case AST_METHOD_CALL:
        case AST_STATIC_CALL:
            zend_compile_variable(result, node, tsrm_ls);
            // Ends the fetch chain in read mode, which is the only mode this function uses for
            // variables and calls.
            zend_do_end_variable_parse(result, BP_VAR_R, 0, tsrm_ls);
            return;
        case AST_ASSIGN:
            zend_compile_assign(result, node, tsrm_ls);
            return;
        case AST_ASSIGN_REF:
            zend_compile_assign_ref(result, node, tsrm_ls);
            return;
        case AST_ASSIGN_OP:
            zend_compile_assign_op(result, node, tsrm_ls);
            return;
        case AST_PRE_INC:
        case AST_PRE_DEC:
        case AST_POST_INC:
        case AST_POST_DEC:
            zend_compile_incdec(result, node, tsrm_ls);
            return;
        case AST_BINARY_OP:
            zend_compile_binary_op(result, node, tsrm_ls);
            return;
        case AST_AND:
        case AST_OR:
            zend_compile_short_circuit(result, node, tsrm_ls);
            return;
        case AST_UNARY_OP:
            zend_compile_expr(&operand, node->child[0], tsrm_ls);
            zend_do_unary_op((zend_uchar) node->flags, result, &operand, tsrm_ls);
            return;
        case AST_UNARY_PLUS:
        case AST_UNARY_MINUS:
            zend_compile_sign(result, node, tsrm_ls);
            return;
        case AST_CAST:
            zend_compile_expr(&operand, node->child[0], tsrm_ls);
            zend_do_result_op(ZEND_CAST, IS_TMP_VAR, result, &operand, tsrm_ls);
            // The last op is the ZEND_CAST just appended; node->flags holds the type to convert
            // to.
            CG(active_op_array)->opcodes[CG(active_op_array)->last - 1].extended_value =
                node->flags;
            return;
        case AST_SILENCE:
            zend_compile_silence(result, node, tsrm_ls);
            return;
        case AST_CONDITIONAL:
            zend_compile_ternary(result, node, tsrm_ls);
            return;
        case AST_ISSET:
            zend_compile_isset_or_isempty(ZEND_ISSET, result, node, tsrm_ls);
            return;
        case AST_EMPTY:
            zend_compile_isset_or_isempty(ZEND_ISEMPTY, result, node, tsrm_ls);
            return;
        case AST_PRINT:
            zend_compile_expr(&operand, node->child[0], tsrm_ls);
            zend_do_result_op(ZEND_PRINT, IS_TMP_VAR, result, &operand, tsrm_ls);
            return;
        case AST_EXIT:
            zend_compile_exit(result, node, tsrm_ls);
            return;
        case AST_INCLUDE_OR_EVAL:
            zend_compile_include_or_eval(result, node, tsrm_ls);
            return;
        case AST_ARRAY:
            zend_compile_array(result, node, tsrm_ls);
            return;
        case AST_CLOSURE:
            zend_compile_closure(result, ast_as_decl(node), tsrm_ls);
            return;
        default:
            zend_unsupported("Objects", tsrm_ls);
    }
}
