/*
** test_arrays.cpp: arrays and strings by offset: array literals and their
** keys, reads with their notices, writes that create arrays, string
** offsets, unset() and isset(), list(), and foreach by value and by
** reference.
*/
#include "op_builder.h"
#include "vm_env.h"
#include "vm_snippets.h"

// Each test assembles a small script op by op in an op_builder, runs what finish() returns, and
// compares the printed text, the reported errors or both with fixed strings. The expected strings
// spell out PHP's rules, so a change in key conversion, creation on write or reference sharing
// shows up as different text. Tests that watch memory take heap() before they build the script and
// compare it after clear_globals(), because variables of the script live on after the run. The
// dump() helper is itself a foreach loop over globals $k and $v, so it overwrites these two
// wherever it is used.
class Arrays : public VmTest {};

/* foreach ($array as $k => $v) echo $k, ':', $v, ';'; */
static void dump(op_builder &b, operand array)
{
    operand k = b.cv("k"), v = b.cv("v");
    // The value operand comes before the key here, the reverse of the order in PHP source.
    foreach_loop f = foreach_begin(b, array, v, k);

    echo(b, k);
    echo(b, b.lit_str(":"));
    echo(b, v);
    echo(b, b.lit_str(";"));
    // Closing needs the same f that foreach_begin() returned; the ops added in between form the
    // loop body.
    foreach_end(b, f);
}

// Four of the six elements compete for two slots or change type: "1", 1.7 and true all become the
// integer key 1, null becomes the empty string, while "01" is not a canonical integer and stays a
// string.
TEST_F(Arrays, LiteralKeysFollowPhpsConversions)
{
    // Taken before the builder exists, so the comparison at the end counts the literals and ops as
    // well as the values the script makes.
    size_t before = heap();
    op_builder b;
    operand t = b.tmp(), a = b.cv("a"), one = b.cv("one"), zero_one = b.cv("zero_one");

    /* array("1" => 'a', "01" => 'b', 1.7 => 'c', true => 'd', null => 'e', 'x' => 'f'),
    ** the numeric-looking keys in variables */
    assign(b, one, b.lit_str("1"));
    assign(b, zero_one, b.lit_str("01"));
    // ZEND_INIT_ARRAY creates the array in t with its first element, and the ops after it add to
    // the same t. The value is op1 and the key op2, so the source order of key and value is
    // swapped.
    b.op(ZEND_INIT_ARRAY, t, b.lit_str("a"), one);
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit_str("b"), zero_one);
    // 1.7 is cut to 1 and replaces 'a'. The overwritten element keeps its place at the front,
    // which is why key 1 still comes first in the dump after true has replaced it once more.
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit_str("c"), b.lit_double(1.7));
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit_str("d"), b.lit_bool(true));
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit_str("e"), b.lit_null());
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit_str("f"), b.lit_str("x", true));
    assign(b, a, t);
    dump(b, a);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    // $a, $k, $v and the two key variables are still alive after run(); without this they would
    // count as growth of the heap.
    clear_globals();
    EXPECT_EQ("1:d;01:b;:e;x:f;", output());
    EXPECT_EQ(before, heap());
}

TEST_F(Arrays, ElementsByReferenceFollowTheVariable)
{
    op_builder b;
    operand t = b.tmp(), a = b.cv("a"), v = b.cv("v");

    /* $v = 1; $a = array(&$v); $v = 2; echo $a[0]; */
    assign(b, v, b.lit(1));
    // The last argument, 1, asks for the element by reference. The array then shares the value
    // with $v, so the later assignment of 2 is seen through $a[0]; a plain element would still
    // give 1.
    b.op(ZEND_INIT_ARRAY, t, v, none, 1);
    assign(b, a, t);
    assign(b, v, b.lit(2));
    echo(b, fetch_dim(b, a, b.lit(0)));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("2", output());
}

