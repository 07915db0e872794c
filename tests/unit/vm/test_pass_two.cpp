/*
** test_pass_two.cpp: the op-array life cycle and pass_two: what a new op
** array starts as, that pass_two changes nothing but constant operands,
** jump targets, handlers and the done flag (so that undoing it, as an
** optimizer does, gives back the op array as compiled), the extension
** hooks it calls, the handler table, and freeing op arrays that share
** their op codes.
*/
#include <vector>

#include "zend_extensions.h"
#include "op_builder.h"
#include "vm_env.h"
#include "vm_snippets.h"

// Inspects the fields of op arrays directly; only the last test runs one. jumpy() hands out an op
// array as built, and undo_pass_two() reverses pass_two() so that the result can be compared with
// a copy taken earlier. Elsewhere finish() applies pass_two(), so compiler options that steer it
// are set just before that call and put back just after. An op array that is not run has to be
// destroyed by its test, which also frees the structure itself when that came from the heap.
class PassTwo : public VmTest {};

/* Builds an op array with constants, every kind of jump and a goto. */
static op_builder *jumpy(void)
{
    op_builder *b = new op_builder;
    operand a = b->cv("a"), t = b->tmp(), e = b->tmp();
    // The targets count ops in the order they are emitted: 0 is the assignment, 4 the JMPZNZ, 7
    // the break, 9 the return. Inserting an op means renumbering them here and in the test's
    // checks.
    int loop = b->loop(1, 1, 9, -1);

    assign(*b, a, b->lit_str("s"));
    b->op(ZEND_JMPZ, none, a, {IS_UNUSED, 4});
    b->op(ZEND_JMPNZ_EX, t, a, {IS_UNUSED, 4});
    b->op(ZEND_JMP_SET, e, a, {IS_UNUSED, 4});
    b->op(ZEND_JMPZNZ, none, a, {IS_UNUSED, 5}, 6);
    b->op(ZEND_JMP, none, {IS_UNUSED, 7});
    b->op(ZEND_GOTO, none, {IS_UNUSED, 9}, b->lit(1), loop);
    b->op(ZEND_BRK, none, {IS_UNUSED, (zend_uint) loop}, b->lit(1));
    echo(*b, b->lit(7));
    b->ret();
    return b;
}

/* What an optimizer does to work on a finished op array again. */
static void undo_pass_two(zend_op_array *op_array)
{
    for (zend_uint i = 0; i < op_array->last; i++) {
        zend_op *op = &op_array->opcodes[i];

        if (op->op1_type == IS_CONST) {
            // zv points at the constant at the start of a zend_literal, so the cast and the
            // subtraction give back its index: literals + 2 becomes 2. Both members share one
            // union, so the pointer is read before the index replaces it.
            op->op1.constant = (zend_literal *) op->op1.zv - op_array->literals;
        }
        if (op->op2_type == IS_CONST) {
            op->op2.constant = (zend_literal *) op->op2.zv - op_array->literals;
        }
        // JMPZNZ is left out because pass_two() keeps its targets as op numbers, and BRK because
        // it names a loop record rather than an op.
        switch (op->opcode) {
            case ZEND_JMP:
            case ZEND_GOTO:
                op->op1.opline_num = op->op1.jmp_addr - op_array->opcodes;
                break;
            case ZEND_JMPZ:
            case ZEND_JMPNZ:
            case ZEND_JMPZ_EX:
            case ZEND_JMPNZ_EX:
            case ZEND_JMP_SET:
            case ZEND_JMP_SET_VAR:
                op->op2.opline_num = op->op2.jmp_addr - op_array->opcodes;
                break;
        }
        op->handler = NULL;
    }
    op_array->fn_flags &= ~ZEND_ACC_DONE_PASS_TWO;
}

