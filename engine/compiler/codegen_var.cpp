/*
** codegen_var.cpp: variables: compiled variables, the fetch chains of
** everything else, and what assigns to them.
**
** A plain $name is a compiled variable (IS_CV), unless it is a
** superglobal, $this, or written directly after '@' (whose fetch must run
** inside the silenced region). Everything else is reached by a chain of
** FETCH_* ops. The chain is built in write mode and held back in the
** variable's fetch list; the construct that uses the variable then emits
** it in the mode it needs (R, W, RW, IS, FUNC_ARG, UNSET): the opcodes of
** each mode are three apart, in that order. A dimension, and an operand
** computed at run time, are compiled where they are written, before the
** chain they belong to.
*/
#include "codegen.h"

#include "zend_string.h"

// Turns variable nodes of the syntax tree into operands and emits the opcodes that fetch, assign
// or discard them. zend_compile_variable pushes one fetch list on bp_stack and returns a znode
// naming the eventual result; the construct using the variable then calls
// zend_do_end_variable_parse, directly or through zend_do_assign, to emit that list in the right
// mode and pop it. Pushes and pops must therefore pair up in last-in, first-out order. For $a[f()]
// the ops of f() are emitted at once, while the element's fetch waits in the list. Ops, literals
// and variable slots go to CG(active_op_array), where a this_var of -1 means that $this has no
// slot yet.
#define THIS_HASHVAL zend_inline_hash_func("this", sizeof("this"))

// Makes an empty fetch list the current one. The local is copied into bp_stack by value, so it may
// go out of scope here. A call without its matching zend_do_end_variable_parse would leave the
// enclosing variable working on the wrong list.
void zend_do_begin_variable_parse(void ***tsrm_ls)
{
    cg_stack fetch_list;

    cg_stack_init(&fetch_list, sizeof(zend_op));
    cg_stack_push(&CG_STATE()->bp_stack, &fetch_list);
}

// The pointer refers to the entry inside bp_stack, so it must not be used once
// zend_do_end_variable_parse has popped that entry.
static cg_stack *zend_fetch_list(void ***tsrm_ls)
{
    return (cg_stack *) cg_stack_top(&CG_STATE()->bp_stack);
}

// Finds or creates the slot for a name and returns its index. It takes over name: a match releases
// the string with str_efree, a new slot keeps the pointer, so callers pass a string they own and
// don't touch it afterwards. A hash of 0 means "compute it here"; the hash covers name_len + 1
// bytes, the terminating NUL included, and a hash passed in must be made the same way.
int lookup_cv(zend_op_array *op_array, char *name, int name_len, ulong hash, void ***tsrm_ls)
{
    ulong hash_value = hash ? hash : zend_inline_hash_func(name, name_len + 1);
    int i;

    for (i = 0; i < op_array->last_var; i++) {
        if (op_array->vars[i].name == name ||
            (op_array->vars[i].hash_value == hash_value && op_array->vars[i].name_len == name_len &&
             memcmp(op_array->vars[i].name, name, name_len) == 0)) {
            str_efree(name);
            return i;
        }
    }
    cg_context *context = CG_STATE()->context;
    i = op_array->last_var++;
    // last_var is already raised, so this makes room for slot i itself: with vars_size 16, adding
    // the 17th variable grows the array to 32. erealloc may move the array, which is why variables
    // are referred to by index and not by pointer.
    if (op_array->last_var > context->vars_size) {
        context->vars_size += 16;
        op_array->vars = (zend_compiled_variable *) erealloc(
            op_array->vars, context->vars_size * sizeof(zend_compiled_variable));
    }
    op_array->vars[i].name = name;
    op_array->vars[i].name_len = name_len;
    op_array->vars[i].hash_value = hash_value;
    return i;
}

