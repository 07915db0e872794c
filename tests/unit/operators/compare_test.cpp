/*
** compare_test.cpp: loose comparison (==, <, >) over pairs of every type,
** including numeric strings past the longs and arrays that cannot be
** compared; strict identity; and the byte-string comparisons.
*/
#include "operators_env.h"

namespace {

// Fixture that runs one comparison on two values given as source text and gives back either its
// truth or the raw number from compare_function.
class Compare : public OperatorsTest {
protected:
    bool holds(binary_op_type fn, const char *op1, const char *op2)
    {
        zval a = ops_value(op1), b = ops_value(op2), result;

        EXPECT_EQ(SUCCESS, fn(&result, &a, &b, tsrm_ls)) << op1 << " vs " << op2;
        EXPECT_EQ(IS_BOOL, Z_TYPE(result));
        zval_dtor(&a);
        zval_dtor(&b);
        // A bool lives in the zval itself, so result needs no destructor and can be read after the
        // operands are gone.
        return Z_LVAL(result) != 0;
    }

    // Gives the number itself, not just its sign, so that a test can check how it was reached.
    long compared(const char *op1, const char *op2)
    {
        zval a = ops_value(op1), b = ops_value(op2), result;

        EXPECT_EQ(SUCCESS, compare_function(&result, &a, &b, tsrm_ls));
        EXPECT_EQ(IS_LONG, Z_TYPE(result));
        zval_dtor(&a);
        zval_dtor(&b);
        return Z_LVAL(result);
    }
};

// The operand types pick the rule. Null against a string counts as the empty string, so null == ''
// but null < '0'. A bool turns both sides into bools. Two numeric strings compare as numbers, so
// '10' > '9', while '10' < '9a' goes by text; '1 ' is not numeric because of its trailing space.
TEST_F(Compare, LooseComparisonTable)
{
    // Some numeric strings are too large for numbers to tell apart: '1e1000' and '2e1000' are both
    // infinite, and '9223372036854775807' and '9223372036854775808' round to one double, so these
    // pairs are ordered as text. Arrays compare by element count, then key by key whatever their
    // order. ['a' => 1] and ['b' => 1] have equal counts but no common key, so equal, smaller and
    // greater are false together.
    const struct {
        const char *a;
        const char *b;
        bool equal, smaller, greater;
    } cases[] = {
        {"null", "false", true, false, false},
        {"null", "0", true, false, false},
        {"null", "0.0", true, false, false},
        {"null", "''", true, false, false},
        {"null", "'0'", false, true, false},
        {"null", "[]", true, false, false},
        {"null", "-1", false, true, false},
        {"'abc'", "null", false, false, true},
        {"true", "'a'", true, false, false},
        {"true", "'0'", false, false, true},
        {"false", "'0'", true, false, false},
        {"true", "[]", false, false, true},
        {"true", "[0]", true, false, false},
        {"false", "null", true, false, false},
        {"true", "false", false, false, true},
        {"'a'", "true", true, false, false},
        {"[]", "false", true, false, false},
        {"1", "1.0", true, false, false},
        {"-0.0", "0.0", true, false, false},
        {"2147483647", "2147483648.0", false, true, false},
        {"INF", "INF", true, false, false},
        {"NAN", "NAN", true, false, false}, /* their difference is no sign: "equal" */
        {"0", "'a'", true, false, false},
        {"'abc'", "0.0", true, false, false},
        {"''", "0", true, false, false},
        {"1", "'1abc'", true, false, false},
        {"1.5", "'1.5'", true, false, false},
        {"100", "'1e2'", true, false, false},
        {"'0x1A'", "26", true, false, false},
        {"'0x1A'", "'26'", true, false, false},
        {"'1'", "'01'", true, false, false},
        {"'10'", "'1e1'", true, false, false},
        {"'1.0'", "'1'", true, false, false},
        {"'1'", "' 1'", true, false, false},
        {"'1'", "'1 '", false, true, false},
        {"'abc'", "'abd'", false, true, false},
        {"'10'", "'9'", false, false, true},
        {"'10'", "'9a'", false, true, false},
        {"'1e1000'", "'1e1000'", true, false, false},
        {"'1e1000'", "'2e1000'", false, true, false},
        {"'9223372036854775807'", "'9223372036854775808'", false, true, false},
        {"'99999999999999999999'", "'1e20'", true, false, false},
        {"'2147483648'", "'2147483648.0'", true, false, false},
        {"'2147483647'", "'2147483648'", false, true, false},
        {"'-2147483649'", "'5'", false, true, false},
        {"[1, 2]", "[1, 2]", true, false, false},
        {"[1, 2]", "[1]", false, false, true},
        {"[1, 2]", "[1, 3]", false, true, false},
        {"[1, 2]", "['0' => 1, '1' => 2]", true, false, false},
        {"['x' => 1, 'y' => 2]", "['y' => 2, 'x' => 1]", true, false, false},
        {"['a' => 1]", "['b' => 1]", false, false, false},
        {"[[1]]", "[[1]]", true, false, false},
        {"['a' => [1, 2]]", "['a' => [1]]", false, false, true},
        {"[1]", "5", false, false, true},
        {"5", "[1]", false, true, false},
        {"[]", "0", false, false, true},
    };

    for (const auto &c : cases) {
        EXPECT_EQ(c.equal, holds(is_equal_function, c.a, c.b)) << c.a << " == " << c.b;
        EXPECT_EQ(!c.equal, holds(is_not_equal_function, c.a, c.b)) << c.a << " != " << c.b;
        EXPECT_EQ(c.smaller, holds(is_smaller_function, c.a, c.b)) << c.a << " < " << c.b;
        // Greater is asked as b < a. For arrays that cannot be compared, both directions must be
        // false, so one cannot be derived from the other.
        EXPECT_EQ(c.greater, holds(is_smaller_function, c.b, c.a)) << c.a << " > " << c.b;
        EXPECT_EQ(c.smaller || c.equal, holds(is_smaller_or_equal_function, c.a, c.b))
            << c.a << " <= " << c.b;
    }
    EXPECT_TRUE(ops_take_errors().empty());
}

// The fast variants compare two numbers directly, so NAN differs from itself here although
// is_equal_function calls the pair equal. For strings, null and arrays the answers must agree with
// the loose table.
TEST_F(Compare, ExecutorComparisonsTakeNumbersDirectly)
{
    const struct {
        const char *a;
        const char *b;
        bool equal, not_equal, smaller, smaller_or_equal;
    } cases[] = {
        {"NAN", "NAN", false, true, false, false},
        {"NAN", "1", false, true, false, false},
        {"1", "1.0", true, false, false, true},
        {"2147483647", "2147483648.0", false, true, true, true},
        {"'10'", "'9'", false, true, false, false},
        {"null", "'0'", false, true, true, true},
        {"[1, 2]", "[1, 2]", true, false, false, true},
    };

    for (const auto &c : cases) {
        zval a = ops_value(c.a), b = ops_value(c.b), scratch;

        // The answer is the return value, tested against 0 to make it a bool; scratch is not read.
        EXPECT_EQ(c.equal, fast_equal_function(&scratch, &a, &b, tsrm_ls) != 0)
            << c.a << " == " << c.b;
        EXPECT_EQ(c.not_equal, fast_not_equal_function(&scratch, &a, &b, tsrm_ls) != 0)
            << c.a << " != " << c.b;
        EXPECT_EQ(c.smaller, fast_is_smaller_function(&scratch, &a, &b, tsrm_ls) != 0)
            << c.a << " < " << c.b;
        EXPECT_EQ(c.smaller_or_equal,
                  fast_is_smaller_or_equal_function(&scratch, &a, &b, tsrm_ls) != 0)
            << c.a << " <= " << c.b;
        zval_dtor(&a);
        zval_dtor(&b);
    }
}

// Array sizes give 3 - 1 = 2, and null against 'abc' gives 0 - 3 = -3, the difference in length
// from an empty string.
TEST_F(Compare, SizesAndNullStringsCompareByTheirDifference)
{
    EXPECT_EQ(2, compared("[1, 2, 3]", "[1]"));
    EXPECT_EQ(-3, compared("null", "'abc'"));
    EXPECT_EQ(1, compared("'abc'", "'ab'"));
    EXPECT_EQ(-1, compared("'abc'", "'b'"));
}

TEST_F(Compare, UnknownTypesFail)
{
    zval a = ops_value("1"), b = ops_value("1"), result;

    // Changes the tag alone: the payload is still the long 1, so there is nothing to free at the
    // end. compare_function has no rule for this pair of types, and is_equal_function has to pass
    // that failure on.
    Z_TYPE(a) = IS_CONSTANT_ARRAY;
    EXPECT_EQ(FAILURE, compare_function(&result, &a, &b, tsrm_ls));
    EXPECT_EQ(FAILURE, is_equal_function(&result, &a, &b, tsrm_ls));
}

TEST_F(Compare, Identity)
{
    // Types must match before values count, at every depth: [1, [2]] differs from [1, [2.0]].
    // Array order matters too, so [1, 2] is not [1 => 2, 0 => 1], though both hold the same pairs.
    // The key '0' is stored as the integer 0, which makes [1] and ['0' => 1] identical. Doubles
    // compare by value: -0.0 matches 0.0, and NAN does not match itself.
    const struct {
        const char *a;
        const char *b;
        bool identical;
    } cases[] = {
        {"1", "1", true},
        {"1", "1.0", false},
        {"'1'", "1", false},
        {"'1'", "'1'", true},
        {"'a\\0b'", "'a\\0c'", false},
        {"null", "null", true},
        {"null", "false", false},
        {"true", "1", false},
        {"false", "false", true},
        {"-0.0", "0.0", true},
        {"NAN", "NAN", false},
        {"0.30000000000000004", "0.3", false},
        {"[]", "[]", true},
        {"[1, 2]", "[1, 2]", true},
        {"[1]", "['0' => 1]", true},
        {"[1, 2]", "[1 => 2, 0 => 1]", false},
        {"['a' => 1]", "['a' => '1']", false},
        {"[1, [2]]", "[1, [2]]", true},
        {"[1, [2]]", "[1, [2.0]]", false},
    };

    for (const auto &c : cases) {
        EXPECT_EQ(c.identical, holds(is_identical_function, c.a, c.b)) << c.a << " === " << c.b;
        EXPECT_EQ(!c.identical, holds(is_not_identical_function, c.a, c.b))
            << c.a << " !== " << c.b;
    }
}

TEST_F(Compare, ByteStrings)
{
    EXPECT_LT(zend_binary_strcmp("abc", 3, "abd", 3), 0);
    // With equal leading bytes the length difference decides: 3 - 2 = 1.
    EXPECT_EQ(1, zend_binary_strcmp("abc", 3, "ab", 2));
    // The lengths are passed in, so the comparison goes on past the NUL and finds b before c.
    EXPECT_LT(zend_binary_strcmp("a\0b", 3, "a\0c", 3), 0);
    EXPECT_EQ(0, zend_binary_strcmp("", 0, "", 0));
    EXPECT_EQ(0, zend_binary_strncmp("abcdef", 6, "abcxyz", 6, 3));
    // The limit of 3 is cut to each string's own length, leaving 2 - 3 = -1.
    EXPECT_EQ(-1, zend_binary_strncmp("ab", 2, "abc", 3, 3));
    EXPECT_EQ(0, zend_binary_strcasecmp("HeLLo", 5, "hello", 5));
    // Folding case changes the order: as raw bytes 'a' (0x61) would come after 'B' (0x42).
    EXPECT_LT(zend_binary_strcasecmp("a", 1, "B", 1), 0);
    EXPECT_EQ(-1, zend_binary_strcasecmp("abc", 3, "ABCD", 4));
    EXPECT_EQ(0, zend_binary_strncasecmp("ABCx", 4, "abcy", 4, 3));
    // A limit of 4 reaches the last letters, y against x, which the limit of 3 above left out.
    EXPECT_GT(zend_binary_strncasecmp("ABCy", 4, "abcx", 4, 4), 0);
}

TEST_F(Compare, StringNumericAndLocaleOrder)
{
    zval five = ops_value("5"), ten = ops_value("'10'"), nine = ops_value("'9'"),
         abc = ops_value("'abc'"), zero = ops_value("0"), result;

    // The long 5 is turned into text first, and '5' comes after the '1' of "10".
    string_compare_function(&result, &five, &ten, tsrm_ls);
    EXPECT_GT(Z_LVAL(result), 0) << "\"5\" sorts after \"10\" as text";
    numeric_compare_function(&result, &ten, &nine, tsrm_ls);
    EXPECT_EQ(1, Z_LVAL(result));
    // 'abc' has no leading number and counts as 0, so it equals the long 0.
    numeric_compare_function(&result, &abc, &zero, tsrm_ls);
    EXPECT_EQ(0, Z_LVAL(result));
    string_locale_compare_function(&result, &abc, &ten, tsrm_ls);
    EXPECT_GT(Z_LVAL(result), 0);
    // five and zero are plain longs, and so is each result, so just the three strings need
    // freeing.
    zval_dtor(&ten);
    zval_dtor(&nine);
    zval_dtor(&abc);
}

} // namespace
