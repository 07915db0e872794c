/*
** test_calls.cpp: calls. Arguments by value and by reference, decided by
** the compiler or at run time, missing arguments and defaults (constants
** included, without touching the literal), recursion without C recursion,
** static and global variables, returns by reference, run-time function
** declarations, calls from C, and the call errors.
*/
#include "op_builder.h"
#include "vm_env.h"
#include "vm_snippets.h"

// Callees are built in their own op_builder and put into the function table with declare(); a
// second builder then holds the script that calls them. Arguments are sent one op at a time before
// the call op, either to a function known in advance or after ZEND_INIT_FCALL_BY_NAME has looked
// it up, and the tests cover both routes because they decide on references at different moments.
// Heap baselines are taken after the declarations, since declared functions outlive the run. Some
// tests go below the ops and prepare literals, static variables, table entries or the executor
// hooks by hand.
class Calls : public VmTest {
protected:
    /* function add($x, $y) { return $x + $y; }, declared on lines 1-2 */
    void declare_add(void)
    {
        op_builder f("add");
        operand t = f.tmp();

        // The order of the param() calls sets the argument numbers, so $x is argument 1 and $y
        // argument 2.
        f.param("x");
        f.param("y");
        f.line(2);
        f.op(ZEND_ADD, t, f.cv("x"), f.cv("y"));
        f.op(ZEND_RETURN, none, t);
        f.ret();
        f.declare();
    }

    /* function inc(&$x) { $x++; } */
    void declare_inc(void)
    {
        op_builder f("inc");

        // none means there is no default, and true makes the parameter a reference.
        f.param("x", none, true);
        f.op(ZEND_POST_INC, f.tmp(), f.cv("x"));
        f.ret();
        f.declare();
    }

    // Names are stored in lower case with their terminating null counted in the key length, hence
    // the + 1. The result points into the table, which keeps ownership, and is NULL for an unknown
    // name.
    zend_op_array *function(const char *lcname)
    {
        zend_function *f = NULL;

        zend_hash_find(EG(function_table), lcname, strlen(lcname) + 1, (void **) &f);
        return f ? &f->op_array : NULL;
    }
};

TEST_F(Calls, KnownAndDynamicCallsPassArgumentsAndReturnAValue)
{
    declare_add();
    size_t before = heap();
    op_builder b;
    operand a = b.cv("a"), r = b.var();

    echo(b, call(b, "add", {b.lit(1), b.lit(2)}));
    /* $a = 10; echo ADD($a, 5); the compiler did not know the function */
    assign(b, a, b.lit(10));
    // The name is looked up without regard to case, so ADD finds add. Each send below carries its
    // argument number, counted from 1, in op2, and the call op carries the number of arguments.
    b.op(ZEND_INIT_FCALL_BY_NAME, none, none, b.lit_function("ADD"));
    b.op(ZEND_SEND_VAR, none, a, {IS_UNUSED, 1}, ZEND_DO_FCALL_BY_NAME);
    b.op(ZEND_SEND_VAL, none, b.lit(5), {IS_UNUSED, 2}, ZEND_DO_FCALL_BY_NAME);
    b.op(ZEND_DO_FCALL_BY_NAME, r, none, none, 2);
    echo(b, r);
    /* a call of a built-in function, its result dropped, then one used */
    call(b, "strlen", {b.lit_str("abc")}, false);
    echo(b, call(b, "strlen", {b.lit_str("abcd")}));
    /* $f = '\\StrLen'; echo $f('xy'); */
    operand fname = b.cv("f"), dynamic = b.var();
    // Both the leading backslash and the capitals have to be dropped before the lookup, since the
    // table knows the function as strlen.
    assign(b, fname, b.lit_str("\\StrLen"));
    b.op(ZEND_INIT_FCALL_BY_NAME, none, none, fname);
    b.op(ZEND_SEND_VAL, none, b.lit_str("xy"), {IS_UNUSED, 1}, ZEND_DO_FCALL_BY_NAME);
    b.op(ZEND_DO_FCALL_BY_NAME, dynamic, none, none, 1);
    echo(b, dynamic);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    // The pieces are 3, 15, 4 and 2; the dropped strlen('abc') must add nothing.
    EXPECT_EQ("31542", output());
    EXPECT_EQ("", errors());
    EXPECT_EQ(before, heap());
}