// Recognises a fetch of the literal name "this", and only in write mode: once
// zend_do_end_variable_parse has shifted the opcode to another mode, the same op no longer
// matches. It compares the literal's stored hash first, so CALCULATE_LITERAL_HASH must have run on
// that literal.
static zend_bool opline_is_fetch_this(const zend_op *opline, void ***tsrm_ls)
{
    if (opline->opcode != ZEND_FETCH_W || opline->op1_type != IS_CONST) {
        return 0;
    }
    const zend_literal *literal = &CG(active_op_array)->literals[opline->op1.constant];

    return Z_TYPE(literal->constant) == IS_STRING && literal->hash_value == THIS_HASHVAL &&
           Z_STRLEN(literal->constant) == sizeof("this") - 1 &&
           !memcmp(Z_STRVAL(literal->constant), "this", sizeof("this"));
}

static zend_bool zend_last_op_is(zend_uchar opcode, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);

    return op_array->last > 0 && op_array->opcodes[op_array->last - 1].opcode == opcode;
}

/* $name as an operand. With bp the fetch, when one is needed, waits in
** the current fetch list; without, it is emitted at once in op's mode. */
void fetch_simple_variable_ex(znode *result, znode *varname, int bp, zend_uchar op,
                              void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    zend_op local_op;
    zend_op *opline;

    // Only a name known at compile time can become a compiled variable. A constant of another type
    // is turned into a string first, since the lookup and the fetch both work by name.
    if (varname->op_type == IS_CONST) {
        if (Z_TYPE(varname->u.constant) != IS_STRING) {
            convert_to_string(&varname->u.constant);
        }
        const char *name = Z_STRVAL(varname->u.constant);
        int len = Z_STRLEN(varname->u.constant);
        ulong hash = zend_hash_func(name, len + 1);

        // Anything that passes these three tests needs no op at all: the operand is just a slot
        // index. "this" is kept out here and gets its slot later, in zend_do_end_variable_parse,
        // where the whole chain is known.
        if (!zend_is_auto_global_quick(name, len, hash, tsrm_ls) &&
            !(len == sizeof("this") - 1 && !memcmp(name, "this", sizeof("this"))) &&
            !zend_last_op_is(ZEND_BEGIN_SILENCE, tsrm_ls)) {
            // lookup_cv takes over the string held by varname, so the caller must neither free nor
            // read it after this call.
            result->op_type = IS_CV;
            result->u.op.var =
                lookup_cv(op_array, Z_STRVAL(varname->u.constant), len, hash, tsrm_ls);
            result->EA = 0;
            return;
        }
    }

    // A delayed fetch is built in a local op and copied into the list below; its result temporary
    // is reserved now, so that later dimensions can already name it as their container.
    if (bp) {
        opline = &local_op;
        init_op(opline, tsrm_ls);
    } else {
        opline = get_next_op(op_array, tsrm_ls);
    }
    opline->opcode = op;
    opline->result_type = IS_VAR;
    opline->result.var = get_temporary_variable(op_array);
    SET_NODE(opline->op1, varname);
    GET_NODE(result, opline->result);
    SET_UNUSED(opline->op2);
    opline->extended_value = ZEND_FETCH_LOCAL;

    // The hash is needed by the superglobal test below and again by opline_is_fetch_this when the
    // chain is emitted. A superglobal named directly is looked up in the global table, whatever
    // function the code is in.
    if (varname->op_type == IS_CONST) {
        CALCULATE_LITERAL_HASH(opline->op1.constant);
        zval *name = &CONSTANT(opline->op1.constant);
        if (zend_is_auto_global_quick(Z_STRVAL_P(name), Z_STRLEN_P(name),
                                      op_array->literals[opline->op1.constant].hash_value,
                                      tsrm_ls)) {
            opline->extended_value = ZEND_FETCH_GLOBAL;
        }
    }
    if (bp) {
        cg_stack_push(zend_fetch_list(tsrm_ls), opline);
    }
}

