/*
** test_basics.cpp: straight-line code: operators over every operand kind,
** notices for undefined variables, increments and compound assignment,
** string building, constants, casts, @, exit, and the fatal errors of ops
** the executor does not run.
*/
#include "op_builder.h"
#include "vm_env.h"
#include "vm_snippets.h"

// Scripts without loops or user functions are put together in an op_builder, run once, and judged
// by their output and error text. The operator test is the widest: seven() supplies the same value
// through each kind of operand, and every pairing must give the same text and leave the heap as it
// was. Other tests pin down what the flags in an op's extended value select, such as whether an
// operand is the variable itself or holds its name. Scripts that are meant to stop early are
// recognised by run() returning false.
class Basics : public VmTest {};

TEST_F(Basics, AssignsAndEchoesAComputedValue)
{
    op_builder b;
    operand a = b.cv("a"), t = b.tmp();

    b.op(ZEND_ADD, t, b.lit(1), b.lit(2));
    assign(b, a, t);
    echo(b, a);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("3", output());
    EXPECT_EQ("", errors());
}

/* The value "7" (a string, so that freeing matters) as an operand of the
** given kind. */
static operand seven(op_builder &b, zend_uchar kind, const char *cv_name)
{
    operand x;

    switch (kind) {
        case IS_CONST:
            return b.lit_str("7");
        case IS_TMP_VAR:
            x = b.tmp();
            // The temporary gets a value of its own, which the op that reads it must free; the
            // literal has to survive because it belongs to the script.
            b.op(ZEND_QM_ASSIGN, x, b.lit_str("7"));
            return x;
        case IS_VAR:
            x = b.var();
            // The same copy, but into a VAR, which holds its value through a counted pointer and
            // so is released in another way than a TMP_VAR.
            b.op(ZEND_QM_ASSIGN_VAR, x, b.lit_str("7"));
            return x;
        default:
            // cv_name matters only in this case. The caller passes different names for its two
            // operands, so that a CV/CV pair really is two variables.
            x = b.cv(cv_name);
            assign(b, x, b.lit_str("7"));
            return x;
    }
}

TEST_F(Basics, BinaryOperatorsGiveTheSameResultForEveryOperandKind)
{
    static const zend_uchar kinds[] = {IS_CONST, IS_TMP_VAR, IS_VAR, IS_CV};
    // The expected text is what echo makes of the result, so false appears as an empty string: 7 <
    // 7 and true xor true both print nothing. ZEND_BW_OR on two strings works byte by byte, and
    // '7' | '7' is again '7'.
    static const struct {
        zend_uchar opcode;
        const char *expected;
    } ops[] = {
        {ZEND_SUB, "0"},          {ZEND_CONCAT, "77"},     {ZEND_MUL, "49"},
        {ZEND_IS_EQUAL, "1"},     {ZEND_IS_SMALLER, ""},   {ZEND_IS_IDENTICAL, "1"},
        {ZEND_BW_OR, "7"},        {ZEND_BOOL_XOR, ""},     {ZEND_MOD, "0"},
    };

    for (auto op : ops) {
        for (zend_uchar k1 : kinds) {
            for (zend_uchar k2 : kinds) {
                // Measured anew for each of the 9 * 4 * 4 = 144 scripts, so an operand that is not
                // freed, or freed twice, is pinned to one opcode and one pair of kinds.
                size_t before = heap();
                op_builder b;
                operand x = seven(b, k1, "x"), y = seven(b, k2, "y"), t = b.tmp();

                b.op(op.opcode, t, x, y);
                echo(b, t);
                b.ret();
                ASSERT_TRUE(run(b.finish()));
                // Only the CV cases leave variables behind, but those strings would otherwise be
                // taken for a leak.
                clear_globals();
                EXPECT_EQ(op.expected, output()) << "opcode " << (int) op.opcode << " kinds "
                                                 << (int) k1 << "/" << (int) k2;
                EXPECT_EQ(before, heap()) << "opcode " << (int) op.opcode << " kinds "
                                          << (int) k1 << "/" << (int) k2;
            }
        }
    }
    EXPECT_EQ("", errors());
}