TEST_F(Calls, NestedCallsKeepTheirArgumentsApart)
{
    declare_add();
    op_builder b;
    operand inner = b.var(), outer = b.var();

    /* echo add(1, add(2, 3)); both by name */
    b.op(ZEND_INIT_FCALL_BY_NAME, none, none, b.lit_function("add"));
    b.op(ZEND_SEND_VAL, none, b.lit(1), {IS_UNUSED, 1}, ZEND_DO_FCALL_BY_NAME);
    // The outer call has already received its 1 when the inner one starts. The inner call must
    // take just the 2 and 3 sent after it, then make the outer function current again, giving 1 +
    // (2 + 3) = 6.
    b.op(ZEND_INIT_FCALL_BY_NAME, none, none, b.lit_function("add"));
    b.op(ZEND_SEND_VAL, none, b.lit(2), {IS_UNUSED, 1}, ZEND_DO_FCALL_BY_NAME);
    b.op(ZEND_SEND_VAL, none, b.lit(3), {IS_UNUSED, 2}, ZEND_DO_FCALL_BY_NAME);
    b.op(ZEND_DO_FCALL_BY_NAME, inner, none, none, 2);
    // No compile-time flag is set, so whether to send by reference is read from the function being
    // called. add() takes values, and the call's result passes without a strict-standards message.
    b.op(ZEND_SEND_VAR_NO_REF, none, inner, {IS_UNUSED, 2}, ZEND_ARG_SEND_FUNCTION);
    b.op(ZEND_DO_FCALL_BY_NAME, outer, none, none, 2);
    echo(b, outer);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("6", output());
    EXPECT_EQ("", errors());
}

TEST_F(Calls, MissingArgumentsWarnWithTheCallersLine)
{
    declare_add();
    op_builder b;

    // The caller's line differs from both lines of add(), so the three numbers in the expected
    // text can't be mixed up: 7 for the call, 1 for the definition, 2 for the read of $y.
    b.line(7);
    echo(b, call(b, "add", {b.lit(1)}));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    // A missing argument only warns. $y stays undefined, counts as 0 in the sum, and the call
    // still returns 1.
    EXPECT_EQ("1", output());
    EXPECT_EQ("Warning: Missing argument 2 for add(), called in test.php on line 7 and defined "
              "on line 1\n"
              "Notice: Undefined variable: y on line 2\n",
              errors());
}