/* A dimension of parent: a numeric string key becomes the number. */
void fetch_array_dim(znode *result, const znode *parent, const znode *dim, void ***tsrm_ls)
{
    cg_stack *fetch_list = zend_fetch_list(tsrm_ls);
    zend_op opline;

    init_op(&opline, tsrm_ls);
    opline.opcode = ZEND_FETCH_DIM_W;
    opline.result_type = IS_VAR;
    opline.result.var = get_temporary_variable(CG(active_op_array));
    SET_NODE(opline.op1, parent);
    SET_NODE(opline.op2, dim);
    // The key is already in the literal table and is changed there in place. "12" becomes the
    // integer 12, so $a["12"] and $a[12] reach the same element, while "012" is not a canonical
    // number and stays a string with its hash computed in advance.
    if (opline.op2_type == IS_CONST && Z_TYPE(CONSTANT(opline.op2.constant)) == IS_STRING) {
        zval *key = &CONSTANT(opline.op2.constant);
        ulong index;

        if (zend_handle_numeric_str(Z_STRVAL_P(key), Z_STRLEN_P(key) + 1, &index)) {
            zval_dtor(key);
            ZVAL_LONG(key, (long) index);
        } else {
            CALCULATE_LITERAL_HASH(opline.op2.constant);
        }
    }
    GET_NODE(result, opline.result);
    cg_stack_push(fetch_list, &opline);
}

/* $this read through a fetch becomes the op array's own compiled
** variable for it; returns the temporary the fetch would have had. */
static zend_uint zend_fetch_this_as_cv(zend_op *fetch, znode *variable, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    zend_uint this_var = fetch->result.var;

    // The first use gives the literal's string to lookup_cv, so the literal is set to IS_NULL to
    // keep the string from having two owners. Later uses find the slot in place and simply drop
    // the literal they added.
    if (op_array->this_var == (zend_uint) -1) {
        zval *name = &CONSTANT(fetch->op1.constant);

        op_array->this_var = lookup_cv(op_array, Z_STRVAL_P(name), Z_STRLEN_P(name),
                                       op_array->literals[fetch->op1.constant].hash_value, tsrm_ls);
        Z_TYPE_P(name) = IS_NULL;
    } else {
        zend_del_literal(op_array, fetch->op1.constant);
    }
    // When $this is the whole variable, the caller's znode still names the temporary of a fetch
    // that will not be emitted, so it is redirected to the slot.
    if (variable->op_type == IS_VAR && variable->u.op.var == this_var) {
        variable->op_type = IS_CV;
        variable->u.op.var = op_array->this_var;
    }
    return this_var;
}

// Emits the current fetch list in the mode given by type, then frees and pops it. arg_offset has
// two uses: with BP_VAR_FUNC_ARG it is merged into extended_value, and with BP_VAR_W any nonzero
// value asks for a reference. A list with no entries, as for a plain compiled variable or a call,
// emits nothing but must still be popped here.
void zend_do_end_variable_parse(znode *variable, int type, int arg_offset, void ***tsrm_ls)
{
    cg_stack *fetch_list = zend_fetch_list(tsrm_ls);
    zend_op_array *op_array = CG(active_op_array);
    zend_op *opline = NULL;
    zend_uint this_var = (zend_uint) -1;
    int i = 0;

    // Only the first entry can fetch $this by name, as the rest are dimensions built on it.
    // Normally that entry is skipped and replaced by the slot; directly after '@' the fetch is
    // kept, but the slot is reserved all the same.
    if (fetch_list->count) {
        zend_op *first = (zend_op *) cg_stack_at(fetch_list, 0);

        if (opline_is_fetch_this(first, tsrm_ls)) {
            if (!zend_last_op_is(ZEND_BEGIN_SILENCE, tsrm_ls)) {
                this_var = zend_fetch_this_as_cv(first, variable, tsrm_ls);
                i = 1;
            } else if (op_array->this_var == (zend_uint) -1) {
                op_array->this_var = lookup_cv(op_array, estrndup("this", sizeof("this") - 1),
                                               sizeof("this") - 1, THIS_HASHVAL, tsrm_ls);
            }
        }
    }
    // For $this[0] the list holds a fetch into a temporary and a dimension on that temporary. The
    // loop then starts at 1, and the dimension's op1 is changed from the temporary to the compiled
    // variable. this_var stays at -1 when no fetch was replaced, so no operand matches by
    // accident.
    for (; i < fetch_list->count; i++) {
        zend_op *delayed = (zend_op *) cg_stack_at(fetch_list, i);

        opline = get_next_op(op_array, tsrm_ls);
        memcpy(opline, delayed, sizeof(zend_op));
        if (opline->op1_type == IS_VAR && opline->op1.var == this_var) {
            opline->op1_type = IS_CV;
            opline->op1.var = op_array->this_var;
        }
        // The shifts are relative to the W opcode stored in the list: R is 3 below, RW 3 above, IS
        // 6, FUNC_ARG 9 and UNSET 12. The checks for an empty [] compare with ZEND_FETCH_DIM_W, so
        // they have to come before the shift.
        switch (type) {
            case BP_VAR_R:
                if (opline->opcode == ZEND_FETCH_DIM_W && opline->op2_type == IS_UNUSED) {
                    zend_error(E_COMPILE_ERROR, "Cannot use [] for reading");
                }
                opline->opcode -= 3;
                break;
            case BP_VAR_W:
                break;
            case BP_VAR_RW:
                opline->opcode += 3;
                break;
            case BP_VAR_IS:
                if (opline->opcode == ZEND_FETCH_DIM_W && opline->op2_type == IS_UNUSED) {
                    zend_error(E_COMPILE_ERROR, "Cannot use [] for reading");
                }
                opline->opcode += 6;
                break;
            case BP_VAR_FUNC_ARG:
                opline->opcode += 9;
                opline->extended_value |= arg_offset;
                break;
            case BP_VAR_UNSET:
                if (opline->opcode == ZEND_FETCH_DIM_W && opline->op2_type == IS_UNUSED) {
                    zend_error(E_COMPILE_ERROR, "Cannot use [] for unsetting");
                }
                opline->opcode += 12;
                break;
        }
    }
    // Only the last op of the chain makes the reference; the ones before it just lead to the
    // container. opline is NULL when nothing was emitted, and then there is no op to mark.
    if (opline && type == BP_VAR_W && arg_offset) {
        opline->extended_value |= ZEND_FETCH_MAKE_REF;
    }
    // The list's own storage goes first, because popping removes the entry that holds the pointer
    // to it.
    cg_stack_destroy(fetch_list);
    cg_stack_pop(&CG_STATE()->bp_stack);
}

