/*
** test_codegen_details.cpp: what goes with the ops: literals with their
** hashes and cache slots, temporaries and compiled variables, the loop
** table, extended values, declarations in the function table, static
** variables and eval()'d code.
*/
#include "codegen_engine.h"

#include "zend_string.h"

// Checks the parts of a compiled op array that its text form leaves out, reading the engine's
// structures directly. Most tests compile one snippet into a shared member and then read its
// literals, ops and tables through small helpers, so compiling has to come first. The member owns
// its op array and tear-down frees it; a test that compiles again must free the earlier one
// itself. Declared functions are reached through the function table instead and are not freed by
// the tests. Fixed op and literal indexes follow from the snippet, so changing a snippet means
// counting them again.
class CodegenDetails : public CodegenEngine {
protected:
    // Owned by the test. NULL means there is nothing to free, which is also the state after a
    // failed compile.
    zend_op_array *op_array = NULL;

    // Runs after a failed ASSERT too, so tests need no clean-up on their early exits. The op array
    // goes before the base class undoes its own set-up.
    void TearDown() override
    {
        if (op_array) {
            free_op_array(op_array);
        }
        CodegenEngine::TearDown();
    }

    // Replaces the member without freeing what it held. The result is returned as well, so that
    // ASSERT_TRUE can stop a test before it reads through NULL.
    zend_op_array *compile_php(const char *code)
    {
        op_array = compile(std::string("<?php ") + code);
        return op_array;
    }

    // Literals are numbered in the order compiling added them; n must be below last_literal. The
    // address inside the table is returned, not a copy, so it can be compared with an operand's
    // pointer.
    const zval *literal(int n)
    {
        return &op_array->literals[n].constant;
    }

    // The engine hashes names together with their closing NUL, hence the + 1: "foo" is hashed over
    // 4 bytes. Without it no stored hash would match.
    ulong hash_of(const char *s)
    {
        return zend_hash_func(s, strlen(s) + 1);
    }

    // ASSERT cannot be used in a function that returns a value, so the type is tested a second
    // time and a literal of another type yields "" instead of being read as a string.
    std::string string_literal(int n)
    {
        EXPECT_EQ(IS_STRING, Z_TYPE_P(literal(n))) << "literal " << n;
        return Z_TYPE_P(literal(n)) == IS_STRING
                   ? std::string(Z_STRVAL_P(literal(n)), Z_STRLEN_P(literal(n)))
                   : "";
    }
};

// The literals are 0 "Foo", 1 "foo", 2 the argument 1, 3 "x", 4 "strlen" and 5 the return value.
// Each call takes one cache slot, 0 for Foo and 1 for strlen, so the next free slot is 2.
TEST_F(CodegenDetails, CallsNameTheirFunctionsByLiterals)
{
    ASSERT_TRUE(compile_php("Foo(1); strlen('x');"));
    ASSERT_EQ(6, op_array->last_literal) << "the last one is return's";
    /* the name as written, for messages; the lower-cased one to look up */
    EXPECT_EQ("Foo", string_literal(0));
    EXPECT_EQ(0u, op_array->literals[0].hash_value);
    EXPECT_EQ(0u, op_array->literals[0].cache_slot);
    EXPECT_EQ("foo", string_literal(1));
    EXPECT_EQ(hash_of("foo"), op_array->literals[1].hash_value);
    EXPECT_EQ(1, Z_LVAL_P(literal(2)));
    EXPECT_EQ("x", string_literal(3));
    EXPECT_EQ("strlen", string_literal(4));
    EXPECT_EQ(hash_of("strlen"), op_array->literals[4].hash_value);
    EXPECT_EQ(1u, op_array->literals[4].cache_slot);
    EXPECT_EQ(2, op_array->last_cache_slot);
    /* literals are shared with whoever reads them */
    EXPECT_EQ(2u, Z_REFCOUNT_P(literal(0)));
    EXPECT_TRUE(Z_ISREF_P(literal(0)));

    // The ops are 0 INIT_FCALL_BY_NAME, 1 SEND_VAL, 2 DO_FCALL_BY_NAME, 3 SEND_VAL and 4 DO_FCALL.
    // A send op carries the opcode of the call it belongs to in its extended value.
    const zend_op *send = &op_array->opcodes[1];
    EXPECT_EQ(ZEND_SEND_VAL, send->opcode);
    EXPECT_EQ((ulong) ZEND_DO_FCALL_BY_NAME, send->extended_value);
    EXPECT_EQ(1u, op_array->opcodes[2].extended_value) << "the argument count";
    EXPECT_EQ((ulong) ZEND_DO_FCALL, op_array->opcodes[3].extended_value);
    EXPECT_EQ(IS_CONST, op_array->opcodes[4].op1_type);
    EXPECT_EQ(literal(4), op_array->opcodes[4].op1.zv) << "pass_two points at the literal";
}