TEST_F(Calls, DefaultsAreTakenFromLiteralsThatStayAsCompiled)
{
    /* function d($a = 5, $b = E_NOTICE, $c = array(E_NOTICE), $e = NOPE) { echo $a, $b, $c[0], $e; } */
    op_builder f("d");
    zval c;
    HashTable *ht;
    zval *element;

    f.param("a", f.lit(5));
    ZVAL_STRING(&c, "E_NOTICE", 1);
    // A constant in a default is stored as its name under a special type. The type has to be
    // changed after ZVAL_STRING, which sets it to a plain string.
    Z_TYPE(c) = IS_CONSTANT | IS_CONSTANT_UNQUALIFIED;
    f.param("b", f.lit_zval(c));
    ALLOC_HASHTABLE(ht);
    zend_hash_init(ht, 1, NULL, ZVAL_PTR_DTOR, 0);
    ALLOC_INIT_ZVAL(element);
    ZVAL_STRING(element, "E_NOTICE", 1);
    Z_TYPE_P(element) = IS_CONSTANT | IS_CONSTANT_UNQUALIFIED;
    zend_hash_next_index_insert(ht, &element, sizeof(zval *), NULL);
    // c is reused although nothing frees it, because its former string now belongs to the literal
    // made from it. The same holds for the hash table, which passes to the array literal.
    Z_TYPE(c) = IS_CONSTANT_ARRAY;
    Z_ARRVAL(c) = ht;
    // The number is kept so that the literal can be found again in the declared function after the
    // run.
    zend_uint array_literal = f.lit_zval(c).num;
    f.param("c", {IS_CONST, array_literal});
    ZVAL_STRING(&c, "NOPE", 1);
    Z_TYPE(c) = IS_CONSTANT | IS_CONSTANT_UNQUALIFIED;
    f.param("e", f.lit_zval(c));
    f.line(2);
    echo(f, f.cv("a"));
    echo(f, f.cv("b"));
    echo(f, fetch_dim(f, f.cv("c"), f.lit(0)));
    echo(f, f.cv("e"));
    f.ret();
    f.declare();

    op_builder b;
    b.line(5);
    // Called twice on purpose: the first call takes all four defaults and prints 5, 8, 8, NOPE;
    // the second supplies only $a. If the first had resolved a constant inside the literal itself,
    // the second notice about NOPE would be missing.
    call(b, "d", {}, false);
    call(b, "d", {b.lit(1)}, false);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("588NOPE188NOPE", output());
    EXPECT_EQ("Notice: Use of undefined constant NOPE - assumed 'NOPE' on line 1\n"
              "Notice: Use of undefined constant NOPE - assumed 'NOPE' on line 1\n",
              errors());

    zval *literal = &function("d")->literals[array_literal].constant;
    zval **first;
    ASSERT_EQ(IS_CONSTANT_ARRAY, Z_TYPE_P(literal));
    ASSERT_EQ(SUCCESS, zend_hash_index_find(Z_ARRVAL_P(literal), 0, (void **) &first));
    // The element must still be an unresolved name, so the 8 printed from $c[0] came from a copy
    // made for the call.
    EXPECT_EQ(IS_CONSTANT | IS_CONSTANT_UNQUALIFIED, Z_TYPE_PP(first));
    // A count of 1 shows that no copy of the array still shares this element.
    EXPECT_EQ(1u, Z_REFCOUNT_PP(first));
}

TEST_F(Calls, ReferenceParametersChangeTheCallersVariable)
{
    declare_inc();
    size_t before = heap();
    op_builder b;
    operand n = b.cv("n");

    /* $n = 1; inc($n); (known: SEND_REF) inc($n); (by name: the callee decides) */
    assign(b, n, b.lit(1));
    // With a known callee the choice is already in the opcode, so ZEND_SEND_REF makes the
    // reference without asking. The second call uses ZEND_SEND_VAR, which has to consult the
    // parameter list of inc() at run time; together they take $n from 1 to 3.
    b.op(ZEND_SEND_REF, none, n, {IS_UNUSED, 1}, ZEND_DO_FCALL);
    b.op(ZEND_DO_FCALL, b.unused_var(), b.lit_call("inc"), none, 1);
    b.op(ZEND_INIT_FCALL_BY_NAME, none, none, b.lit_function("inc"));
    b.op(ZEND_SEND_VAR, none, n, {IS_UNUSED, 1}, ZEND_DO_FCALL_BY_NAME);
    b.op(ZEND_DO_FCALL_BY_NAME, b.unused_var(), none, none, 1);
    echo(b, n);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("3", output());
    EXPECT_EQ(before, heap());
}

TEST_F(Calls, ElementsSentToAFunctionThatWantsAReferenceAreFetchedForWriting)
{
    declare_inc();
    size_t before = heap();
    op_builder b;
    operand a = b.cv("a"), t = b.tmp(), element = b.var();

    /* $a = [5]; inc($a[0]); echo $a[0]; the compiler did not know inc */
    b.op(ZEND_INIT_ARRAY, t, b.lit(5));
    assign(b, a, t);
    b.op(ZEND_INIT_FCALL_BY_NAME, none, none, b.lit_function("inc"));
    // The final 1 is the argument number. The fetch asks the pending callee whether that parameter
    // is a reference and, if so, fetches for writing, so the call must be initialised first. A
    // read fetch would increment a copy and leave $a[0] at 5.
    b.op(ZEND_FETCH_DIM_FUNC_ARG, element, a, b.lit(0), 1);
    b.op(ZEND_SEND_VAR, none, element, {IS_UNUSED, 1}, ZEND_DO_FCALL_BY_NAME);
    b.op(ZEND_DO_FCALL_BY_NAME, b.unused_var(), none, none, 1);
    echo(b, fetch_dim(b, a, b.lit(0)));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("6", output());
    EXPECT_EQ(before, heap());
}