// Relies on the EA mark left by zend_compile_variable. f() is rejected, but f()[0] is not, since
// zend_compile_dim does not pass the call mark on.
void zend_check_writable_variable(const znode *variable, void ***tsrm_ls)
{
    if (variable->EA == ZEND_PARSED_FUNCTION_CALL) {
        zend_error(E_COMPILE_ERROR, "Can't use function return value in write context");
    }
}

// Leaves the result operand alone; zend_assign_to_fetch sets it, and also replaces the unused op2.
static void zend_do_op_data(zend_op *data_op, const znode *value, void ***tsrm_ls)
{
    data_op->opcode = ZEND_OP_DATA;
    SET_NODE(data_op->op1, value);
    SET_UNUSED(data_op->op2);
}

/* $a[...] = $a: the right side is read before the left side's fetches
** may change it. */
static void zend_separate_self_assignment(znode *value, void ***tsrm_ls)
{
    cg_stack *fetch_list = zend_fetch_list(tsrm_ls);
    zend_op_array *op_array = CG(active_op_array);

    // Must run while the target's chain is still held back, since it looks at the first delayed op
    // to find the base variable.
    if (!fetch_list || !fetch_list->count) {
        return;
    }
    zend_op *first = (zend_op *) cg_stack_at(fetch_list, 0);
    // For $a[0] = $a the first entry is a dimension whose op1 is the slot of $a, the same slot as
    // value. With any other base the compiled variable can be used directly.
    if (first->opcode != ZEND_FETCH_DIM_W || first->op1_type != IS_CV ||
        first->op1.var != value->u.op.var) {
        return;
    }
    zend_op *opline = get_next_op(op_array, tsrm_ls);
    zval name;

    opline->opcode = ZEND_FETCH_R;
    opline->result_type = IS_VAR;
    opline->result.var = get_temporary_variable(op_array);
    opline->op1_type = IS_CONST;
    // The name is duplicated because the slot keeps its own string while the new literal needs one
    // to own. value then changes from the slot to the temporary filled by this fetch.
    ZVAL_STRINGL(&name, op_array->vars[value->u.op.var].name,
                 op_array->vars[value->u.op.var].name_len, 1);
    opline->op1.constant = zend_add_literal(op_array, &name, tsrm_ls);
    CALCULATE_LITERAL_HASH(opline->op1.constant);
    SET_UNUSED(opline->op2);
    opline->extended_value = ZEND_FETCH_LOCAL;
    GET_NODE(value, opline->result);
}