// Each constant adds three literals: the name as written, the name to look up and its lower-cased
// form for constants that ignore case. Two constants and the return value make 3 + 3 + 1 = 7, and
// Bar's begin at 3.
TEST_F(CodegenDetails, ConstantsAreLookedUpByThreeNames)
{
    ASSERT_TRUE(compile_php("echo Foo, \\Bar;"));
    ASSERT_EQ(7, op_array->last_literal);
    EXPECT_EQ("Foo", string_literal(0));
    EXPECT_EQ(0u, op_array->literals[0].cache_slot);
    EXPECT_EQ("Foo", string_literal(1));
    EXPECT_EQ(hash_of("Foo"), op_array->literals[1].hash_value);
    EXPECT_EQ("foo", string_literal(2));
    EXPECT_EQ("Bar", string_literal(3));
    EXPECT_EQ((ulong) IS_CONSTANT_UNQUALIFIED, op_array->opcodes[0].extended_value);
    EXPECT_EQ(0u, op_array->opcodes[2].extended_value) << "written fully qualified";
}

// PHP_INT_MAX becomes a literal by default; with the option set it is fetched at run time, though
// null is still put in directly.
TEST_F(CodegenDetails, PersistentConstantsAreSubstitutedUnlessAskedNotTo)
{
    ASSERT_TRUE(compile_php("echo PHP_INT_MAX;"));
    EXPECT_EQ(ZEND_ECHO, op_array->opcodes[0].opcode);
    EXPECT_EQ(LONG_MAX, Z_LVAL_P(literal(0)));
    // The member is about to be overwritten, and tear-down frees only the op array it holds then.
    free_op_array(op_array);

    CG(compiler_options) |= ZEND_COMPILE_NO_CONSTANT_SUBSTITUTION;
    op_array = compile("<?php echo PHP_INT_MAX, null;");
    // The option is cleared before the assertion, which may leave the test early.
    CG(compiler_options) &= ~ZEND_COMPILE_NO_CONSTANT_SUBSTITUTION;
    ASSERT_TRUE(op_array);
    EXPECT_EQ("FETCH_CONSTANT - CONST >T0; ECHO T0; ECHO CONST; RETURN CONST; HANDLE_EXCEPTION",
              dump_ops(op_array));
}

// $_SERVER is fetched by name and so needs a literal with a hash, while $a is a compiled variable
// whose name and hash live in vars. It is used twice but entered once, so last_var is 1.
TEST_F(CodegenDetails, VariablesByNameCarryTheirHash)
{
    ASSERT_TRUE(compile_php("$_SERVER; $a['k']; $a['7'];"));
    EXPECT_EQ("_SERVER", string_literal(0));
    EXPECT_EQ(hash_of("_SERVER"), op_array->literals[0].hash_value);
    EXPECT_EQ((ulong) ZEND_FETCH_GLOBAL, op_array->opcodes[0].extended_value);
    EXPECT_EQ(hash_of("k"), op_array->literals[1].hash_value);
    EXPECT_EQ(IS_LONG, Z_TYPE_P(literal(2))) << "a numeric key is a number";
    EXPECT_EQ(7, Z_LVAL_P(literal(2)));
    ASSERT_EQ(1, op_array->last_var);
    EXPECT_STREQ("a", op_array->vars[0].name);
    EXPECT_EQ(hash_of("a"), op_array->vars[0].hash_value);
}