TEST_F(Calls, TypeHintsRefuseOtherValues)
{
    op_builder f("needs_array");
    f.param("a");
    // The hint is written straight into the argument description that param() has just created, so
    // it must come after that call.
    f.op_array->arg_info[0].type_hint = IS_ARRAY;
    f.ret();
    f.declare();
    op_builder b;

    call(b, "needs_array", {b.lit_str("no")}, false);
    b.ret();
    // The error is catchable, but the script has set no handler, so it ends the run like a fatal
    // one.
    EXPECT_FALSE(run(b.finish()));
    EXPECT_EQ("Catchable fatal error: Argument 1 passed to needs_array() must be of the type "
              "array, string given, called in test.php on line 1 and defined on line 1\n",
              errors());
}

/* function f() { $a = 1; $n = 'a'; echo $$n; $$n = 2; echo $a; } */
TEST_F(Calls, VariableVariablesGiveAFunctionASymbolTable)
{
    op_builder f("f");
    operand a = f.cv("a"), n = f.cv("n"), r = f.var(), w = f.var();
    assign(f, a, f.lit(1));
    assign(f, n, f.lit_str("a"));
    // A function normally keeps its variables in compiled slots alone. A lookup by name needs a
    // symbol table, and $a, assigned before it exists, must be reachable through it.
    f.op(ZEND_FETCH_R, r, n, none, ZEND_FETCH_LOCAL);
    echo(f, r);
    // The write by name must land in the same value as the compiled $a, so that the echo
    // afterwards prints 2 and not 1.
    f.op(ZEND_FETCH_W, w, n, none, ZEND_FETCH_LOCAL);
    assign(f, w, f.lit(2));
    echo(f, a);
    f.ret();
    f.declare();

    size_t before = heap();
    op_builder b;
    call(b, "f", {}, false);
    // The second call must start afresh: its output is again 12, with nothing left from the table
    // used by the first.
    call(b, "f", {}, false);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("1212", output());
    EXPECT_EQ("", errors());
    EXPECT_EQ(before, heap());
}

/* function first($a) { foreach ($a as $v) { return $v; } } echo first([7, 8]); */
TEST_F(Calls, ReturningFromInsideAForeachFreesItsArray)
{
    op_builder f("first");
    operand a = f.cv("a"), v = f.cv("v");
    f.param("a");
    foreach_loop loop = foreach_begin(f, a, v);
    // Returning jumps past the end of the loop, where the walked array would normally be released,
    // so it is released here first. The flag marks this as a free on the way out; the loop's own
    // cleanup remains in place for when it runs to its end.
    f.op(ZEND_SWITCH_FREE, none, loop.walk, none,
         ZEND_FE_RESET_VARIABLE | EXT_TYPE_FREE_ON_RETURN);
    f.op(ZEND_RETURN, none, v);
    foreach_end(f, loop);
    f.ret();
    f.declare();

    size_t before = heap();
    op_builder b;
    operand t = b.tmp();
    b.op(ZEND_INIT_ARRAY, t, b.lit(7));
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit(8));
    b.op(ZEND_SEND_VAL, none, t, {IS_UNUSED, 1}, ZEND_DO_FCALL);
    operand r = b.var();
    b.op(ZEND_DO_FCALL, r, b.lit_call("first"), none, 1);
    echo(b, r);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("7", output());
    EXPECT_EQ(before, heap());
}

static int executions;
static void counting_execute(zend_op_array *op_array, void ***tsrm_ls)
{
    // Counts the entry and hands over to the standard executor, so scripts behave as usual while
    // the hook is in place.
    executions++;
    execute(op_array, tsrm_ls);
}