/* An element assignment takes over the fetch that produced its target;
** the value follows in an OP_DATA. */
static zend_bool zend_assign_to_fetch(znode *result, znode *variable, znode *value,
                                      int last_op_number, zend_op *opline, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);

    // Walks back from the op just before the reserved opline, looking for the one whose result is
    // the target. Returns 1 when the assignment is complete and 0 when the caller still has to
    // fill opline as a plain assignment.
    for (int n = 0; last_op_number - n > 0; n++) {
        zend_op *last_op = &op_array->opcodes[last_op_number - n - 1];

        if (last_op->result_type != IS_VAR || last_op->result.var != variable->u.op.var) {
            continue;
        }
        if (last_op->opcode == ZEND_FETCH_DIM_W) {
            // OP_DATA must directly follow its ASSIGN_DIM. With n == 0 the fetch already sits next
            // to opline; otherwise it is moved into opline's place, a NOP is left behind and a
            // further op is taken for the data. get_next_op may move the opcode array, so last_op
            // is found again by its index.
            if (n > 0) {
                int opline_no = (int) (opline - op_array->opcodes);
                *opline = *last_op;
                zend_make_nop(last_op);
                opline = get_next_op(op_array, tsrm_ls);
                last_op = &op_array->opcodes[opline_no];
            }
            // The fetch keeps its container and dimension operands and its result temporary, so
            // the assignment's result is the very temporary the target had.
            last_op->opcode = ZEND_ASSIGN_DIM;
            zend_do_op_data(opline, value, tsrm_ls);
            opline->op2.var = get_temporary_variable(op_array);
            opline->op2_type = IS_VAR;
            SET_UNUSED(opline->result);
            GET_NODE(result, last_op->result);
            return 1;
        }
        if (opline_is_fetch_this(last_op, tsrm_ls)) {
            zend_error(E_COMPILE_ERROR, "Cannot re-assign $this");
        }
        return 0;
    }
    return 0;
}

// Expects value to be compiled already and the target's fetch list to be the current one on
// bp_stack; it ends that list itself, so callers must not.
void zend_do_assign(znode *result, znode *variable, znode *value, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);

    if (value->op_type == IS_CV) {
        zend_separate_self_assignment(value, tsrm_ls);
    }
    zend_do_end_variable_parse(variable, BP_VAR_W, 0, tsrm_ls);

    // The number is taken before the new op is added, so that zend_assign_to_fetch starts its
    // search at the last op of the target's chain and not at the blank one.
    int last_op_number = get_next_op_number(op_array);
    zend_op *opline = get_next_op(op_array, tsrm_ls);

    // A compiled variable has no fetch to take over. While this_var is still -1 it equals no slot
    // index, so the check can't reject an ordinary variable.
    if (variable->op_type == IS_CV) {
        if (variable->u.op.var == op_array->this_var) {
            zend_error(E_COMPILE_ERROR, "Cannot re-assign $this");
        }
    } else if (variable->op_type == IS_VAR &&
               zend_assign_to_fetch(result, variable, value, last_op_number, opline, tsrm_ls)) {
        return;
    }
    // Reached for compiled variables and for targets whose last op is not a dimension, such as
    // $$name or a superglobal.
    opline->opcode = ZEND_ASSIGN;
    SET_NODE(opline->op1, variable);
    SET_NODE(opline->op2, value);
    opline->result_type = IS_VAR;
    opline->result.var = get_temporary_variable(op_array);
    GET_NODE(result, opline->result);
}