// The two failing reads print nothing, isset() gives false, which also prints nothing, and empty()
// on the existing 0 gives true. That leaves a single "1" as the whole output.
TEST_F(Arrays, ReadsOfMissingElementsNoticeButIssetDoesNot)
{
    op_builder b;
    operand a = b.cv("a"), t = b.tmp(), set = b.tmp(), empty = b.tmp();

    b.op(ZEND_INIT_ARRAY, t, b.lit(0));
    assign(b, a, t);
    b.line(2);
    echo(b, fetch_dim(b, a, b.lit(5)));
    b.line(3);
    echo(b, fetch_dim(b, a, b.lit_str("k", true)));
    b.line(4);
    b.op(ZEND_ISSET_ISEMPTY_DIM_OBJ, set, a, b.lit(5), ZEND_ISSET);
    echo(b, set);
    // Element 0 exists but holds 0, so empty() must look at the value and not just at the presence
    // of the key.
    b.op(ZEND_ISSET_ISEMPTY_DIM_OBJ, empty, a, b.lit(0), ZEND_ISEMPTY);
    echo(b, empty);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("1", output());
    EXPECT_EQ("Notice: Undefined offset: 5 on line 2\n"
              "Notice: Undefined index: k on line 3\n",
              errors());
}

TEST_F(Arrays, WritesTurnNothingIntoArraysAndRefuseScalars)
{
    size_t before = heap();
    op_builder b;
    operand u = b.cv("u"), n = b.cv("n"), s = b.cv("s"), m = b.cv("m"), w = b.var();

    /* $u[] = 'a'; $n = null; $n[] = 'b'; $m['x']['y'] = 'c'; echo $u[0], $n[0], $m['x']['y']; */
    assign_dim(b, u, none, b.lit_str("a"));
    assign(b, n, b.lit_null());
    assign_dim(b, n, none, b.lit_str("b"));
    // The write fetch makes $m an array and leaves w referring to a new null element 'x'. The
    // assignment through w then turns that null into the inner array, so this op has to come
    // first.
    b.op(ZEND_FETCH_DIM_W, w, m, b.lit_str("x", true));
    assign_dim(b, w, b.lit_str("y", true), b.lit_str("c"));
    echo(b, fetch_dim(b, u, b.lit(0)));
    echo(b, fetch_dim(b, n, b.lit(0)));
    echo(b, fetch_dim(b, fetch_dim(b, m, b.lit_str("x", true)), b.lit_str("y", true)));
    /* $s = 5; $s[0] = 1; */
    assign(b, s, b.lit(5));
    b.line(2);
    // 5 is neither null nor an empty string, so it isn't converted: the assignment is dropped with
    // a warning and the script goes on to print the unchanged 5.
    assign_dim(b, s, b.lit(0), b.lit(1));
    echo(b, s);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("abc5", output());
    EXPECT_EQ("Warning: Cannot use a scalar value as an array on line 2\n", errors());
    EXPECT_EQ(before, heap());
}

TEST_F(Arrays, CompoundAssignmentsWorkOnElements)
{
    op_builder b;
    operand c = b.cv("c"), t = b.tmp();

    /* $c = [1]; $c[0] += 5; $c['n'] .= 'z'; echo $c[0], $c['n']; */
    b.op(ZEND_INIT_ARRAY, t, b.lit(1));
    assign(b, c, t);
    // ZEND_ASSIGN_DIM says that op1 and op2 are the container and the key. The right-hand value
    // then comes from the ZEND_OP_DATA directly behind, whose second operand is working space for
    // the element, so the pair must stay adjacent.
    b.op(ZEND_ASSIGN_ADD, b.unused_var(), c, b.lit(0), ZEND_ASSIGN_DIM);
    b.op(ZEND_OP_DATA, none, b.lit(5), b.var());
    b.line(2);
    // A compound assignment reads before it writes, so the missing 'n' brings a notice, counts as
    // null and ends up as 'z'.
    b.op(ZEND_ASSIGN_CONCAT, b.unused_var(), c, b.lit_str("n", true), ZEND_ASSIGN_DIM);
    b.op(ZEND_OP_DATA, none, b.lit_str("z"), b.var());
    echo(b, fetch_dim(b, c, b.lit(0)));
    echo(b, fetch_dim(b, c, b.lit_str("n", true)));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("6z", output());
    EXPECT_EQ("Notice: Undefined index: n on line 2\n", errors());
}