TEST_F(Calls, AReplacedExecutorRunsEveryUserFunction)
{
    declare_add();
    op_builder b;

    echo(b, call(b, "add", {b.lit(2), b.lit(3)}));
    echo(b, call(b, "strlen", {b.lit_str("abc")}));
    b.ret();
    executions = 0;
    // With a replaced zend_execute, calls of user functions have to go through the hook instead of
    // being run inside the current loop. The internal hook is set as well, so strlen() takes the
    // hooked path for built-in functions.
    zend_execute = counting_execute;
    zend_execute_internal = execute_internal;
    bool completed = run(b.finish());
    // The hooks are global and are put back before the first assertion, because a failing
    // ASSERT_TRUE returns at once and would leave them set for later tests.
    zend_execute = execute;
    zend_execute_internal = NULL;
    ASSERT_TRUE(completed);
    EXPECT_EQ("53", output());
    // One for the script itself and one for add(); strlen() is a built-in function and does not
    // pass through zend_execute.
    EXPECT_EQ(2, executions);
}

TEST_F(Calls, ValuesSentWhereAReferenceIsWantedAreRefusedOrCopied)
{
    declare_inc();
    op_builder b1, b2;

    /* inc(1); the compiler did not know inc */
    b1.op(ZEND_INIT_FCALL_BY_NAME, none, none, b1.lit_function("inc"));
    // A literal has no variable behind it that could be changed, so this send is fatal once the
    // callee turns out to want a reference, and inc() does not run.
    b1.op(ZEND_SEND_VAL, none, b1.lit(1), {IS_UNUSED, 1}, ZEND_DO_FCALL_BY_NAME);
    b1.op(ZEND_DO_FCALL_BY_NAME, b1.unused_var(), none, none, 1);
    b1.ret();
    EXPECT_FALSE(run(b1.finish()));
    EXPECT_EQ("Fatal error: Cannot pass parameter 1 by reference on line 1\n", errors());

    /* inc(strlen('ab')); a call's value where a variable belongs */
    operand len = call(b2, "strlen", {b2.lit_str("ab")});
    // The flags say that the callee was known, that it wants a reference and that the value comes
    // from a function call. strlen() returns a plain value, so a copy is sent with a
    // strict-standards message and the script completes.
    b2.op(ZEND_SEND_VAR_NO_REF, none, len, {IS_UNUSED, 1},
          ZEND_ARG_COMPILE_TIME_BOUND | ZEND_ARG_SEND_BY_REF | ZEND_ARG_SEND_FUNCTION);
    b2.op(ZEND_DO_FCALL, b2.unused_var(), b2.lit_call("inc"), none, 1);
    b2.ret();
    EXPECT_TRUE(run(b2.finish()));
    EXPECT_EQ("Strict Standards: Only variables should be passed by reference on line 1\n",
              errors());
}

TEST_F(Calls, UndefinedFunctionsAreFatal)
{
    op_builder b;

    // The message keeps the spelling Nope, though the lookup itself ignores case.
    b.op(ZEND_INIT_FCALL_BY_NAME, none, none, b.lit_function("Nope"));
    b.op(ZEND_DO_FCALL_BY_NAME, b.unused_var(), none, none, 0);
    b.ret();
    EXPECT_FALSE(run(b.finish()));
    EXPECT_EQ("Fatal error: Call to undefined function Nope() on line 1\n", errors());
}

/* function depth($n) { return $n ? 1 + depth($n - 1) : 0; } */
TEST_F(Calls, RecursionRunsInTheLoopNotOnTheCStack)
{
    op_builder f("depth");
    operand n = f.cv("n"), less = f.tmp(), sum = f.tmp();

    f.param("n");
    // The target isn't known yet, so the op's number is kept and its jump is filled in once the
    // final return is about to be added.
    zend_uint j = f.op(ZEND_JMPZ, none, n);
    f.op(ZEND_SUB, less, n, f.lit(1));
    // The callee is the function still being built. That is no problem, since the name is looked
    // up when the call runs, and by then it has been declared.
    operand deeper = call(f, "depth", {less});
    f.op(ZEND_ADD, sum, f.lit(1), deeper);
    f.op(ZEND_RETURN, none, sum);
    // next() is the number of the op added right after this, the return of 0, which ends the
    // recursion when $n reaches 0.
    f.at(j).op2.opline_num = f.next();
    f.op(ZEND_RETURN, none, f.lit(0));
    f.declare();

    op_builder b;
    // 200000 nested calls would overrun an ordinary C stack if each one took a C frame of the
    // executor, so finishing at all is the main point of the test; the sum confirms that every
    // level returned.
    echo(b, call(b, "depth", {b.lit(200000)}));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("200000", output());
}

