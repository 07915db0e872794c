/*
** arithmetic_test.cpp: the arithmetic, bitwise, string and logical
** operators over operands of every type, compound assignment (the result
** is the first operand), increment and decrement, and which operator each
** opcode stands for.
*/
#include "operators_env.h"
#include "zend_vm_opcodes.h"

namespace {

// Pairs an operator's spelling with its function, so that the cases below can name operators as
// text.
struct named_op {
    const char *name;
    binary_op_type fn;
};

const named_op binary_ops[] = {
    {"+", add_function},          {"-", sub_function},          {"*", mul_function},
    {"/", div_function},          {"%", mod_function},          {"<<", shift_left_function},
    {">>", shift_right_function}, {"|", bitwise_or_function},   {"&", bitwise_and_function},
    {"^", bitwise_xor_function},  {".", concat_function},       {"xor", boolean_xor_function},
};

// Looks the spelling up by a linear search of binary_ops. An unknown spelling records a test
// failure without stopping the test, so a callable function still has to come back; add_function
// fills that place.
binary_op_type op_named(const std::string &name)
{
    for (const named_op &op : binary_ops) {
        if (name == op.name) {
            return op.fn;
        }
    }
    ADD_FAILURE() << "no operator " << name;
    return add_function;
}

// One case: op1 and op2 are source text for ops_value, and expected is the text ops_dump gives for
// the result. Tests that check one outcome for every case leave expected empty and do not read it.
struct binary_case {
    const char *op1;
    const char *op;
    const char *op2;
    const char *expected;
};

// Fixture with two ways of running a binary operator: into a separate result, and with the first
// operand as the result.
class Arithmetic : public OperatorsTest {
protected:
    /* op1 OP op2 into a fresh result, printed; *ret gets what the operator returned. */
    std::string apply(const binary_case &c, int *ret)
    {
        // result starts out uninitialised, so the operator has to set it even when it fails: it is
        // dumped and destroyed below without a look at *ret.
        zval a = ops_value(c.op1), b = ops_value(c.op2), result;

        *ret = op_named(c.op)(&result, &a, &b, tsrm_ls);
        // The text is made before the zvals are destroyed, since the contents of a string or array
        // result would be gone afterwards.
        std::string out = ops_dump(&result);
        zval_dtor(&a);
        zval_dtor(&b);
        zval_dtor(&result);
        return out;
    }