TEST_F(Basics, UnaryOperatorsAndPrint)
{
    op_builder b;
    operand n = b.tmp(), bits = b.tmp(), printed = b.tmp();

    /* echo !0, ~5, print 'p'; */
    b.op(ZEND_BOOL_NOT, n, b.lit(0));
    echo(b, n);
    // Inverting all bits of 5 gives -5 - 1 = -6.
    b.op(ZEND_BW_NOT, bits, b.lit(5));
    echo(b, bits);
    // print writes its operand and then yields 1, which is why "p" is followed by one more "1" in
    // the output.
    b.op(ZEND_PRINT, printed, b.lit_str("p"));
    echo(b, printed);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("1-6p1", output());
}

TEST_F(Basics, UndefinedVariablesNoticeOnReadsButNotInIsset)
{
    op_builder b;
    operand u = b.cv("u"), w = b.cv("w"), t = b.tmp();

    b.line(2);
    echo(b, u);
    b.line(3);
    // The concatenation has to read $w first, so it raises a notice like a plain read, then treats
    // the missing value as an empty string and stores 'x'.
    b.op(ZEND_ASSIGN_CONCAT, b.unused_var(), w, b.lit_str("x"));
    b.line(4);
    b.op(ZEND_ISSET_ISEMPTY_VAR, t, u, none, ZEND_FETCH_LOCAL | ZEND_QUICK_SET | ZEND_ISSET);
    echo(b, t);
    echo(b, w);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("x", output());
    EXPECT_EQ("Notice: Undefined variable: u on line 2\n"
              "Notice: Undefined variable: w on line 3\n",
              errors());
}

/* $g = 1; $n = 'g'; unset($$n); echo $g; */
TEST_F(Basics, UnsetByNameUnbindsTheCompiledVariable)
{
    op_builder b;
    operand g = b.cv("g"), n = b.cv("n");

    assign(b, g, b.lit(1));
    assign(b, n, b.lit_str("g"));
    // Without ZEND_QUICK_SET the value of $n, 'g', is the name of the variable to remove. The
    // executor may already have bound $g to its compiled slot, so that binding has to go too, or
    // the echo below would still find the old value.
    b.op(ZEND_UNSET_VAR, none, n, none, ZEND_FETCH_LOCAL);
    b.line(2);
    echo(b, g);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("", output());
    EXPECT_EQ("Notice: Undefined variable: g on line 2\n", errors());
}

// The echoes trace the variable: 5 + 3 gives 8, the post-increment yields the old 8 and leaves 9,
// the pre-increment yields 10, and the pre-decrement leaves 9. Joined, that is "88109".
TEST_F(Basics, IncrementsAndCompoundAssignmentsChangeTheVariable)
{
    op_builder b;
    operand a = b.cv("a"), sum = b.var(), post = b.tmp(), pre = b.var();

    assign(b, a, b.lit(5));
    b.op(ZEND_ASSIGN_ADD, sum, a, b.lit(3));
    echo(b, sum);
    // The old value goes to a temporary because it must stay 8 while $a itself moves on.
    b.op(ZEND_POST_INC, post, a);
    echo(b, post);
    b.op(ZEND_PRE_INC, pre, a);
    echo(b, pre);
    b.op(ZEND_PRE_DEC, b.unused_var(), a);
    echo(b, a);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("88109", output());
}

TEST_F(Basics, InterpolatedStringsAreBuiltInOneTemporary)
{
    op_builder b;
    operand n = b.cv("n"), s = b.tmp(), r = b.tmp();

    assign(b, n, b.lit(42));
    /* "Hi $n!" starts without ZEND_INIT_STRING, "[$n]" with it */
    b.op(ZEND_ADD_STRING, s, none, b.lit_str("Hi "));
    b.op(ZEND_ADD_VAR, s, s, n);
    // The character is passed as an integer code, not as a string of length one.
    b.op(ZEND_ADD_CHAR, s, s, b.lit('!'));
    echo(b, s);
    b.op(ZEND_INIT_STRING, r);
    b.op(ZEND_ADD_CHAR, r, r, b.lit('['));
    b.op(ZEND_ADD_VAR, r, r, n);
    b.op(ZEND_ADD_CHAR, r, r, b.lit(']'));
    echo(b, r);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("Hi 42![42]", output());
}