// T counts temporaries and variable results together: the sum, its assignment, the string and its
// assignment make 4. Since $this can be variable 0, as in the second snippet, "not used" has to be
// -1.
TEST_F(CodegenDetails, TemporariesAndCompiledVariablesAreCounted)
{
    ASSERT_TRUE(compile_php("$a = $b + 1; $c = \"x$a\";"));
    EXPECT_EQ(4u, op_array->T);
    EXPECT_EQ(3, op_array->last_var);
    EXPECT_EQ((zend_uint) -1, op_array->this_var);
    free_op_array(op_array);

    op_array = compile("<?php echo $this;");
    ASSERT_TRUE(op_array);
    EXPECT_EQ(0u, op_array->this_var);
    EXPECT_STREQ("this", op_array->vars[0].name);
}

// Entries are made in the order the loops open: 0 while, 1 foreach, 2 switch, 3 for, 4 do. Each
// names the entry around it as parent, or -1 at the outermost level, so the two nests give 2 to 1
// to 0 and 4 to 3.
TEST_F(CodegenDetails, LoopsAreEnteredInTheLoopTable)
{
    ASSERT_TRUE(compile_php("while ($a) { foreach ($b as $c) { switch ($c) { case 1: break 3; } } }"
                            " for (;;) { do { continue 2; } while (0); }"));
    ASSERT_EQ(5, op_array->last_brk_cont);
    const zend_brk_cont_element *loops = op_array->brk_cont_array;
    /* while: no value of its own to free */
    EXPECT_EQ(-1, loops[0].start);
    EXPECT_EQ(0, loops[0].cont);
    EXPECT_EQ(-1, loops[0].parent);
    EXPECT_EQ(ZEND_JMPZ, op_array->opcodes[0].opcode);
    // Jump operands are addresses by now, while the loop table still holds op numbers, so the
    // number is turned into an address to compare.
    EXPECT_EQ(&op_array->opcodes[loops[0].brk], op_array->opcodes[0].op2.jmp_addr);
    /* foreach: the body starts after the assignments, continue fetches */
    EXPECT_EQ(5, loops[1].start);
    EXPECT_EQ(2, loops[1].cont);
    EXPECT_EQ(ZEND_SWITCH_FREE, op_array->opcodes[loops[1].brk].opcode);
    EXPECT_EQ(0, loops[1].parent);
    /* switch: break and continue both leave it */
    EXPECT_EQ(5, loops[2].start);
    EXPECT_EQ(loops[2].brk, loops[2].cont);
    EXPECT_EQ(1, loops[2].parent);
    EXPECT_EQ(-1, loops[3].parent);
    EXPECT_EQ(3, loops[4].parent);

    // The counters make sure that both ops were met; without them the checks in the loop would
    // pass if neither opcode turned up.
    int brk = 0, cont = 0;
    for (zend_uint i = 0; i < op_array->last; i++) {
        const zend_op *opline = &op_array->opcodes[i];
        if (opline->opcode == ZEND_BRK) {
            // op1 names the innermost loop and op2 the number of levels. "break 3" starts at entry
            // 2 and goes over 1 to 0, the while; "continue 2" starts at 4 and ends at 3, the for.
            EXPECT_EQ(2u, opline->op1.opline_num);
            EXPECT_EQ(3, Z_LVAL_P(opline->op2.zv));
            brk++;
        } else if (opline->opcode == ZEND_CONT) {
            EXPECT_EQ(4u, opline->op1.opline_num);
            EXPECT_EQ(2, Z_LVAL_P(opline->op2.zv));
            cont++;
        }
    }
    EXPECT_EQ(1, brk);
    EXPECT_EQ(1, cont);
}

