/*
** test_control.cpp: control flow: conditional jumps and the short-circuit
** operators, loops left with break and continue (also several levels at
** once, out of foreach and switch, which must free what those hold), goto
** out of a loop, and the loop-level errors.
*/
#include "op_builder.h"
#include "vm_env.h"
#include "vm_snippets.h"

// Assembles op arrays by hand through op_builder, runs them, and compares what they printed or
// raised with fixed text. A forward jump is emitted first and its op number kept, then land() is
// called with that number where the jump should arrive. Break and continue name a loop record
// instead, made by loop() from a start, a continue target, a break target and a parent; set_loop()
// fills in targets known only later. Tests whose loops hold arrays or values also compare heap()
// before and after.
class Control : public VmTest {};

TEST_F(Control, ShortCircuitOperatorsKeepTheirValue)
{
    op_builder b;
    operand t1 = b.tmp(), t2 = b.tmp(), t3 = b.tmp(), v4 = b.var(), s = b.cv("s");
    zend_uint j;

    /* echo 0 && 1; echo 1 || 0; echo '' ?: 'd'; $s = 's'; echo $s ?: 'no'; */
    j = b.op(ZEND_JMPZ_EX, t1, b.lit(0));
    // JMPZ_EX has already put the truth value of 0 in t1, so t1 is set whether or not this op
    // runs. Here it is skipped, and false prints nothing, so the expected text starts with the 1
    // of the second echo.
    b.op(ZEND_BOOL, t1, b.lit(1));
    land(b, j);
    echo(b, t1);
    j = b.op(ZEND_JMPNZ_EX, t2, b.lit(1));
    b.op(ZEND_BOOL, t2, b.lit(0));
    land(b, j);
    echo(b, t2);
    j = b.op(ZEND_JMP_SET, t3, b.lit_str(""));
    b.op(ZEND_QM_ASSIGN, t3, b.lit_str("d"));
    land(b, j);
    echo(b, t3);
    assign(b, s, b.lit_str("s"));
    j = b.op(ZEND_JMP_SET_VAR, v4, s);
    b.op(ZEND_QM_ASSIGN_VAR, v4, b.lit_str("no"));
    land(b, j);
    echo(b, v4);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("1ds", output());
}

TEST_F(Control, JmpznzTakesOpNumbersForBothWays)
{
    op_builder b;
    zend_uint branch = b.op(ZEND_JMPZNZ, none, b.lit(0));
    zend_uint when_true = b.next();

    echo(b, b.lit_str("T"));
    b.ret();
    // op2 takes the target for a false condition and extended_value the one for a true condition.
    // The condition is 0, so control goes to the echo of F; the return after T keeps the two ways
    // apart.
    b.at(branch).op2.opline_num = b.next();
    b.at(branch).extended_value = when_true;
    echo(b, b.lit_str("F"));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("F", output());
}

/* $i = 0; while ($i < 5) { $i++; if ($i == 2) continue; if ($i == 4) break; echo $i; } */
TEST_F(Control, BreakAndContinueLeaveOrRepeatALoop)
{
    op_builder b;
    operand i = b.cv("i");
    zend_uint start, exit_jump, j;
    int loop;

    assign(b, i, b.lit(0));
    start = b.next();
    loop = b.loop(start, start, -1, -1);
    operand cond = b.tmp();
    b.op(ZEND_IS_SMALLER, cond, i, b.lit(5));
    exit_jump = b.op(ZEND_JMPZ, none, cond);
    b.op(ZEND_PRE_INC, b.unused_var(), i);
    operand is2 = b.tmp(), is4 = b.tmp();
    b.op(ZEND_IS_EQUAL, is2, i, b.lit(2));
    j = b.op(ZEND_JMPZ, none, is2);
    // The increment sits before this op, so continuing at the condition still makes progress. With
    // i running 1, 2, 3, 4 the loop prints 1, skips 2, prints 3 and breaks at 4.
    b.op(ZEND_CONT, none, {IS_UNUSED, (zend_uint) loop}, b.lit(1));
    land(b, j);
    b.op(ZEND_IS_EQUAL, is4, i, b.lit(4));
    j = b.op(ZEND_JMPZ, none, is4);
    b.op(ZEND_BRK, none, {IS_UNUSED, (zend_uint) loop}, b.lit(1));
    land(b, j);
    echo(b, i);
    b.op(ZEND_JMP, none, {IS_UNUSED, start});
    land(b, exit_jump);
    b.set_loop(loop, start, start, b.next());
    echo(b, b.lit_str("."));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("13.", output());
}

static void array_1_2_3(op_builder &b, operand a)
{
    operand t = b.tmp();

    b.op(ZEND_INIT_ARRAY, t, b.lit(1));
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit(2));
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit(3));
    assign(b, a, t);
}