TEST_F(PassTwo, FinishesOpsInAWayThatCanBeUndoneExactly)
{
    op_builder *b = jumpy();
    zend_op_array *op_array = b->op_array;
    // A copy by value, since pass_two() overwrites the indexes with pointers in the same fields
    // and the checks need the old ones.
    std::vector<zend_op> compiled(op_array->opcodes, op_array->opcodes + op_array->last);

    pass_two(op_array, tsrm_ls);
    EXPECT_TRUE(op_array->fn_flags & ZEND_ACC_DONE_PASS_TWO);
    for (zend_uint i = 0; i < op_array->last; i++) {
        zend_op *op = &op_array->opcodes[i];

        EXPECT_TRUE(op->handler != NULL) << "op " << i;
        if (op->op1_type == IS_CONST) {
            EXPECT_EQ(&op_array->literals[compiled[i].op1.constant].constant, op->op1.zv);
        }
        if (op->op2_type == IS_CONST) {
            EXPECT_EQ(&op_array->literals[compiled[i].op2.constant].constant, op->op2.zv);
        }
    }
    EXPECT_EQ(&op_array->opcodes[4], op_array->opcodes[1].op2.jmp_addr);
    EXPECT_EQ(&op_array->opcodes[7], op_array->opcodes[5].op1.jmp_addr);
    EXPECT_EQ(&op_array->opcodes[9], op_array->opcodes[6].op1.jmp_addr);
    EXPECT_EQ(5u, op_array->opcodes[4].op2.opline_num);
    EXPECT_EQ(6u, op_array->opcodes[4].extended_value);

    undo_pass_two(op_array);
    for (zend_uint i = 0; i < op_array->last; i++) {
        EXPECT_EQ(0, memcmp(&compiled[i], &op_array->opcodes[i], sizeof(zend_op))) << "op " << i;
    }
    pass_two(op_array, tsrm_ls);
    destroy_op_array(op_array, tsrm_ls);
    efree(op_array);
    delete b;
}

TEST_F(PassTwo, ExtendedInfoDropsStatementMarkersWithoutAStatement)
{
    op_builder b;
    zend_uint saved = CG(compiler_options);

    b.op(ZEND_EXT_STMT, none);
    b.op(ZEND_EXT_STMT, none);
    b.line(4);
    echo(b, b.lit(1));
    b.op(ZEND_EXT_STMT, none);
    CG(compiler_options) = ZEND_COMPILE_EXTENDED_INFO;
    zend_op_array *op_array = b.finish();
    CG(compiler_options) = saved;
    EXPECT_EQ(ZEND_NOP, op_array->opcodes[0].opcode);
    EXPECT_EQ(ZEND_EXT_STMT, op_array->opcodes[1].opcode);
    EXPECT_EQ(4u, op_array->opcodes[1].lineno);
    EXPECT_EQ(ZEND_NOP, op_array->opcodes[3].opcode);
    destroy_op_array(op_array, tsrm_ls);
    efree(op_array);
}

static std::vector<std::string> hook_calls;

static void record_handler(zend_op_array *op_array)
{
    char seen[64];

    /* the handler sees the compiled form: literal indexes, no flag */
    snprintf(seen, sizeof(seen), "handler %u %d", op_array->opcodes[0].op1.constant,
             !!(op_array->fn_flags & ZEND_ACC_DONE_PASS_TWO));
    hook_calls.push_back(seen);
}

static void record_ctor(zend_op_array *op_array)
{
    hook_calls.push_back("ctor");
}

static void record_dtor(zend_op_array *op_array)
{
    hook_calls.push_back("dtor");
}

TEST_F(PassTwo, ZendExtensionsSeeOpArraysBeingMadeFinishedAndFreed)
{
    zend_extension extension;
    zend_uint saved = CG(compiler_options);

    memset(&extension, 0, sizeof(extension));
    extension.name = (char *) "recorder";
    extension.op_array_handler = record_handler;
    extension.op_array_ctor = record_ctor;
    extension.op_array_dtor = record_dtor;
    // The list keeps its own copy of the structure, so a local one will do, and the new entry is
    // the last, the one remove_tail takes off. It must be in place before the op array is made, or
    // ctor would not be recorded.
    zend_register_extension(&extension, NULL);
    hook_calls.clear();

    op_builder b;
    echo(b, b.lit(1));
    CG(compiler_options) = ZEND_COMPILE_HANDLE_OP_ARRAY;
    zend_op_array *op_array = b.finish();
    CG(compiler_options) = saved;
    // Destroyed while the extension is still registered, so that its dtor hook is called.
    destroy_op_array(op_array, tsrm_ls);
    efree(op_array);
    zend_llist_remove_tail(&zend_extensions);

    EXPECT_EQ((std::vector<std::string>{"ctor", "handler 0 0", "dtor"}), hook_calls);
}