// The indexes come from this layout: 0-1 isset and its FREE, 2-8 the foreach, 9-10 global, 11-12
// the cast and its FREE, 13-14 the reference assignment, 15 the include. Whole values are
// compared, so a flag too many fails as well as a missing one.
TEST_F(CodegenDetails, ExtendedValuesSayHowOperandsAreUsed)
{
    ASSERT_TRUE(compile_php("isset($a); foreach ($a as $k => &$v) {} global $g; (string) $a;"
                            " $x = &$y[0]; include_once 'f';"));
    const zend_op *ops = op_array->opcodes;
    EXPECT_EQ((ulong) (ZEND_FETCH_LOCAL | ZEND_QUICK_SET | ZEND_ISSET), ops[0].extended_value);
    EXPECT_EQ((ulong) (ZEND_FE_RESET_VARIABLE | ZEND_FE_RESET_REFERENCE), ops[2].extended_value);
    EXPECT_EQ((ulong) (ZEND_FE_FETCH_BYREF | ZEND_FE_FETCH_WITH_KEY), ops[3].extended_value);
    EXPECT_EQ(1u, ops[8].extended_value) << "the array copy's SWITCH_FREE";
    EXPECT_EQ(ZEND_FETCH_W, ops[9].opcode);
    EXPECT_EQ((ulong) ZEND_FETCH_GLOBAL_LOCK, ops[9].extended_value);
    EXPECT_EQ(ZEND_ASSIGN_REF, ops[10].opcode);
    EXPECT_EQ(IS_UNUSED | EXT_TYPE_UNUSED, ops[10].result_type);
    EXPECT_EQ((ulong) IS_STRING, ops[11].extended_value);
    EXPECT_EQ((ulong) ZEND_FETCH_MAKE_REF, ops[13].extended_value);
    EXPECT_EQ((ulong) ZEND_INCLUDE_ONCE, ops[15].extended_value);
}

// The function is stored under its lower-cased name but keeps the spelling "Top" for display. Only
// $a has no default, so one of the three arguments is required.
TEST_F(CodegenDetails, TopLevelFunctionsAreBoundAtOnce)
{
    ASSERT_TRUE(compile_php("function Top($a, array &$b = null, Foo $c = NULL) { return 1; }"));
    EXPECT_EQ(ZEND_NOP, op_array->opcodes[0].opcode);
    EXPECT_EQ(IS_NULL, Z_TYPE_P(literal(0))) << "the run-time key's literal";
    EXPECT_EQ(2, op_array->last_literal) << "the name's is gone, return's follows";

    zend_op_array *f = function("top");
    ASSERT_TRUE(f);
    EXPECT_STREQ("Top", f->function_name);
    EXPECT_STREQ("test.php", f->filename);
    EXPECT_EQ(1u, f->line_start);
    EXPECT_EQ(3u, f->num_args);
    EXPECT_EQ(1u, f->required_num_args);
    // The first RETURN is the one in the source; the second is added at the end of the function
    // whether or not it can be reached.
    EXPECT_EQ("RECV >CV0; RECV_INIT - CONST >CV1; RECV_INIT - CONST >CV2; RETURN CONST; "
              "RETURN CONST; HANDLE_EXCEPTION",
              dump_ops(f));
    // RECV ops number arguments from 1 but arg_info counts from 0, so argument 2, $b, is
    // arg_info[1].
    EXPECT_EQ(1u, f->opcodes[0].op1.num);
    EXPECT_EQ(2u, f->opcodes[1].op1.num);
    EXPECT_STREQ("b", f->arg_info[1].name);
    EXPECT_EQ(IS_ARRAY, f->arg_info[1].type_hint);
    EXPECT_EQ(ZEND_SEND_BY_REF, f->arg_info[1].pass_by_reference);
    // A default of null, in either case of letters, lets a hinted argument take null; $a may be
    // null because it has no hint.
    EXPECT_TRUE(f->arg_info[1].allow_null);
    EXPECT_STREQ("Foo", f->arg_info[2].class_name);
    EXPECT_TRUE(f->arg_info[2].allow_null);
    EXPECT_TRUE(f->arg_info[0].allow_null);
    EXPECT_EQ(0, f->arg_info[0].type_hint);
}