TEST_F(Basics, ConstantsAreFetchedDeclaredOrTakenAsTheirName)
{
    op_builder b;
    operand t1 = b.tmp(), t2 = b.tmp(), t3 = b.tmp();

    b.op(ZEND_FETCH_CONSTANT, t1, none, b.lit_constant("E_NOTICE"), IS_CONSTANT_UNQUALIFIED);
    echo(b, t1);
    // Declared by an op while the script runs, so the fetch below succeeds only because it comes
    // later.
    b.op(ZEND_DECLARE_CONST, none, b.lit_str("ANSWER"), b.lit(42));
    b.op(ZEND_FETCH_CONSTANT, t2, none, b.lit_constant("ANSWER"), IS_CONSTANT_UNQUALIFIED);
    echo(b, t2);
    // An unqualified name that is not defined falls back to its own text with a notice; the two
    // fetches before it must stay silent.
    b.op(ZEND_FETCH_CONSTANT, t3, none, b.lit_constant("NOPE"), IS_CONSTANT_UNQUALIFIED);
    echo(b, t3);
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("842NOPE", output());
    EXPECT_EQ("Notice: Use of undefined constant NOPE - assumed 'NOPE' on line 1\n", errors());
}

TEST_F(Basics, CastsConvertTheirOperand)
{
    // Each case is judged by its echo: "12abc" keeps its leading digits, 1000.0 prints without a
    // fraction, and both false and null print nothing.
    static const struct {
        int type;
        const char *value;
        const char *expected;
    } cases[] = {
        {IS_LONG, "12abc", "12"}, {IS_DOUBLE, "1e3", "1000"}, {IS_BOOL, "0", ""},
        {IS_BOOL, "a", "1"},      {IS_STRING, "x", "x"},      {IS_NULL, "x", ""},
    };

    for (auto c : cases) {
        op_builder b;
        operand t = b.tmp();

        // The target type travels in the extended value, so one opcode serves all of these casts.
        b.op(ZEND_CAST, t, b.lit_str(c.value), none, c.type);
        echo(b, t);
        b.ret();
        ASSERT_TRUE(run(b.finish()));
        EXPECT_EQ(c.expected, output()) << "(" << c.type << ") '" << c.value << "'";
    }
}

TEST_F(Basics, SilenceHidesNoticesOnlyWhileItLasts)
{
    op_builder b;
    operand saved = b.tmp(), v = b.var();
    int error_reporting = EG(error_reporting);

    /* echo @$u; echo $u; (the compiler fetches a silenced variable by name) */
    b.op(ZEND_BEGIN_SILENCE, saved);
    // This is the only read inside the silence. Its notice is suppressed, but v still receives a
    // null that can be echoed later.
    b.op(ZEND_FETCH_R, v, b.lit_str("u", true), none, ZEND_FETCH_LOCAL);
    b.op(ZEND_END_SILENCE, none, saved);
    // v has already been fetched, so echoing it after the silence raises nothing; the one expected
    // notice comes from the plain read of $u on the next step.
    echo(b, v);
    echo(b, b.cv("u"));
    b.ret();
    ASSERT_TRUE(run(b.finish()));
    EXPECT_EQ("Notice: Undefined variable: u on line 1\n", errors());
    // ZEND_END_SILENCE must put back the level kept in saved; otherwise the silence would leak
    // into whatever runs next.
    EXPECT_EQ(error_reporting, EG(error_reporting));
}

// The type of the operand decides: a string is printed, an integer becomes the exit status and
// prints nothing. Either way run() reports that the script didn't complete, and the echo after the
// first exit is not executed.
TEST_F(Basics, ExitPrintsAStringOrSetsTheStatus)
{
    op_builder b1, b2;

    b1.op(ZEND_EXIT, none, b1.lit_str("bye"));
    echo(b1, b1.lit_str("not reached"));
    EXPECT_FALSE(run(b1.finish()));
    EXPECT_EQ("bye", output());

    b2.op(ZEND_EXIT, none, b2.lit(3));
    EXPECT_FALSE(run(b2.finish()));
    EXPECT_EQ(3, EG(exit_status));
    EXPECT_EQ("", output());
}

// Two separate scripts are needed because a fatal error ends the run, so a second op in the same
// script would never be tried.
TEST_F(Basics, OpsOfLanguagePartsNotRunYetEndTheScript)
{
    op_builder b1, b2;

    b1.op(ZEND_NEW, b1.var(), b1.var());
    EXPECT_FALSE(run(b1.finish()));
    EXPECT_EQ("Fatal error: Objects are not supported yet on line 1\n", errors());

    b2.op(ZEND_TICKS, none, b2.lit(1));
    EXPECT_FALSE(run(b2.finish()));
    EXPECT_EQ("Fatal error: declare(ticks) is not supported on line 1\n", errors());
}