// Unlike zend_do_assign, this ends no fetch list: both sides must have been emitted before the
// call. result may be NULL when nobody needs the value.
void zend_do_assign_ref(znode *result, const znode *lvar, const znode *rvar, void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);

    // $this can arrive as its slot or, when the fetch by name was kept, as the temporary of the
    // last op emitted, so both forms are tested.
    if (lvar->op_type == IS_CV) {
        if (lvar->u.op.var == op_array->this_var) {
            zend_error(E_COMPILE_ERROR, "Cannot re-assign $this");
        }
    } else if (lvar->op_type == IS_VAR && op_array->last > 0 &&
               opline_is_fetch_this(&op_array->opcodes[op_array->last - 1], tsrm_ls)) {
        zend_error(E_COMPILE_ERROR, "Cannot re-assign $this");
    }

    zend_op *opline = get_next_op(op_array, tsrm_ls);
    opline->opcode = ZEND_ASSIGN_REF;
    opline->extended_value = zend_is_function_or_method_call(rvar) ? ZEND_RETURNS_FUNCTION : 0;
    if (result) {
        opline->result_type = IS_VAR;
        opline->result.var = get_temporary_variable(op_array);
        GET_NODE(result, opline->result);
    } else {
        opline->result_type = IS_UNUSED | EXT_TYPE_UNUSED;
    }
    SET_NODE(opline->op1, lvar);
    SET_NODE(opline->op2, rvar);
}

/* A value that a statement drops: a temporary is freed, a variable result
** is marked unused on the op that made it. */
void zend_do_free(znode *op1, void ***tsrm_ls)
{
    // Constants are destroyed at compile time and need no op; a compiled variable is left alone,
    // because its slot owns the value.
    zend_op_array *op_array = CG(active_op_array);

    if (op1->op_type == IS_TMP_VAR) {
        zend_op *opline = get_next_op(op_array, tsrm_ls);

        opline->opcode = ZEND_FREE;
        SET_NODE(opline->op1, op1);
        SET_UNUSED(opline->op2);
    } else if (op1->op_type == IS_VAR) {
        zend_op *opline = &op_array->opcodes[op_array->last - 1];

        // These ops can stand after the one that made the value. After $a[0] = 1, for instance,
        // the last op is OP_DATA and the result belongs to the ASSIGN_DIM before it.
        while (opline->opcode == ZEND_END_SILENCE || opline->opcode == ZEND_EXT_FCALL_END ||
               opline->opcode == ZEND_OP_DATA) {
            opline--;
        }
        if (opline->result_type == IS_VAR && opline->result.var == op1->u.op.var) {
            if (opline->opcode == ZEND_FETCH_R || opline->opcode == ZEND_FETCH_DIM_R ||
                opline->opcode == ZEND_QM_ASSIGN_VAR) {
                /* the fetch handlers do not know unused results */
                opline = get_next_op(op_array, tsrm_ls);
                opline->opcode = ZEND_FREE;
                SET_NODE(opline->op1, op1);
                SET_UNUSED(opline->op2);
            } else {
                opline->result_type |= EXT_TYPE_UNUSED;
            }
        } else {
            // The value was made further back. Going backwards finds the last read from it first:
            // in a list() that is the fetch which may let go of the container, as the earlier ones
            // took a lock through ZEND_FETCH_ADD_LOCK. If the op that made the value turns up
            // first, nothing is changed.
            while (opline > op_array->opcodes) {
                if (opline->opcode == ZEND_FETCH_DIM_R && opline->op1_type == IS_VAR &&
                    opline->op1.var == op1->u.op.var) {
                    /* the end of a list(): its container is not kept */
                    opline->extended_value = ZEND_FETCH_STANDARD;
                    break;
                } else if (opline->result_type == IS_VAR && opline->result.var == op1->u.op.var) {
                    break;
                }
                opline--;
            }
        }
    } else if (op1->op_type == IS_CONST) {
        zval_dtor(&op1->u.constant);
    }
}

// Tells which nodes go through zend_compile_variable and so leave a fetch list to be ended. A node
// in parentheses counts as an ordinary expression. Property, static and method nodes count as
// variables too, and are then refused by zend_compile_variable.
zend_bool zend_is_variable_node(const ast *node)
{
    switch (node->kind) {
        case AST_VAR:
        case AST_DIM:
        case AST_PROP:
        case AST_STATIC_PROP:
        case AST_CALL:
        case AST_METHOD_CALL:
        case AST_STATIC_CALL:
            return !(node->flags & AST_PARENS);
        default:
            return 0;
    }
}