// A function inside an if must not exist until its declaration runs. It is kept in the function
// table under a made-up key, and the op carries that key in op1 and the real name in op2.
TEST_F(CodegenDetails, ConditionalFunctionsWaitUnderTheirKey)
{
    ASSERT_TRUE(compile_php("if ($x) { function cond() {} }"));
    const zend_op *declare = &op_array->opcodes[1];
    ASSERT_EQ(ZEND_DECLARE_FUNCTION, declare->opcode);
    EXPECT_EQ((ulong) ZEND_DECLARE_FUNCTION, declare->extended_value);
    EXPECT_EQ("cond", std::string(Z_STRVAL_P(declare->op2.zv)));
    EXPECT_EQ(hash_of("cond"), ((zend_literal *) declare->op2.zv)->hash_value);

    const zval *key = declare->op1.zv;
    // The key starts with a NUL, so it has to be copied with its length; as a C string it would be
    // empty.
    std::string text(Z_STRVAL_P(key), Z_STRLEN_P(key));
    EXPECT_EQ('\0', text[0]);
    // The 13 bytes are the NUL, 4 for "cond" and 8 for "test.php". The key goes on after them, so
    // just its beginning is compared.
    EXPECT_EQ(0u, text.find(std::string("\0condtest.php", 13)));
    // This hash covers the key's stored length without one more byte, unlike hash_of(), to agree
    // with the length used for the lookup below. The cast works because the zval is the first
    // member of zend_literal.
    EXPECT_EQ(zend_hash_func(Z_STRVAL_P(key), Z_STRLEN_P(key)), ((zend_literal *) key)->hash_value);
    EXPECT_FALSE(function("cond"));
    zend_function *f;
    ASSERT_EQ(SUCCESS, zend_hash_find(CG(function_table), Z_STRVAL_P(key), Z_STRLEN_P(key),
                                      (void **) &f));
    EXPECT_STREQ("cond", f->common.function_name);
}

// Each static variable is fetched by name from the function's own table and bound to its local
// variable by reference, so that writes reach the stored value.
TEST_F(CodegenDetails, StaticVariablesHoldTheirInitialValues)
{
    ASSERT_TRUE(compile_php("function s() { static $n = 1, $m, $k = array(FOO => -2); }"));
    zend_op_array *f = function("s");
    ASSERT_TRUE(f);
    EXPECT_EQ("FETCH_W CONST >V0; ASSIGN_REF CV0 V0; FETCH_W CONST >V1; ASSIGN_REF CV1 V1; "
              "FETCH_W CONST >V2; ASSIGN_REF CV2 V2; RETURN CONST; HANDLE_EXCEPTION",
              dump_ops(f));
    EXPECT_EQ((ulong) ZEND_FETCH_STATIC, f->opcodes[0].extended_value);
    ASSERT_TRUE(f->static_variables);
    zval **value;
    // The key length counts the closing NUL, so a name of one letter has length 2.
    ASSERT_EQ(SUCCESS, zend_hash_find(f->static_variables, "n", 2, (void **) &value));
    EXPECT_EQ(1, Z_LVAL_PP(value));
    ASSERT_EQ(SUCCESS, zend_hash_find(f->static_variables, "m", 2, (void **) &value));
    EXPECT_EQ(IS_NULL, Z_TYPE_PP(value));
    ASSERT_EQ(SUCCESS, zend_hash_find(f->static_variables, "k", 2, (void **) &value));
    EXPECT_EQ(IS_CONSTANT_ARRAY, Z_TYPE_PP(value)) << "resolved when first used";
}