TEST_F(PassTwo, NewOpArraysStartEmptyAndNamedAfterTheCompiledFile)
{
    zend_op_array op_array;
    char *saved = CG(compiled_filename);

    CG(compiled_filename) = (char *) "compiled.php";
    init_op_array(&op_array, ZEND_USER_FUNCTION, 8, tsrm_ls);
    CG(compiled_filename) = saved;
    EXPECT_EQ(ZEND_USER_FUNCTION, op_array.type);
    EXPECT_EQ(1u, *op_array.refcount);
    EXPECT_EQ(0u, op_array.last);
    EXPECT_TRUE(op_array.opcodes != NULL);
    EXPECT_EQ(0u, op_array.T);
    EXPECT_EQ((zend_uint) -1, op_array.this_var);
    EXPECT_EQ((zend_uint) -1, op_array.early_binding);
    EXPECT_STREQ("compiled.php", op_array.filename);
    EXPECT_EQ(NULL, op_array.run_time_cache);
    // The structure is a local variable, so only its contents are freed and no efree() follows.
    destroy_op_array(&op_array, tsrm_ls);
}

TEST_F(PassTwo, CopiesShareOpCodesUntilTheLastIsDestroyed)
{
    op_builder b("shared");
    zval *initial;

    ALLOC_HASHTABLE(b.op_array->static_variables);
    zend_hash_init(b.op_array->static_variables, 1, NULL, ZVAL_PTR_DTOR, 0);
    ALLOC_INIT_ZVAL(initial);
    zend_hash_update(b.op_array->static_variables, "s", 2, &initial, sizeof(zval *), NULL);
    echo(b, b.lit_str("shared"));
    b.ret();

    zend_function original, copy;
    // The structure is copied out and its heap shell freed; the op codes, literals and statics now
    // belong to original.
    original.op_array = *b.finish();
    efree(b.op_array);
    copy = original;
    // The plain copy shares every pointer. function_add_ref() counts the shared op codes once more
    // and gives the copy a static table of its own, whose entry still points to the same value,
    // hence the count of 2 on initial.
    function_add_ref(&copy);
    EXPECT_EQ(2u, *original.op_array.refcount);
    EXPECT_NE(original.op_array.static_variables, copy.op_array.static_variables);
    EXPECT_EQ(2u, Z_REFCOUNT_P(initial));

    zend_function_dtor(&original);
    // Destroying the first only lowers the count from 2 to 1, so the literals stay readable; its
    // static table is gone, which takes initial back to 1.
    EXPECT_EQ(1u, *copy.op_array.refcount);
    EXPECT_EQ(IS_STRING, Z_TYPE(copy.op_array.literals[0].constant));
    EXPECT_EQ(1u, Z_REFCOUNT_P(initial));
    zend_function_dtor(&copy);
}

TEST_F(PassTwo, HandlersDependOnOpcodeAndOperandKinds)
{
    zend_op a, b, c;

    memset(&a, 0, sizeof(a));
    a.opcode = ZEND_ADD;
    a.op1_type = a.op2_type = IS_CONST;
    b = a;
    c = a;
    c.op1_type = c.op2_type = IS_CV;
    zend_vm_set_opcode_handler(&a);
    zend_vm_set_opcode_handler(&b);
    zend_vm_set_opcode_handler(&c);
    EXPECT_EQ(a.handler, b.handler);
    EXPECT_NE(a.handler, c.handler);
}

TEST_F(PassTwo, UnknownOpcodesAreFatalWhenRun)
{
    op_builder b;

    // The message gives the opcode and the kinds of its two operands, both unused here.
    b.op(120, none);
    b.ret();
    EXPECT_FALSE(run(b.finish()));
    EXPECT_EQ("Fatal error: Invalid opcode 120/8/8. on line 1\n", errors());
}
