/*
** test_references.cpp: copy-on-write and references: assignment shares a
** value until one side changes, a reference makes two names one variable,
** references inside arrays survive the array's copy, unset() ends one
** name only, and nothing is leaked or freed twice on the way.
*/
#include <functional>

#include "op_builder.h"
#include "vm_env.h"
#include "vm_snippets.h"

// Takes each script as PHP text, used only to label failures, and as a callback that emits the
// matching ops by hand, so the two have to be kept in step. expect_script() does the rest: it
// builds, runs, clears the variables and then compares output, errors and heap size. The heap
// check is what catches a value whose count was raised once too often on the way.
class References : public VmTest {
protected:
    /* Runs the script `body` builds and checks its output, that it raised
    ** nothing, and that once its variables are gone nothing is left. */
    void expect_script(const char *what, const char *expected,
                       const std::function<void(op_builder &)> &body)
    {
        size_t before = heap();
        op_builder b;

        body(b);
        b.ret();
        // A failed ASSERT returns from this method only, so the remaining scripts of the test
        // still run.
        ASSERT_TRUE(run(b.finish())) << what;
        clear_globals();
        EXPECT_EQ(expected, output()) << what;
        EXPECT_EQ("", errors()) << what;
        EXPECT_EQ(before, heap()) << what;
    }
};

// The result is a temporary holding [value], used up by the op that reads it, so call this once
// for each use.
static operand array_of(op_builder &b, long value)
{
    operand t = b.tmp();

    b.op(ZEND_INIT_ARRAY, t, b.lit(value));
    return t;
}

TEST_F(References, AssignmentCopiesOnWriteAndReferencesShare)
{
    expect_script("$a = 'x'; $b = $a; $b .= 'y'; echo $a, $b;", "xxy", [](op_builder &b) {
        operand a = b.cv("a"), c = b.cv("b");
        assign(b, a, b.lit_str("x"));
        assign(b, c, a);
        // $a and $b share one value here, so the concatenation has to separate $b first; $a keeps
        // x and the output is x, then xy.
        b.op(ZEND_ASSIGN_CONCAT, b.unused_var(), c, b.lit_str("y"));
        echo(b, a);
        echo(b, c);
    });
    expect_script("$a = 'x'; $b = &$a; $b .= 'y'; echo $a;", "xy", [](op_builder &b) {
        operand a = b.cv("a"), c = b.cv("b");
        assign(b, a, b.lit_str("x"));
        b.op(ZEND_ASSIGN_REF, b.unused_var(), c, a);
        b.op(ZEND_ASSIGN_CONCAT, b.unused_var(), c, b.lit_str("y"));
        echo(b, a);
    });
    expect_script("$a = 1; $b = &$a; $c = $b; $c = 5; echo $a, $c;", "15", [](op_builder &b) {
        operand a = b.cv("a"), r = b.cv("b"), c = b.cv("c");
        assign(b, a, b.lit(1));
        b.op(ZEND_ASSIGN_REF, b.unused_var(), r, a);
        // Reading the reference $b copies its value, so $c does not join the set: $a stays 1 while
        // $c becomes 5.
        assign(b, c, r);
        assign(b, c, b.lit(5));
        echo(b, a);
        echo(b, c);
    });
    expect_script("$a = 1; $b = &$a; unset($b); $b = 3; echo $a, $b;", "13", [](op_builder &b) {
        operand a = b.cv("a"), r = b.cv("b");
        assign(b, a, b.lit(1));
        b.op(ZEND_ASSIGN_REF, b.unused_var(), r, a);
        // Only the name $b leaves the reference, so the 3 goes to a new variable and $a stays 1.
        b.op(ZEND_UNSET_VAR, none, r, none, ZEND_FETCH_LOCAL | ZEND_QUICK_SET);
        assign(b, r, b.lit(3));
        echo(b, a);
        echo(b, r);
    });
}

TEST_F(References, ArraysCopyOnWriteButShareTheReferencesInThem)
{
    expect_script("$a = [1]; $b = $a; $b[0] = 2; echo $a[0], $b[0];", "12", [](op_builder &b) {
        operand a = b.cv("a"), c = b.cv("b");
        assign(b, a, array_of(b, 1));
        assign(b, c, a);
        assign_dim(b, c, b.lit(0), b.lit(2));
        echo(b, fetch_dim(b, a, b.lit(0)));
        echo(b, fetch_dim(b, c, b.lit(0)));
    });
    expect_script("$a = [1]; $r = &$a[0]; $b = $a; $b[0] = 9; echo $a[0];", "9",
                  [](op_builder &b) {
                      operand a = b.cv("a"), r = b.cv("r"), c = b.cv("b"), w = b.var();
                      assign(b, a, array_of(b, 1));
                      // A write fetch yields the element itself, which the next op turns into a
                      // reference. Copying the array keeps that reference, so the 9 written
                      // through $b shows in $a as well.
                      b.op(ZEND_FETCH_DIM_W, w, a, b.lit(0));
                      b.op(ZEND_ASSIGN_REF, b.unused_var(), r, w);
                      assign(b, c, a);
                      assign_dim(b, c, b.lit(0), b.lit(9));
                      echo(b, fetch_dim(b, a, b.lit(0)));
                  });
    expect_script("$a = [[1]]; $b = $a; $b[0][0] = 2; echo $a[0][0], $b[0][0];", "12",
                  [](op_builder &b) {
                      operand a = b.cv("a"), c = b.cv("b"), inner = b.tmp(), w = b.var();
                      b.op(ZEND_INIT_ARRAY, inner, array_of(b, 1));
                      assign(b, a, inner);
                      assign(b, c, a);
                      // The write fetch separates the outer array and assign_dim() the inner one;
                      // separating the outer alone would change $a[0][0] to 2 as well.
                      b.op(ZEND_FETCH_DIM_W, w, c, b.lit(0));
                      assign_dim(b, w, b.lit(0), b.lit(2));
                      echo(b, fetch_dim(b, fetch_dim(b, a, b.lit(0)), b.lit(0)));
                      echo(b, fetch_dim(b, fetch_dim(b, c, b.lit(0)), b.lit(0)));
                  });
}

TEST_F(References, AssignmentResultsAreTheAssignedValue)
{
    /* echo $a = $b = 'v'; echo $c = &$a; */
    expect_script("chained assignments", "vv", [](op_builder &b) {
        operand a = b.cv("a"), c = b.cv("b"), d = b.cv("c"), inner = b.var(), outer = b.var(),
                ref = b.var();
        // The inner assignment is emitted first, since its result is the value given to $a.
        b.op(ZEND_ASSIGN, inner, c, b.lit_str("v"));
        b.op(ZEND_ASSIGN, outer, a, inner);
        echo(b, outer);
        b.op(ZEND_ASSIGN_REF, ref, d, a);
        echo(b, ref);
    });
}