// Eval code needs no opening tag, and __FILE__ gives the description passed as the file name.
// Without a return of its own it yields null, where a script yields 1.
TEST_F(CodegenDetails, EvalCodeStartsInCodeAndReturnsNull)
{
    zval source;
    ZVAL_STRING(&source, "echo __FILE__;", 1);
    op_array = zend_compile_string(&source, (char *) "test.php(4) : eval()'d code", tsrm_ls);
    // ZVAL_STRING duplicated the text, so it is released here, ahead of the assertion that may end
    // the test, and source can be filled again below.
    zval_dtor(&source);
    ASSERT_TRUE(op_array);
    EXPECT_EQ(ZEND_EVAL_CODE, op_array->type);
    EXPECT_EQ("ECHO CONST; RETURN CONST; HANDLE_EXCEPTION", dump_ops(op_array));
    EXPECT_EQ("test.php(4) : eval()'d code", string_literal(0));
    EXPECT_EQ(IS_NULL, Z_TYPE_P(literal(1)));

    ZVAL_STRING(&source, "echo 1 +;", 1);
    EXPECT_FALSE(zend_compile_string(&source, (char *) "x", tsrm_ls));
    zval_dtor(&source);
    // The count of exactly one also shows that the first, valid snippet raised no error.
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(E_PARSE, errors[0].type);
    EXPECT_EQ("syntax error, unexpected ';'", errors[0].message);
}

// The option puts an EXT_STMT before each statement and a pair of marks around the call, opening
// after its INIT op. It is cleared before the assertion, so a failed compile does not leave it
// set.
TEST_F(CodegenDetails, ExtendedInfoMarksStatementsAndCalls)
{
    CG(compiler_options) |= ZEND_COMPILE_EXTENDED_INFO;
    op_array = compile("<?php $a = 1; f();");
    CG(compiler_options) &= ~ZEND_COMPILE_EXTENDED_INFO;
    ASSERT_TRUE(op_array);
    EXPECT_EQ("EXT_STMT; ASSIGN CV0 CONST >V0!; EXT_STMT; INIT_FCALL_BY_NAME - CONST; "
              "EXT_FCALL_BEGIN; DO_FCALL_BY_NAME >V1!; EXT_FCALL_END; RETURN CONST; "
              "HANDLE_EXCEPTION",
              dump_ops(op_array));
    EXPECT_EQ(1u, op_array->opcodes[0].lineno);
}

// With ticks=0, echo 1 gets no TICKS op inside its block; the one after it belongs to the declare
// statement itself, when the outer value of 2 applies again.
TEST_F(CodegenDetails, TicksFollowEveryStatement)
{
    ASSERT_TRUE(compile_php("declare(ticks=2); $a = 1; declare(ticks=0) { echo 1; } echo 2;"));
    /* the empty statement of the first declare ticks, and the declare too */
    EXPECT_EQ("TICKS; TICKS; ASSIGN CV0 CONST >V0!; TICKS; ECHO CONST; TICKS; ECHO CONST; TICKS; "
              "RETURN CONST; HANDLE_EXCEPTION",
              dump_ops(op_array));
    EXPECT_EQ(2u, op_array->opcodes[0].extended_value);
}

// Compares the memory in use around a compile. The snippet mixes constructs that need bookkeeping
// while compiling, such as nested loops, list(), interpolation, silence, static and goto.
TEST_F(CodegenDetails, CompilingKeepsNothingButTheOpArray)
{
    const char *code = "<?php $a = array(1, 'x' => \"v$b\"); foreach ($a as $k => $v) {"
                       " switch ($v) { case 1: break 2; } } list($c, list($d)) = f($a[0], $e);"
                       " $s = @$g['y']; static $t = array(A => 1); unset($h);"
                       " a: if ($i ?: 1) goto a;";

    // A first round lets the engine allocate what it keeps after compiling, so that this does not
    // count as a leak in the measured round.
    free_op_array(compile(code));
    size_t before = zend_memory_usage(0, tsrm_ls);
    op_array = compile(code);
    ASSERT_TRUE(op_array);
    free_op_array(op_array);
    // Already freed above, so tear-down must not see the pointer again.
    op_array = NULL;
    EXPECT_EQ(before, zend_memory_usage(0, tsrm_ls));

    /* nor does a compile that fails half-way */
    EXPECT_FALSE(compile("<?php $a = array(1, \"x$b\"); foreach ($a as $v) { $this = 1; }"));
    EXPECT_EQ(before, zend_memory_usage(0, tsrm_ls));
}