/* function counter() { static $n = 0; static $k = E_NOTICE; $n++; echo $n, $k; } */
TEST_F(Calls, StaticVariablesKeepTheirValueBetweenCalls)
{
    op_builder f("counter");
    operand n = f.cv("n"), k = f.cv("k"), vn = f.var(), vk = f.var();
    zval *initial;

    // The table is made by hand and owns the values put into it, so initial can be pointed at a
    // new value after each insert. The key length of 2 is the one letter and its terminating null.
    ALLOC_HASHTABLE(f.op_array->static_variables);
    zend_hash_init(f.op_array->static_variables, 2, NULL, ZVAL_PTR_DTOR, 0);
    ALLOC_INIT_ZVAL(initial);
    ZVAL_LONG(initial, 0);
    zend_hash_update(f.op_array->static_variables, "n", 2, &initial, sizeof(zval *), NULL);
    ALLOC_INIT_ZVAL(initial);
    ZVAL_STRING(initial, "E_NOTICE", 1);
    Z_TYPE_P(initial) = IS_CONSTANT | IS_CONSTANT_UNQUALIFIED;
    zend_hash_update(f.op_array->static_variables, "k", 2, &initial, sizeof(zval *), NULL);
    // The fetch for writing delivers the stored static value, and the reference assignment binds
    // the local $n to it. The increment therefore reaches the table and is still there in the next
    // call; a plain assignment would count from 0 every time.
    f.op(ZEND_FETCH_W, vn, f.lit_str("n", true), none, ZEND_FETCH_STATIC);
    f.op(ZEND_ASSIGN_REF, f.unused_var(), n, vn);
    // The stored value is still the name E_NOTICE on the first call and has to be resolved before
    // use. It prints as 8 in each round, so the three calls give 18, 28 and 38.
    f.op(ZEND_FETCH_W, vk, f.lit_str("k", true), none, ZEND_FETCH_STATIC);
    f.op(ZEND_ASSIGN_REF, f.unused_var(), k, vk);
    f.op(ZEND_PRE_INC, f.unused_var(), n);
    echo(f, n);
    echo(f, k);
    f.ret();
    f.declare();

    op_builder b;
    for (int i = 0; i < 3; i++) {
        call(b, "counter", {}, false);
    }
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("182838", output());
}

/* function g() { global $G; $G .= '!'; } function &r() { global $G; return $G; } */
TEST_F(Calls, GlobalsAndReturnsByReferenceReachTheGlobalVariable)
{
    op_builder g("g");
    operand gv = g.var();
    // This is global $G: the fetch finds the entry in the global table, and the assignment after
    // it makes the function's own $G a reference to it, so that '!' is appended to the global.
    g.op(ZEND_FETCH_W, gv, g.lit_str("G", true), none, ZEND_FETCH_GLOBAL_LOCK);
    g.op(ZEND_ASSIGN_REF, g.unused_var(), g.cv("G"), gv);
    g.op(ZEND_ASSIGN_CONCAT, g.unused_var(), g.cv("G"), g.lit_str("!"));
    g.ret();
    g.declare();

    op_builder r("r");
    operand rv = r.var();
    r.returns_reference();
    r.op(ZEND_FETCH_W, rv, r.lit_str("G", true), none, ZEND_FETCH_GLOBAL_LOCK);
    r.op(ZEND_ASSIGN_REF, r.unused_var(), r.cv("G"), rv);
    r.op(ZEND_RETURN_BY_REF, none, r.cv("G"));
    // Not reached, as the op before it already returns; it takes the place of the usual closing
    // ret() because this function returns by reference.
    r.op(ZEND_RETURN_BY_REF, none, r.lit_null());
    r.declare();

    /* function read() { echo $G; } with $G fetched from the global table by name, as
    ** superglobals are */
    op_builder read("read");
    operand rd = read.var();
    read.op(ZEND_FETCH_R, rd, read.lit_str("G", true), none, ZEND_FETCH_GLOBAL);
    echo(read, rd);
    read.ret();
    read.declare();

    /* $G = 'x'; g(); g(); $x = &r(); $x = 'y'; echo $G; read(); */
    op_builder b;
    operand big_g = b.cv("G"), x = b.cv("x");
    assign(b, big_g, b.lit_str("x"));
    call(b, "g", {}, false);
    call(b, "g", {}, false);
    echo(b, big_g);
    operand ref = call(b, "r", {});
    // ZEND_RETURNS_FUNCTION tells the assignment that its right side comes from a call. As r()
    // returns by reference, $x is bound to the global $G itself, and the 'y' assigned to $x next
    // shows up in both later echoes.
    b.op(ZEND_ASSIGN_REF, b.unused_var(), x, ref, ZEND_RETURNS_FUNCTION);
    assign(b, x, b.lit_str("y"));
    echo(b, big_g);
    call(b, "read", {}, false);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("x!!yy", output());
    EXPECT_EQ("", errors());
}