    /* op1 OP= op2: the result is the first operand. */
    std::string apply_in_place(const binary_case &c)
    {
        zval a = ops_value(c.op1), b = ops_value(c.op2);

        // a is both result and first operand, so the operator must use a's old value before
        // replacing it, and must release what a held. Afterwards a holds the result, which is why
        // two destructors are enough.
        EXPECT_EQ(SUCCESS, op_named(c.op)(&a, &a, &b, tsrm_ls));
        std::string out = ops_dump(&a);
        zval_dtor(&a);
        zval_dtor(&b);
        return out;
    }
};

// The expected values assume a 32-bit long: 2147483647 + 1 turns into a float, and 46340 * 46340 =
// 2147395600 still fits while 46341 * 46341 = 2147488281 does not. Two integers divide to an int
// only when nothing is left over, so 6 / 3 is int(2) but 7 / 2 is float(3.5); -2147483648 / -1 is
// a float because 2147483648 is past the range.
TEST_F(Arithmetic, OperandsOfEveryType)
{
    // Array + array keeps the left value for a shared key: [1, 2] + [5, 6, 7] takes just 7 from
    // the right. Floats used as integers wrap at 32 bits: 3000000000.0 becomes 3000000000 -
    // 4294967296 = -1294967296. Shift counts wrap at 32, so << 33 acts as << 1 and << -1 as << 31.
    // Two strings combine byte by byte: | keeps the tail of the longer one ('AB' | 'a' is "aB", as
    // 0x41 | 0x61 = 0x61), while & and ^ stop at the shorter. If one side is no string, both
    // become integers: '12' | 1 is 13.
    const binary_case cases[] = {
        {"1", "+", "2", "int(3)"},
        {"2147483647", "+", "1", "float(2147483648)"},
        {"-2147483648", "+", "-1", "float(-2147483649)"},
        {"1", "+", "1.5", "float(2.5)"},
        {"0.1", "+", "0.2", "float(0.30000000000000004)"},
        {"'5'", "+", "'10'", "int(15)"},
        {"'1.5'", "+", "1", "float(2.5)"},
        {"'1e3'", "+", "0", "float(1000)"},
        {"'.5'", "+", "0", "float(0.5)"},
        {"' 12'", "+", "1", "int(13)"},
        {"'12abc'", "+", "1", "int(13)"},
        {"'abc'", "+", "1", "int(1)"},
        {"''", "+", "1", "int(1)"},
        {"'0x1A'", "+", "0", "int(26)"},
        {"'-0x1A'", "+", "0", "int(0)"},
        {"'0x7FFFFFFF'", "+", "0", "int(2147483647)"},
        {"'0x80000000'", "+", "0", "float(2147483648)"},
        {"'2147483648'", "+", "0", "float(2147483648)"},
        {"true", "+", "true", "int(2)"},
        {"null", "+", "null", "int(0)"},
        {"null", "+", "5", "int(5)"},
        {"[1, 2]", "+", "[5, 6, 7]", "[0=>int(1),1=>int(2),2=>int(7)]"},
        {"['a' => 1]", "+", "['a' => 2, 'b' => 3]", "[\"a\"=>int(1),\"b\"=>int(3)]"},

        {"-2147483648", "-", "1", "float(-2147483649)"},
        {"2147483647", "-", "-1", "float(2147483648)"},
        {"5", "-", "'3'", "int(2)"},
        {"'1.5'", "-", "'0.5'", "float(1)"},
        {"null", "-", "1", "int(-1)"},

        {"46340", "*", "46340", "int(2147395600)"},
        {"46341", "*", "46341", "float(2147488281)"},
        {"65536", "*", "65536", "float(4294967296)"},
        {"-2147483648", "*", "1", "int(-2147483648)"},
        {"-2147483648", "*", "-1", "float(2147483648)"},
        {"'3'", "*", "'4'", "int(12)"},
        {"2.5", "*", "2", "float(5)"},
        {"true", "*", "7", "int(7)"},

        {"6", "/", "3", "int(2)"},
        {"7", "/", "2", "float(3.5)"},
        {"-7", "/", "2", "float(-3.5)"},
        {"1", "/", "3", "float(0.33333333333333331)"},
        {"-2147483648", "/", "-1", "float(2147483648)"},
        {"6.0", "/", "3", "float(2)"},
        {"'10'", "/", "'4'", "float(2.5)"},
        {"null", "/", "5", "int(0)"},
        {"true", "/", "2", "float(0.5)"},

        {"7", "%", "3", "int(1)"},
        {"-7", "%", "3", "int(-1)"},
        {"7", "%", "-3", "int(1)"},
        {"7.9", "%", "3", "int(1)"},
        {"'7'", "%", "'3'", "int(1)"},
        {"'12abc'", "%", "5", "int(2)"},
        {"-2147483648", "%", "-1", "int(0)"},
        {"5", "%", "1e10", "int(5)"},
        {"4294967297.0", "%", "3", "int(1)"},
        {"[1, 2]", "%", "3", "int(1)"},

        {"1", "<<", "3", "int(8)"},
        {"1", "<<", "31", "int(-2147483648)"},
        {"1", "<<", "32", "int(1)"},
        {"1", "<<", "33", "int(2)"},
        {"1", "<<", "-1", "int(-2147483648)"},
        {"'2'", "<<", "'1'", "int(4)"},
        {"1.9", "<<", "1", "int(2)"},
        {"-8", ">>", "1", "int(-4)"},
        {"-1", ">>", "31", "int(-1)"},
        {"8", ">>", "33", "int(4)"},

        {"6", "|", "3", "int(7)"},
        {"6", "&", "3", "int(2)"},
        {"6", "^", "3", "int(5)"},
        {"'A'", "|", "' '", "\"a\""},
        {"'AB'", "|", "'a'", "\"aB\""},
        {"'abc'", "&", "'  '", "\"  \""},
        {"'abc'", "^", "'  '", "\"AB\""},
        {"'12'", "|", "1", "int(13)"},
        {"1.9", "|", "0", "int(1)"},
        {"3000000000.0", "|", "0", "int(-1294967296)"},
        {"[1]", "|", "0", "int(1)"},
        {"null", "&", "5", "int(0)"},

        {"'a'", ".", "'b'", "\"ab\""},
        {"1", ".", "2", "\"12\""},
        {"1.5", ".", "''", "\"1.5\""},
        {"0.1", ".", "''", "\"0.1\""},
        {"1e20", ".", "''", "\"1.0E+20\""},
        {"-0.0", ".", "''", "\"-0\""},
        {"true", ".", "null", "\"1\""},
        {"'a\\0b'", ".", "'c'", "\"a\\x00bc\""},

        {"true", "xor", "false", "true"},
        {"1", "xor", "1", "false"},
        {"'a'", "xor", "''", "true"},
        {"'0'", "xor", "0.0", "false"},
        {"[]", "xor", "[0]", "true"},
        {"null", "xor", "null", "false"},
    };

    for (const binary_case &c : cases) {
        int ret;

        // The printed text carries the type as well as the value, so int(2) and float(2) are told
        // apart.
        EXPECT_EQ(c.expected, apply(c, &ret)) << c.op1 << " " << c.op << " " << c.op2;
        EXPECT_EQ(SUCCESS, ret) << c.op1 << " " << c.op << " " << c.op2;
    }
    // Conversions such as '12abc' to 12, or [1, 2] to 1 for %, must stay silent.
    EXPECT_TRUE(ops_take_errors().empty());
}

// A divisor counts as zero after its conversion: null, 'abc' and [] become 0, and % cuts 0.5 down
// to the integer 0, although 5 / 0.5 would be a valid division. The operator then warns, returns
// FAILURE and still sets the result to false.
TEST_F(Arithmetic, DivisionByZeroWarnsAndFails)
{
    const binary_case cases[] = {
        {"1", "/", "0", ""},      {"1", "/", "0.0", ""},    {"1.5", "/", "0", ""},
        {"'1'", "/", "'0'", ""},  {"1", "/", "-0.0", ""},   {"1", "/", "null", ""},
        {"1", "%", "0", ""},      {"5", "%", "0.5", ""},    {"1", "%", "'abc'", ""},
        {"1", "%", "[]", ""},
    };

    for (const binary_case &c : cases) {
        int ret;

        EXPECT_EQ("false", apply(c, &ret)) << c.op1 << " " << c.op << " " << c.op2;
        EXPECT_EQ(FAILURE, ret);
        // Taken inside the loop, so that each case is checked for a single warning of its own.
        std::vector<ops_error> errors = ops_take_errors();
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(E_WARNING, errors[0].type);
        EXPECT_EQ("Division by zero", errors[0].message);
    }
}

// An array can be added to another array but not to a scalar, and - rejects even two arrays, hence
// [1] - [1] among the cases. The error is fatal, so the operator does not return normally and has
// to run under ops_bails_out.
TEST_F(Arithmetic, ArraysWithScalarsAreFatal)
{
    const binary_case cases[] = {
        {"[1]", "+", "1", ""},  {"1", "+", "[1]", ""}, {"[1]", "-", "[1]", ""},
        {"[1]", "*", "2", ""},  {"2", "/", "[1]", ""}, {"'5'", "+", "[]", ""},
    };

    for (const binary_case &c : cases) {
        zval a = ops_value(c.op1), b = ops_value(c.op2), result;
        // ops_bails_out hands its callback a single void pointer and the lambda captures nothing,
        // so operands, operator and thread context travel in this struct.
        struct call {
            zval *a, *b, *result;
            binary_op_type fn;
            void ***tsrm_ls;
        } args = {&a, &b, &result, op_named(c.op), tsrm_ls};

        EXPECT_TRUE(ops_bails_out(
            [](void *arg) {
                call *x = (call *) arg;
                x->fn(x->result, x->a, x->b, x->tsrm_ls);
            },
            &args))
            << c.op1 << " " << c.op << " " << c.op2;
        std::vector<ops_error> errors = ops_take_errors();
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(E_ERROR, errors[0].type);
        EXPECT_EQ("Unsupported operand types", errors[0].message);
        // result is left alone here: a call that bailed out need not have set it.
        zval_dtor(&a);
        zval_dtor(&b);
    }
}

// Unlike the arithmetic operators, "." accepts an array next to a scalar: the array becomes the
// text "Array", with one notice rather than a fatal error.
TEST_F(Arithmetic, ArrayConcatenatesAsArrayWithNotice)
{
    int ret;

    EXPECT_EQ("\"Arrayx\"", apply({"[1]", ".", "'x'", ""}, &ret));
    std::vector<ops_error> errors = ops_take_errors();
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(E_NOTICE, errors[0].type);
    EXPECT_EQ("Array to string conversion", errors[0].message);
}

// Many cases change the type in place: '5' += 2 has to release the string before int(7) takes its
// place, and ['a' => 1] .= 1 turns an array into a string. [1] += [5, 6] keeps its own element 0
// and gains just 1 => 6.
TEST_F(Arithmetic, CompoundAssignmentReplacesTheFirstOperand)
{
    const binary_case cases[] = {
        {"'abc'", ".", "'def'", "\"abcdef\""},
        {"5", ".", "'x'", "\"5x\""},
        {"['a' => 1]", ".", "1", "\"Array1\""},
        {"'5'", "+", "2", "int(7)"},
        {"'1.5'", "-", "1", "float(0.5)"},
        {"'4'", "*", "'2.5'", "float(10)"},
        {"'9'", "/", "'3'", "int(3)"},
        {"'10'", "%", "3", "int(1)"},
        {"'1'", "<<", "4", "int(16)"},
        {"'ab'", "|", "'  '", "\"ab\""},
        {"'AB'", "^", "'  '", "\"ab\""},
        {"[1]", "+", "[5, 6]", "[0=>int(1),1=>int(6)]"},
        {"'a'", "xor", "0", "true"},
    };

    for (const binary_case &c : cases) {
        EXPECT_EQ(c.expected, apply_in_place(c)) << c.op1 << " " << c.op << "= " << c.op2;
    }
    // Drops the notice raised by concatenating the array, so that it does not stay behind among
    // the collected errors.
    ops_take_errors();
}

// One zval is the result and both operands, so an operator that changed the result too early would
// destroy its second operand as well.
TEST_F(Arithmetic, OperandThatIsAlsoTheResultOnBothSides)
{
    zval s = ops_value("'ab'"), a = ops_value("[1, 2]"), n = ops_value("'3'");

    // The appended half comes from the very string being extended, so its two bytes must still be
    // readable once the string has grown to four.
    ASSERT_EQ(SUCCESS, concat_function(&s, &s, &s, tsrm_ls));
    EXPECT_EQ("\"abab\"", ops_dump(&s));
    // Every key of the right side is already present on the left, so adding the array to itself
    // changes nothing.
    ASSERT_EQ(SUCCESS, add_function(&a, &a, &a, tsrm_ls));
    EXPECT_EQ("[0=>int(1),1=>int(2)]", ops_dump(&a));
    ASSERT_EQ(SUCCESS, mul_function(&n, &n, &n, tsrm_ls));
    EXPECT_EQ("int(9)", ops_dump(&n));
    // n became an int and owns no memory, so just the string and the array are destroyed.
    zval_dtor(&s);
    zval_dtor(&a);
}

TEST_F(Arithmetic, UnaryOperators)
{
    // Logical not goes by truth: '', '0' and [] are false, but '0.0' is a non-empty string other
    // than '0' and so true, as are NAN and [0]. Bitwise not works on the integer value, ~5 = -6,
    // with 1.9 cut to 1 and 4294967296.0 (2 to the power 32) wrapping to 0, which gives -1. A
    // string is inverted byte by byte, its NUL included: 'a' is 0x61 and becomes 0x9e, and 0x00
    // becomes 0xff.
    const struct {
        unary_op_type fn;
        const char *op1;
        const char *expected;
    } cases[] = {
        {boolean_not_function, "'0'", "true"},
        {boolean_not_function, "''", "true"},
        {boolean_not_function, "'0.0'", "false"},
        {boolean_not_function, "[]", "true"},
        {boolean_not_function, "[0]", "false"},
        {boolean_not_function, "0.0", "true"},
        {boolean_not_function, "NAN", "false"},
        {boolean_not_function, "null", "true"},
        {bitwise_not_function, "5", "int(-6)"},
        {bitwise_not_function, "1.9", "int(-2)"},
        {bitwise_not_function, "4294967296.0", "int(-1)"},
        {bitwise_not_function, "'a\\0'", "\"\\x9e\\xff\""},
    };

    for (const auto &c : cases) {
        zval a = ops_value(c.op1), result;

        EXPECT_EQ(SUCCESS, c.fn(&result, &a, tsrm_ls)) << c.op1;
        EXPECT_EQ(c.expected, ops_dump(&result)) << c.op1;
        zval_dtor(&a);
        zval_dtor(&result);
    }
}

// An array has neither an integer value nor bytes to invert here, so the operator raises the same
// fatal error as the binary ones and needs the same wrapping.
TEST_F(Arithmetic, BitwiseNotOfArrayIsFatal)
{
    zval a = ops_value("[1]"), result;
    struct call {
        zval *a, *result;
        void ***tsrm_ls;
    } args = {&a, &result, tsrm_ls};

    EXPECT_TRUE(ops_bails_out(
        [](void *arg) {
            call *x = (call *) arg;
            bitwise_not_function(x->result, x->a, x->tsrm_ls);
        },
        &args));
    std::vector<ops_error> errors = ops_take_errors();
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Unsupported operand types", errors[0].message);
    zval_dtor(&a);
}

// Increment and decrement are not mirror images: null goes up to 1 but cannot go down, '' goes up
// to the string "1" but down to int(-1), and 'a' goes up to "b" but stays "a" on decrement, with
// SUCCESS. Where FAILURE is returned, the operand keeps its value. Past either end of the 32-bit
// range the result is a float.
TEST_F(Arithmetic, IncrementAndDecrement)
{
    // Numeric strings become numbers, '9' giving int(10); other strings count up within their
    // letters and digits, carrying to the left. In 'Zz', z wraps to a, Z wraps to A, and the
    // remaining carry puts an A in front: "AAa". 'zZ9' becomes "aaA0", the added character
    // matching the kind of the leftmost one. The carry stops at any other character: 'a-z' gives
    // "a-a", and '5 ' ends in a space and stays as it is.
    const struct {
        int (*fn)(zval *);
        const char *op1;
        int ret;
        const char *expected;
    } cases[] = {
        {increment_function, "'a'", SUCCESS, "\"b\""},
        {increment_function, "'z'", SUCCESS, "\"aa\""},
        {increment_function, "'Z'", SUCCESS, "\"AA\""},
        {increment_function, "'Az'", SUCCESS, "\"Ba\""},
        {increment_function, "'zz'", SUCCESS, "\"aaa\""},
        {increment_function, "'A9'", SUCCESS, "\"B0\""},
        {increment_function, "'a9'", SUCCESS, "\"b0\""},
        {increment_function, "'Zz'", SUCCESS, "\"AAa\""},
        {increment_function, "'zZ9'", SUCCESS, "\"aaA0\""},
        {increment_function, "'a-z'", SUCCESS, "\"a-a\""},
        {increment_function, "'5 '", SUCCESS, "\"5 \""},
        {increment_function, "''", SUCCESS, "\"1\""},
        {increment_function, "'9'", SUCCESS, "int(10)"},
        {increment_function, "' 5'", SUCCESS, "int(6)"},
        {increment_function, "'1.5'", SUCCESS, "float(2.5)"},
        {increment_function, "'0x1A'", SUCCESS, "int(27)"},
        {increment_function, "'2147483647'", SUCCESS, "float(2147483648)"},
        {increment_function, "null", SUCCESS, "int(1)"},
        {increment_function, "5", SUCCESS, "int(6)"},
        {increment_function, "2147483647", SUCCESS, "float(2147483648)"},
        {increment_function, "1.5", SUCCESS, "float(2.5)"},
        {increment_function, "true", FAILURE, "true"},
        {increment_function, "[1]", FAILURE, "[0=>int(1)]"},
        {decrement_function, "5", SUCCESS, "int(4)"},
        {decrement_function, "-2147483648", SUCCESS, "float(-2147483649)"},
        {decrement_function, "0.5", SUCCESS, "float(-0.5)"},
        {decrement_function, "'5'", SUCCESS, "int(4)"},
        {decrement_function, "'1.5'", SUCCESS, "float(0.5)"},
        {decrement_function, "'0x10'", SUCCESS, "int(15)"},
        {decrement_function, "'-2147483648'", SUCCESS, "float(-2147483649)"},
        {decrement_function, "''", SUCCESS, "int(-1)"},
        {decrement_function, "'a'", SUCCESS, "\"a\""},
        {decrement_function, "null", FAILURE, "null"},
        {decrement_function, "false", FAILURE, "false"},
    };

    for (const auto &c : cases) {
        zval a = ops_value(c.op1);

        // The operand is changed in place, so a itself is what gets dumped after the call.
        EXPECT_EQ(c.ret, c.fn(&a)) << c.op1;
        EXPECT_EQ(c.expected, ops_dump(&a)) << c.op1;
        zval_dtor(&a);
    }
}

TEST_F(Arithmetic, OpcodesMapToTheirOperators)
{
    // ZEND_ASSIGN_ADD and the other compound opcodes give the very function of the plain operator:
    // storing into the first operand is just a matter of which result pointer the caller passes,
    // as apply_in_place shows.
    const struct {
        int opcode;
        binary_op_type fn;
    } binary[] = {
        {ZEND_ADD, add_function},
        {ZEND_ASSIGN_ADD, add_function},
        {ZEND_SUB, sub_function},
        {ZEND_ASSIGN_SUB, sub_function},
        {ZEND_MUL, mul_function},
        {ZEND_ASSIGN_MUL, mul_function},
        {ZEND_DIV, div_function},
        {ZEND_ASSIGN_DIV, div_function},
        {ZEND_MOD, mod_function},
        {ZEND_ASSIGN_MOD, mod_function},
        {ZEND_SL, shift_left_function},
        {ZEND_ASSIGN_SL, shift_left_function},
        {ZEND_SR, shift_right_function},
        {ZEND_ASSIGN_SR, shift_right_function},
        {ZEND_CONCAT, concat_function},
        {ZEND_ASSIGN_CONCAT, concat_function},
        {ZEND_BW_OR, bitwise_or_function},
        {ZEND_ASSIGN_BW_OR, bitwise_or_function},
        {ZEND_BW_AND, bitwise_and_function},
        {ZEND_ASSIGN_BW_AND, bitwise_and_function},
        {ZEND_BW_XOR, bitwise_xor_function},
        {ZEND_ASSIGN_BW_XOR, bitwise_xor_function},
        {ZEND_BOOL_XOR, boolean_xor_function},
        {ZEND_IS_IDENTICAL, is_identical_function},
        {ZEND_IS_NOT_IDENTICAL, is_not_identical_function},
        {ZEND_IS_EQUAL, is_equal_function},
        {ZEND_IS_NOT_EQUAL, is_not_equal_function},
        {ZEND_IS_SMALLER, is_smaller_function},
        {ZEND_IS_SMALLER_OR_EQUAL, is_smaller_or_equal_function},
    };
    // Opcodes that are unary, or no operator at all, must give null rather than some default
    // function.
    const int no_binary[] = {ZEND_NOP,     ZEND_BW_NOT, ZEND_BOOL_NOT, ZEND_CAST,
                             ZEND_QM_ASSIGN, ZEND_ASSIGN, ZEND_PRE_INC,  ZEND_ASSIGN_REF};

    for (const auto &b : binary) {
        EXPECT_EQ(b.fn, get_binary_op(b.opcode)) << "opcode " << b.opcode;
    }
    for (int opcode : no_binary) {
        EXPECT_EQ(nullptr, get_binary_op(opcode)) << "opcode " << opcode;
    }
    EXPECT_EQ(bitwise_not_function, get_unary_op(ZEND_BW_NOT));
    EXPECT_EQ(boolean_not_function, get_unary_op(ZEND_BOOL_NOT));
    // The unary lookup refuses a binary opcode in turn, and ZEND_BOOL gives null as well.
    EXPECT_EQ(nullptr, get_unary_op(ZEND_ADD));
    EXPECT_EQ(nullptr, get_unary_op(ZEND_BOOL));
}

} // namespace