static void zend_compile_simple_variable(znode *result, ast *node, void ***tsrm_ls)
{
    ast *name = node->child[0];
    znode varname;

    if (name->kind == AST_STRING) {
        varname.op_type = IS_CONST;
        zend_string_constant(&varname.u.constant, &ast_as_leaf(name)->u.str);
    } else {
        // The ops that compute a dynamic name are emitted here, ahead of the fetch that uses their
        // result.
        zend_compile_expr(&varname, name, tsrm_ls);
    }
    zend_do_begin_variable_parse(tsrm_ls);
    fetch_simple_variable(result, &varname, 1);
    /* $$name may name $this in a method */
    zend_op_array *op_array = CG(active_op_array);
    // The name is only known at run time, so the slot is reserved in advance. lookup_cv takes over
    // its string, hence the fresh copy.
    if (name->kind == AST_VAR && op_array->scope && op_array->this_var == (zend_uint) -1) {
        op_array->this_var = lookup_cv(op_array, estrndup("this", sizeof("this") - 1),
                                       sizeof("this") - 1, THIS_HASHVAL, tsrm_ls);
    }
    result->EA = ZEND_PARSED_VARIABLE;
}

static void zend_compile_dim(znode *result, ast *node, void ***tsrm_ls)
{
    ast *base = node->child[0];
    znode container, dim;

    // Whatever the base is, exactly one fetch list must be open afterwards. A variable base has
    // opened its own, which this dimension extends; a call or another expression is emitted
    // completely first and gets an empty list.
    if (base->kind == AST_CALL && !(base->flags & AST_PARENS)) {
        /* f()[...]: the call's result, not a call any more */
        zend_compile_call(&container, base, tsrm_ls);
        zend_do_begin_variable_parse(tsrm_ls);
    } else if (zend_is_variable_node(base)) {
        zend_compile_variable(&container, base, tsrm_ls);
    } else {
        zend_compile_expr(&container, base, tsrm_ls);
        zend_do_begin_variable_parse(tsrm_ls);
        container.EA = 0;
    }
    if (node->child[1]) {
        zend_compile_expr(&dim, node->child[1], tsrm_ls);
    } else {
        // An unused op2 stands for $a[]; whether that is allowed is decided when the chain is
        // emitted and its mode is known.
        dim.op_type = IS_UNUSED;
    }
    fetch_array_dim(result, &container, &dim, tsrm_ls);
    result->EA = container.EA == ZEND_PARSED_VARIABLE ? ZEND_PARSED_VARIABLE : 0;
}

// On return the variable is not yet fetched: its list is open on bp_stack, and the caller has to
// end it in the mode it wants.
void zend_compile_variable(znode *result, ast *node, void ***tsrm_ls)
{
    zend_set_lineno(node, tsrm_ls);
    switch (node->kind) {
        case AST_VAR:
            zend_compile_simple_variable(result, node, tsrm_ls);
            return;
        case AST_DIM:
            zend_compile_dim(result, node, tsrm_ls);
            return;
        // The call's ops are already emitted; the empty list is there only so that callers can end
        // calls and variables in the same way.
        case AST_CALL:
            zend_compile_call(result, node, tsrm_ls);
            zend_do_begin_variable_parse(tsrm_ls);
            result->EA = ZEND_PARSED_FUNCTION_CALL;
            return;
        default:
            zend_unsupported("Objects", tsrm_ls);
    }
}

/* list(): the element variables are parsed first, each with the path of
** dimensions that leads to it; after the value, the elements are assigned
** from the last to the first, each from a fetch along its path. */
struct list_element {
    // Its fetch list stays open on bp_stack until the element is assigned.
    znode var;
    // Allocated for this element and freed by zend_compile_list_assign; outermost index first.
    int *dims;
    int dims_count;
};