/* foreach ($a as $x) { foreach ($a as $y) {
**     if ($x < $y) continue 2; if ($x == 3) break 2; echo $x, $y; } } */
TEST_F(Control, LeavingNestedForeachLoopsFreesTheirArrays)
{
    size_t before = heap();
    op_builder b;
    operand a = b.cv("a"), x = b.cv("x"), y = b.cv("y");
    zend_uint j;

    array_1_2_3(b, a);
    foreach_loop outer = foreach_begin(b, a, x);
    foreach_loop inner = foreach_begin(b, a, y, none, outer.loop);
    operand less = b.tmp(), is3 = b.tmp();
    b.op(ZEND_IS_SMALLER, less, x, y);
    j = b.op(ZEND_JMPZ, none, less);
    // Level 2 climbs to outer through the parent given to the inner loop. For x = 1 this is
    // reached at y = 2 and for x = 2 at y = 3, which prints 11, then 21 and 22; x = 3 breaks at
    // once.
    b.op(ZEND_CONT, none, {IS_UNUSED, (zend_uint) inner.loop}, b.lit(2));
    land(b, j);
    b.op(ZEND_IS_EQUAL, is3, x, b.lit(3));
    j = b.op(ZEND_JMPZ, none, is3);
    b.op(ZEND_BRK, none, {IS_UNUSED, (zend_uint) inner.loop}, b.lit(2));
    land(b, j);
    echo(b, x);
    echo(b, y);
    foreach_end(b, inner);
    foreach_end(b, outer);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("112122", output());
    EXPECT_EQ(before, heap());
}

/* function id($v) { return $v; }
** foreach ($a as $v) { switch (id($v)) {
**     case 1: continue 2; case 2: echo 'two'; break; default: break 2; } echo $v; } */
TEST_F(Control, LeavingASwitchFreesItsSubject)
{
    op_builder id("id");
    id.param("v");
    id.op(ZEND_RETURN, none, id.cv("v"));
    id.ret();
    id.declare();

    // Taken after id() is declared, so the function's own memory is not counted as a leak.
    size_t before = heap();
    op_builder b;
    operand a = b.cv("a"), v = b.cv("v");
    array_1_2_3(b, a);
    foreach_loop f = foreach_begin(b, a, v);
    operand subject = call(b, "id", {v});
    zend_uint sw_start = b.next();
    int sw = b.loop(sw_start, -1, -1, f.loop);
    operand c1 = b.tmp(), c2 = b.tmp();
    b.op(ZEND_CASE, c1, subject, b.lit(1));
    zend_uint not1 = b.op(ZEND_JMPZ, none, c1);
    b.op(ZEND_CONT, none, {IS_UNUSED, (zend_uint) sw}, b.lit(2));
    land(b, not1);
    b.op(ZEND_CASE, c2, subject, b.lit(2));
    zend_uint not2 = b.op(ZEND_JMPZ, none, c2);
    echo(b, b.lit_str("two"));
    b.op(ZEND_BRK, none, {IS_UNUSED, (zend_uint) sw}, b.lit(1));
    land(b, not2);
    b.op(ZEND_BRK, none, {IS_UNUSED, (zend_uint) sw}, b.lit(2));
    // Both targets are the SWITCH_FREE op, so break 1 releases the subject there. The two-level
    // jumps go past that op, and the subject must be released on the way out. 1 prints nothing, 2
    // prints two and then 2, and 3 ends the loop.
    b.set_loop(sw, sw_start, b.next(), b.next());
    b.op(ZEND_SWITCH_FREE, none, subject);
    echo(b, v);
    foreach_end(b, f);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("two2", output());
    EXPECT_EQ(before, heap());
}

/* foreach ($a as $v) { if ($v == 2) goto done; echo $v; } done: echo 'end'; */
TEST_F(Control, GotoOutOfALoopFreesItsArray)
{
    size_t before = heap();
    op_builder b;
    operand a = b.cv("a"), v = b.cv("v"), is2 = b.tmp();

    array_1_2_3(b, a);
    foreach_loop f = foreach_begin(b, a, v);
    b.op(ZEND_IS_EQUAL, is2, v, b.lit(2));
    zend_uint j = b.op(ZEND_JMPZ, none, is2);
    // op2 gives the number of loops to leave and the last argument the loop to start from. The
    // target is set by land() after foreach_end(), so the jump passes the loop's own clean-up and
    // has to free the array itself.
    zend_uint jump = b.op(ZEND_GOTO, none, none, b.lit(1), f.loop);
    land(b, j);
    echo(b, v);
    foreach_end(b, f);
    land(b, jump);
    echo(b, b.lit_str("end"));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("1end", output());
    EXPECT_EQ(before, heap());
}

TEST_F(Control, BreakingMoreLevelsThanThereAreIsFatal)
{
    op_builder b;
    // With parent -1 there is nothing above this loop, so the second level of the break has
    // nowhere to go.
    int loop = b.loop(0, 0, 2, -1);

    b.op(ZEND_BRK, none, {IS_UNUSED, (zend_uint) loop}, b.lit(2));
    b.op(ZEND_JMP, none, {IS_UNUSED, 0});
    b.ret();
    EXPECT_FALSE(run(b.finish()));
    EXPECT_EQ("Fatal error: Cannot break/continue 2 levels on line 1\n", errors());
}