TEST_F(Arrays, StringOffsetsReadAndWriteCharacters)
{
    size_t before = heap();
    op_builder b;
    operand s = b.cv("s"), set = b.tmp(), empty = b.tmp();

    /* $s = 'abc'; echo $s[1]; echo $s[5] = 'x'; echo $s, isset($s[9]), empty($s[0]);
    ** echo $s[10]; */
    operand assigned = b.var();
    assign(b, s, b.lit_str("abc"));
    echo(b, fetch_dim(b, s, b.lit(1)));
    // Written out instead of using assign_dim() because the result of the assignment is echoed.
    // Only the first character of 'xyz' is stored, and the gap at offsets 3 and 4 is filled with
    // spaces: 'abc' becomes 'abc  x', and the result is 'x'.
    b.op(ZEND_ASSIGN_DIM, assigned, s, b.lit(5));
    b.op(ZEND_OP_DATA, none, b.lit_str("xyz"), b.var());
    echo(b, assigned);
    echo(b, s);
    // The string is 6 characters long by now, so offset 9 is not set and no notice may appear.
    b.op(ZEND_ISSET_ISEMPTY_DIM_OBJ, set, s, b.lit(9), ZEND_ISSET);
    echo(b, set);
    // The integer is converted to the string '0' before its first character is stored. Offset 0
    // then reads as "0", which PHP counts as empty, hence the final "1".
    assign_dim(b, s, b.lit(0), b.lit(0));
    b.op(ZEND_ISSET_ISEMPTY_DIM_OBJ, empty, s, b.lit(0), ZEND_ISEMPTY);
    echo(b, empty);
    b.line(2);
    echo(b, fetch_dim(b, s, b.lit(10)));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("bxabc  x1", output());
    EXPECT_EQ("Notice: Uninitialized string offset: 10 on line 2\n", errors());
    EXPECT_EQ(before, heap());
}

TEST_F(Arrays, StringOffsetsAreNoArrays)
{
    op_builder b;
    operand s = b.cv("s"), w = b.var();

    assign(b, s, b.lit_str("abc"));
    // Here w stands for a single character of $s, which can't become an array the way a null
    // element can. Using it as the container of another write must therefore end the script.
    b.op(ZEND_FETCH_DIM_W, w, s, b.lit(0));
    assign_dim(b, w, b.lit(0), b.lit_str("y"));
    b.ret();
    EXPECT_FALSE(run(b.finish()));
    EXPECT_EQ("Fatal error: Cannot use string offset as an array on line 1\n", errors());
}

TEST_F(Arrays, UnsetRemovesElements)
{
    size_t before = heap();
    op_builder b;
    operand a = b.cv("a"), t = b.tmp(), key = b.cv("key");

    /* $a = [1, 2, 3]; $key = '2'; unset($a[1], $a[$key], $a['none']); */
    b.op(ZEND_INIT_ARRAY, t, b.lit(1));
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit(2));
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit(3));
    assign(b, a, t);
    assign(b, key, b.lit_str("2"));
    b.op(ZEND_UNSET_DIM, none, a, b.lit(1));
    // The string '2' arrives in a variable, so it is turned into the integer 2 at run time; taken
    // literally it would miss the third element and the dump would show 2:3 as well.
    b.op(ZEND_UNSET_DIM, none, a, key);
    b.op(ZEND_UNSET_DIM, none, a, b.lit_str("none", true));
    dump(b, a);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("0:1;", output());
    EXPECT_EQ(before, heap());
}

/* function pair() { return array('x', 'y'); } list($p, $q) = pair(); echo $p, $q; */
TEST_F(Arrays, ListReadsEveryElementOfACallsResult)
{
    op_builder f("pair");
    operand t = f.tmp();
    f.op(ZEND_INIT_ARRAY, t, f.lit_str("x"));
    f.op(ZEND_ADD_ARRAY_ELEMENT, t, f.lit_str("y"));
    f.op(ZEND_RETURN, none, t);
    f.declare();

    // The function stays declared after the run, so the baseline is taken once it exists.
    size_t before = heap();
    op_builder b;
    operand result = call(b, "pair", {}), first = b.var(), second = b.var();
    // The elements are fetched last to first. ZEND_FETCH_ADD_LOCK keeps the call's result alive
    // for another fetch; the fetch of element 0 comes without it and so lets the array go.
    b.op(ZEND_FETCH_DIM_R, second, result, b.lit(1), ZEND_FETCH_ADD_LOCK);
    assign(b, b.cv("q"), second);
    b.op(ZEND_FETCH_DIM_R, first, result, b.lit(0));
    assign(b, b.cv("p"), first);
    echo(b, b.cv("p"));
    echo(b, b.cv("q"));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("xy", output());
    EXPECT_EQ(before, heap());
}