static void zend_collect_list_elements(ast *list, cg_stack *elements, cg_stack *dims,
                                       void ***tsrm_ls)
{
    ast_list *items = ast_as_list(list);

    // The top of dims is the index of the current item, and the entries below it are the indexes
    // of the enclosing lists. In list($a, list(, $b)) the path of $a is 0 and that of $b is 1, 1.
    // An empty item yields no element but still advances the index.
    for (uint32_t i = 0; i < items->count; i++) {
        ast *item = items->child[i];
        int zero = 0;

        if (item && item->kind == AST_LIST) {
            cg_stack_push(dims, &zero);
            zend_collect_list_elements(item, elements, dims, tsrm_ls);
            cg_stack_pop(dims);
        } else if (item) {
            list_element element;

            zend_compile_variable(&element.var, item, tsrm_ls);
            zend_check_writable_variable(&element.var, tsrm_ls);
            element.dims_count = dims->count;
            // The path is copied because dims goes on changing as the walk continues.
            element.dims = (int *) safe_emalloc(dims->count, sizeof(int), 0);
            memcpy(element.dims, dims->items, dims->count * sizeof(int));
            cg_stack_push(elements, &element);
        }
        (*(int *) cg_stack_top(dims))++;
    }
}

static void zend_fetch_list_element(znode *value, const list_element *element, znode *expr,
                                    void ***tsrm_ls)
{
    zend_op_array *op_array = CG(active_op_array);
    znode last_container;

    // dims_count is at least 1, since the caller pushes an index before collecting; otherwise
    // last_container would never be set. The path 1, 1 gives two ops: index 1 of the value, then
    // index 1 of that result.
    for (int d = 0; d < element->dims_count; d++) {
        zend_op *opline = get_next_op(op_array, tsrm_ls);

        if (d == 0) {
            last_container = *expr;
            switch (expr->op_type) {
                case IS_VAR:
                case IS_CV:
                    opline->opcode = ZEND_FETCH_DIM_R;
                    break;
                case IS_TMP_VAR:
                    opline->opcode = ZEND_FETCH_DIM_TMP_VAR;
                    break;
                case IS_CONST:
                    // last_container already holds the original constant, which goes into this
                    // op's literal; the copy left in expr serves the next element, or the result
                    // of the whole assignment.
                    zval_copy_ctor(&expr->u.constant);
                    opline->opcode = ZEND_FETCH_DIM_TMP_VAR;
                    break;
            }
            // Keeps the container alive for the elements still to be read from it. zend_do_free
            // clears this on the last read when the list's value is dropped.
            opline->extended_value |= ZEND_FETCH_ADD_LOCK;
        } else {
            opline->opcode = ZEND_FETCH_DIM_R;
        }
        opline->result_type = IS_VAR;
        opline->result.var = get_temporary_variable(op_array);
        SET_NODE(opline->op1, &last_container);
        opline->op2_type = IS_CONST;
        LITERAL_LONG(opline->op2, element->dims[d]);
        GET_NODE(&last_container, opline->result);
    }
    *value = last_container;
}

void zend_compile_list_assign(znode *result, ast *list, ast *value, void ***tsrm_ls)
{
    // The value of the whole expression is the right side, not an assigned element, so result is
    // overwritten with expr at the end; until then it only carries each assignment's result to
    // zend_do_free.
    cg_stack elements, dims;
    znode expr;
    int zero = 0;

    cg_stack_init(&elements, sizeof(list_element));
    cg_stack_init(&dims, sizeof(int));
    cg_stack_push(&dims, &zero);
    zend_collect_list_elements(list, &elements, &dims, tsrm_ls);
    cg_stack_destroy(&dims);

    zend_compile_expr(&expr, value, tsrm_ls);
    // Going backwards is required: each element left its fetch list on bp_stack, so the last one
    // parsed is on top, and zend_do_assign ends whichever list is on top.
    for (int i = elements.count - 1; i >= 0; i--) {
        list_element *element = (list_element *) cg_stack_at(&elements, i);
        znode element_value;

        zend_fetch_list_element(&element_value, element, &expr, tsrm_ls);
        efree(element->dims);
        zend_do_assign(result, &element->var, &element_value, tsrm_ls);
        zend_do_free(result, tsrm_ls);
    }
    cg_stack_destroy(&elements);
    *result = expr;
}