// The ops are 0-1 the call, 2 JMP, 3 CATCH, 4 ECHO, 5 JMP, 6 CATCH, 7 ECHO. When class A does not
// match, op 3 passes on to 6, its extended value.
TEST_F(CodegenDetails, CatchBlocksChainToTheNextOne)
{
    ASSERT_TRUE(compile_php("try { f(); } catch (A $e) { echo 1; } catch (B $e) { echo 2; }"));
    ASSERT_EQ(1, op_array->last_try_catch);
    EXPECT_EQ(0u, op_array->try_catch_array[0].try_op);
    EXPECT_EQ(3u, op_array->try_catch_array[0].catch_op);
    const zend_op *first = &op_array->opcodes[3], *second = &op_array->opcodes[6];
    EXPECT_EQ(6u, first->extended_value);
    EXPECT_EQ(0u, first->result.num);
    EXPECT_EQ(8u, second->extended_value) << "past the blocks";
    EXPECT_EQ(1u, second->result.num) << "the last catch";
    /* the class as written, then as it is looked up */
    const zend_literal *name = (const zend_literal *) first->op1.zv;
    EXPECT_EQ("A", std::string(Z_STRVAL(name[0].constant)));
    EXPECT_EQ(1u, name[0].cache_slot) << "after the call's";
    EXPECT_EQ("a", std::string(Z_STRVAL(name[1].constant)));
    EXPECT_EQ(hash_of("a"), name[1].hash_value);
}

// The closure is found through the key in op1; having no name to be declared under, it leaves op2
// unused. In its body $b is fetched for reading and assigned, while $c is fetched for writing and
// bound by reference.
TEST_F(CodegenDetails, ClosuresKeepTheirVariablesStatic)
{
    ASSERT_TRUE(compile_php("$f = function ($a) use ($b, &$c) { return __FUNCTION__; };"));
    const zend_op *declare = &op_array->opcodes[0];
    ASSERT_EQ(ZEND_DECLARE_LAMBDA_FUNCTION, declare->opcode);
    EXPECT_EQ(IS_UNUSED, declare->op2_type);
    zend_function *closure;
    ASSERT_EQ(SUCCESS, zend_hash_find(CG(function_table), Z_STRVAL_P(declare->op1.zv),
                                      Z_STRLEN_P(declare->op1.zv), (void **) &closure));
    zend_op_array *f = &closure->op_array;
    EXPECT_STREQ("{closure}", f->function_name);
    EXPECT_TRUE(f->fn_flags & ZEND_ACC_CLOSURE);
    EXPECT_EQ("RECV >CV0; FETCH_R CONST >V0; ASSIGN CV1 V0 >V1!; FETCH_W CONST >V2; "
              "ASSIGN_REF CV2 V2; RETURN CONST; RETURN CONST; HANDLE_EXCEPTION",
              dump_ops(f));
    EXPECT_EQ((ulong) ZEND_FETCH_STATIC, f->opcodes[1].extended_value);
    EXPECT_STREQ("{closure}", Z_STRVAL_P(f->opcodes[5].op1.zv));
    zval **value;
    ASSERT_EQ(SUCCESS, zend_hash_find(f->static_variables, "b", 2, (void **) &value));
    // The values are null with a flag in the type that tells how the variable is to be captured,
    // by value for $b and by reference for $c. The real values are filled in when the closure is
    // created.
    EXPECT_EQ(IS_NULL | IS_LEXICAL_VAR, Z_TYPE_PP(value));
    ASSERT_EQ(SUCCESS, zend_hash_find(f->static_variables, "c", 2, (void **) &value));
    EXPECT_EQ(IS_NULL | IS_LEXICAL_REF, Z_TYPE_PP(value));
}