/* list($p, $q) = array('x', 'y'); echo $p, $q; */
TEST_F(Arrays, ListReadsEveryElementOfALiteral)
{
    size_t before = heap();
    op_builder b;
    operand t = b.tmp(), first = b.var(), second = b.var();

    b.op(ZEND_INIT_ARRAY, t, b.lit_str("x"));
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit_str("y"));
    b.op(ZEND_FETCH_DIM_TMP_VAR, second, t, b.lit(1));
    assign(b, b.cv("q"), second);
    b.op(ZEND_FETCH_DIM_TMP_VAR, first, t, b.lit(0));
    assign(b, b.cv("p"), first);
    // The fetches from a temporary leave it in place, so no lock is needed, but the array has to
    // be freed explicitly once the last element is out.
    b.op(ZEND_FREE, none, t);
    echo(b, b.cv("p"));
    echo(b, b.cv("q"));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("xy", output());
    EXPECT_EQ(before, heap());
}

TEST_F(Arrays, ForeachByValueWalksTheArrayAsItWas)
{
    size_t before = heap();
    op_builder b;
    operand a = b.cv("a"), v = b.cv("v"), t = b.tmp();

    /* $a = [1, 2]; foreach ($a as $v) { $a[] = $v; } echo count($a); */
    b.op(ZEND_INIT_ARRAY, t, b.lit(1));
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit(2));
    assign(b, a, t);
    foreach_loop f = foreach_begin(b, a, v);
    // The first append separates $a from the array being walked, so the loop sees only 1 and 2 and
    // ends with 2 + 2 = 4 elements. Walking the live array would meet each new element in turn and
    // not stop.
    assign_dim(b, a, none, v);
    foreach_end(b, f);
    echo(b, call(b, "count", {a}));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("4", output());
    EXPECT_EQ(before, heap());
}

TEST_F(Arrays, ForeachByReferenceChangesTheElements)
{
    size_t before = heap();
    op_builder b;
    operand a = b.cv("a"), v = b.cv("v"), t = b.tmp();

    /* $a = [1, 2]; foreach ($a as &$v) { $v *= 10; } unset($v); dump $a */
    b.op(ZEND_INIT_ARRAY, t, b.lit(1));
    b.op(ZEND_ADD_ARRAY_ELEMENT, t, b.lit(2));
    assign(b, a, t);
    // none leaves out the key, and the final true asks for the loop by reference, so that $v is
    // bound to each element and the multiplication changes the array.
    foreach_loop f = foreach_begin(b, a, v, none, -1, true);
    b.op(ZEND_ASSIGN_MUL, b.unused_var(), v, b.lit(10));
    foreach_end(b, f);
    // $v still refers to the last element after the loop. dump() assigns to $v as it walks, so
    // without this unset its first step would write 10 into $a[1] and the dump would end in 1:10.
    b.op(ZEND_UNSET_VAR, none, v, none, ZEND_FETCH_LOCAL | ZEND_QUICK_SET);
    dump(b, a);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    clear_globals();
    EXPECT_EQ("0:10;1:20;", output());
    EXPECT_EQ(before, heap());
}

TEST_F(Arrays, ForeachOverANonArrayWarns)
{
    op_builder b;
    operand s = b.cv("s");

    assign(b, s, b.lit(3));
    // The loop is skipped, body and all, since 3 can't be walked; the script itself must carry on
    // and reach the echo below.
    dump(b, s);
    echo(b, b.lit_str("after"));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("after", output());
    EXPECT_EQ("Warning: Invalid argument supplied for foreach() on line 1\n", errors());
}