TEST_F(Calls, FunctionsDeclaredAtRunTimeAreBoundOnce)
{
    /* if (...) { function dyn() { echo 'dyn'; } } : kept under a key of its own */
    static const char key[] = "\0dyn/test.php";
    op_builder f("dyn");
    echo(f, f.lit_str("dyn"));
    f.ret();
    zend_op_array *dyn = f.finish();
    // The redeclaration error takes its "previously declared" line from the first op, so 3 is what
    // the message must show.
    dyn->opcodes[0].lineno = 3;
    // The table stores a copy of the structure, which still points to the same ops and literals.
    // So only the outer structure is freed below; destroying the whole op array would pull these
    // from under the copy.
    zend_hash_add(EG(function_table), key, sizeof(key) - 1, dyn, sizeof(zend_op_array), NULL);
    efree(dyn);

    op_builder b;
    zval k;
    ZVAL_STRINGL(&k, key, sizeof(key) - 1, 1);
    operand key_lit = b.lit_zval(k);
    // The hash is set by hand and must cover the same bytes as the key in the table, or the
    // declaration would not find the function.
    b.op_array->literals[key_lit.num].hash_value = zend_inline_hash_func(key, sizeof(key) - 1);
    operand name_lit = b.lit_str("dyn", true);
    // op1 is the private key and op2 the real name. Only after this op has run can the call below
    // find dyn.
    b.op(ZEND_DECLARE_FUNCTION, none, key_lit, name_lit);
    call(b, "dyn", {}, false);
    b.line(9);
    b.op(ZEND_DECLARE_FUNCTION, none, key_lit, name_lit);
    b.ret();
    EXPECT_FALSE(run(b.finish()));
    EXPECT_EQ("dyn", output());
    EXPECT_EQ("Fatal error: Cannot redeclare dyn() (previously declared in test.php:3) on line 9\n",
              errors());
}

TEST_F(Calls, CFunctionsCallUserFunctions)
{
    declare_add();
    zval name, result, *params[2];

    // The 0 leaves the name pointing at the C string without copying it, so name must not be
    // destroyed. The capital letter checks that calls from C ignore case too.
    ZVAL_STRING(&name, "Add", 0);
    MAKE_STD_ZVAL(params[0]);
    ZVAL_LONG(params[0], 20);
    MAKE_STD_ZVAL(params[1]);
    ZVAL_LONG(params[1], 22);
    ASSERT_EQ(SUCCESS, call_user_function(EG(function_table), NULL, &name, &result, 2, params,
                                          tsrm_ls));
    EXPECT_EQ(IS_LONG, Z_TYPE(result));
    EXPECT_EQ(42, Z_LVAL(result));
    // The call must have dropped its own hold on the arguments, so the two destructor calls below
    // free them for good.
    EXPECT_EQ(1u, Z_REFCOUNT_P(params[0]));
    zval_ptr_dtor(&params[0]);
    zval_ptr_dtor(&params[1]);

    ZVAL_STRING(&name, "missing", 0);
    // An unknown function is reported to the C caller through the return value.
    EXPECT_EQ(FAILURE, call_user_function(EG(function_table), NULL, &name, &result, 0, NULL,
                                          tsrm_ls));
}
