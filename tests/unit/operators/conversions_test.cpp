/*
** conversions_test.cpp: converting values of every type to long, double,
** boolean, string, null and array (doubles out of a long's range and the
** special doubles included), numbers from strings, numeric strings with
** their error modes, and printing a value.
*/
#include "operators_env.h"

namespace {

// In-place conversion of one zval; expect_all calls the function under test through this
// signature.
typedef void (*conversion)(zval *op);

void to_string(zval *op)
{
    convert_to_string(op);
}

// convert_scalar_to_number also wants the thread's context, so the wrapper fetches it to fit the
// one-argument conversion type.
void to_number(zval *op)
{
    TSRMLS_FETCH();
    convert_scalar_to_number(op, tsrm_ls);
}

// One table row: literal is in the syntax ops_value reads, and expected is the text ops_dump
// prints. That text names the type, so int(0) and float(0) do not match each other.
struct conversion_case {
    const char *literal;
    const char *expected;
};

class Conversions : public OperatorsTest {
protected:
    // Each row gets a fresh zval on the stack, which fn converts in place. The conversion has to
    // release the string or array it replaces, because zval_dtor here frees just the result and
    // TearDown compares the request memory.
    void expect_all(conversion fn, const char *name, const conversion_case *cases, size_t n)
    {
        for (size_t i = 0; i < n; i++) {
            zval z = ops_value(cases[i].literal);

            fn(&z);
            EXPECT_EQ(cases[i].expected, ops_dump(&z)) << name << "(" << cases[i].literal << ")";
            // ops_value sets the count to 1, and a conversion may change the type and value but
            // not this header.
            EXPECT_EQ(1u, Z_REFCOUNT(z)) << "the conversion keeps the zval's header";
            zval_dtor(&z);
        }
    }
};

// The cases argument must be a real array, since sizeof on a pointer would give a wrong row count.
// #fn puts the function's name into the failure text.
#define EXPECT_CONVERSIONS(fn, cases) \
    expect_all(fn, #fn, cases, sizeof(cases) / sizeof(cases[0]))

// The rows assume a 32-bit long. Doubles within 64 bits are truncated and then wrap modulo 2^32:
// 1e10 - 2 * 4294967296 = 1410065408, and 2^63 - 1024 leaves -1024. Beyond 64 bits the result is
// 0, as it is for the infinities. Strings are read as decimal integers instead: they stop at the
// first other character ('1e3' gives 1) and clamp at the limits rather than wrap.
TEST_F(Conversions, ToLong)
{
    const conversion_case cases[] = {
        {"null", "int(0)"},
        {"true", "int(1)"},
        {"false", "int(0)"},
        {"1.9", "int(1)"},
        {"-1.9", "int(-1)"},
        {"2147483647.0", "int(2147483647)"},
        {"2147483647.5", "int(2147483647)"},
        {"2147483648.0", "int(-2147483648)"},
        {"4294967296.0", "int(0)"},
        {"4294967297.0", "int(1)"},
        {"-2147483649.0", "int(2147483647)"},
        {"1e10", "int(1410065408)"},
        {"9.2233720368547748e18", "int(-1024)"},
        {"1e19", "int(0)"},
        {"-1e19", "int(0)"},
        {"INF", "int(0)"},
        {"-INF", "int(0)"},
        {"NAN", "int(-2147483648)"},
        {"'12abc'", "int(12)"},
        {"' 12'", "int(12)"},
        {"'1e3'", "int(1)"},
        {"'0x1A'", "int(0)"},
        {"'9999999999'", "int(2147483647)"},
        {"'-9999999999'", "int(-2147483648)"},
        {"'abc'", "int(0)"},
        {"''", "int(0)"},
        {"[]", "int(0)"},
        {"[1, 2]", "int(1)"},
    };

    EXPECT_CONVERSIONS(convert_to_long, cases);
    EXPECT_TRUE(ops_take_errors().empty());
}

// The base matters for strings alone: '777' in base 8 is 7*64 + 7*8 + 7 = 511, while 1.5 in base
// 16 is still 1. Base 16 also accepts a 0x prefix.
TEST_F(Conversions, ToLongInABase)
{
    const struct {
        const char *literal;
        int base;
        long expected;
    } cases[] = {
        {"'1A'", 16, 26}, {"'0x1A'", 16, 26}, {"'777'", 8, 511}, {"'z'", 36, 35}, {"1.5", 16, 1},
    };

    for (const auto &c : cases) {
        zval z = ops_value(c.literal);

        convert_to_long_base(&z, c.base);
        // A long owns no memory, so the loop needs no zval_dtor; freeing the string's bytes was
        // the conversion's job.
        EXPECT_EQ(IS_LONG, Z_TYPE(z));
        EXPECT_EQ(c.expected, Z_LVAL(z)) << c.literal << " in base " << c.base;
    }
}

// A string gives its longest decimal prefix: '1e' is 1 because an exponent without digits is
// dropped, and '0x1A' stops after the 0. The words inf and nan are not numbers here, though
// '1e999' overflows to infinity. An array counts as 0 or 1 by whether it is empty, whatever its
// elements are.
TEST_F(Conversions, ToDouble)
{
    const conversion_case cases[] = {
        {"null", "float(0)"},
        {"true", "float(1)"},
        {"5", "float(5)"},
        {"'1e3'", "float(1000)"},
        {"'0x1A'", "float(0)"},
        {"' 1.5'", "float(1.5)"},
        {"'.5'", "float(0.5)"},
        {"'1.5abc'", "float(1.5)"},
        {"'  -1.5E+2x'", "float(-150)"},
        {"'-.5e1'", "float(-5)"},
        {"'1e'", "float(1)"},
        {"'-0'", "float(-0)"},
        {"'1e999'", "float(INF)"},
        {"'inf'", "float(0)"},
        {"'nan'", "float(0)"},
        {"'abc'", "float(0)"},
        {"'12345678901234567890'", "float(1.2345678901234567e+19)"},
        {"[]", "float(0)"},
        {"[0]", "float(1)"},
    };

    EXPECT_CONVERSIONS(convert_to_double, cases);
}

// Among strings, just '' and '0' are false, so '00', '0.0' and a blank are true although they look
// like zero or nothing. NAN is true because it does not equal zero.
TEST_F(Conversions, ToBoolean)
{
    const conversion_case cases[] = {
        {"null", "false"},  {"0", "false"},   {"-1", "true"},  {"0.0", "false"},
        {"-0.0", "false"},  {"0.1", "true"},  {"NAN", "true"}, {"''", "false"},
        {"'0'", "false"},   {"'00'", "true"}, {"'0.0'", "true"}, {"' '", "true"},
        {"'a'", "true"},    {"[]", "false"},  {"[0]", "true"},
    };

    EXPECT_CONVERSIONS(convert_to_boolean, cases);
    // The same table is run through zend_is_true on fresh values, so the test of truth and the
    // conversion cannot drift apart.
    for (const conversion_case &c : cases) {
        zval z = ops_value(c.literal);

        // Wrapping expected in std::string makes == compare the text and not two pointers.
        EXPECT_EQ(std::string(c.expected) == "true", zend_is_true(&z) != 0) << c.literal;
        zval_dtor(&z);
    }
}

// The test relies on the engine's precision being 14 without setting it. Fixed notation lasts
// while the integer part fits in 14 digits: 1e13 has 14 and stays, 1e14 has 15 and becomes
// 1.0E+14. Rounding comes first, so 99999999999999.99 also ends as 1.0E+14. On the small side,
// 0.0001 is the last power of ten printed in fixed form.
TEST_F(Conversions, ToStringWithPrecision14)
{
    const conversion_case cases[] = {
        {"null", "\"\""},
        {"false", "\"\""},
        {"true", "\"1\""},
        {"123", "\"123\""},
        {"-2147483648", "\"-2147483648\""},
        {"0.30000000000000004", "\"0.3\""},
        {"0.1", "\"0.1\""},
        {"0.5", "\"0.5\""},
        {"-1.5", "\"-1.5\""},
        {"100.0", "\"100\""},
        {"2147483648.0", "\"2147483648\""},
        {"0.33333333333333331", "\"0.33333333333333\""},
        {"123456789.12345678", "\"123456789.12346\""},
        {"1e13", "\"10000000000000\""},
        {"1e14", "\"1.0E+14\""},
        {"99999999999999.99", "\"1.0E+14\""},
        {"1.2345678901234567e17", "\"1.2345678901235E+17\""},
        {"1e20", "\"1.0E+20\""},
        {"1.5e300", "\"1.5E+300\""},
        {"0.0001", "\"0.0001\""},
        {"0.00001", "\"1.0E-5\""},
        {"1.5e-7", "\"1.5E-7\""},
        {"1e-10", "\"1.0E-10\""},
        {"0.0", "\"0\""},
        {"-0.0", "\"-0\""},
        {"INF", "\"INF\""},
        {"-INF", "\"-INF\""},
        {"NAN", "\"NAN\""},
    };

    EXPECT_CONVERSIONS(to_string, cases);
    EXPECT_TRUE(ops_take_errors().empty());
}

// With 17 digits the binary error of 0.1 becomes visible, and the change to exponent form moves up
// to 1e17, which has 18 digits.
TEST_F(Conversions, ToStringFollowsThePrecisionSetting)
{
    const conversion_case cases[] = {
        {"0.1", "\"0.10000000000000001\""},
        {"0.30000000000000004", "\"0.30000000000000004\""},
        {"1e17", "\"1.0E+17\""},
        {"1e16", "\"10000000000000000\""},
    };
    // The setting belongs to the engine and outlives the test, so it is put back at the end; left
    // at 1 it would break the precision 14 rows. The EXPECT checks do not return early, so the
    // restore is reached even after a mismatch.
    long saved = EG(precision);

    EG(precision) = 17;
    EXPECT_CONVERSIONS(to_string, cases);
    EG(precision) = 1;
    {
        // Ties go to the even digit, so 1.5 and 2.5 both print 2. 15.0 has two integer digits,
        // more than the precision of 1, and therefore takes the exponent form.
        const conversion_case one_digit[] = {
            {"1.5", "\"2\""}, {"2.5", "\"2\""}, {"15.0", "\"2.0E+1\""}, {"0.05", "\"0.05\""},
        };
        EXPECT_CONVERSIONS(to_string, one_digit);
    }
    EG(precision) = saved;
}

// The conversion still succeeds here: a notice is not among the error types that make ops_error_cb
// bail out, so it is recorded and control comes back.
TEST_F(Conversions, ArrayToStringNotices)
{
    zval z = ops_value("[1]");

    convert_to_string(&z);
    EXPECT_EQ("\"Array\"", ops_dump(&z));
    std::vector<ops_error> errors = ops_take_errors();
    // ASSERT leaves the test before errors[0] could be read from an empty vector.
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(E_NOTICE, errors[0].type);
    EXPECT_EQ("Array to string conversion", errors[0].message);
    zval_dtor(&z);
}

// A scalar becomes element 0 of a new array, but null becomes an empty array, and an array stays
// as it is. Going to null must free the old string or array, which TearDown's memory check would
// notice.
TEST_F(Conversions, ToNullAndToArray)
{
    const conversion_case to_null_cases[] = {{"'abc'", "null"}, {"[1]", "null"}, {"5", "null"}};
    const conversion_case to_array_cases[] = {
        {"5", "[0=>int(5)]"},
        {"'a'", "[0=>\"a\"]"},
        {"false", "[0=>false]"},
        {"null", "[]"},
        {"[1]", "[0=>int(1)]"},
    };

    EXPECT_CONVERSIONS(convert_to_null, to_null_cases);
    EXPECT_CONVERSIONS(convert_to_array, to_array_cases);
}

// Here the text picks the type, unlike in ToLong: '0x10' is read as hexadecimal 16, and
// '9999999999' becomes a double instead of being clamped. An array passes through unchanged.
TEST_F(Conversions, ScalarToNumber)
{
    const conversion_case cases[] = {
        {"'1.5'", "float(1.5)"},  {"'12'", "int(12)"},    {"'abc'", "int(0)"},
        {"'0x10'", "int(16)"},    {"'12abc'", "int(12)"}, {"'9999999999'", "float(9999999999)"},
        {"true", "int(1)"},       {"null", "int(0)"},     {"1.5", "float(1.5)"},
        {"[1]", "[0=>int(1)]"},
    };

    EXPECT_CONVERSIONS(to_number, cases);
}

// Leading white space is accepted but trailing space counts as trailing text, and a sign before 0x
// makes the string non-numeric. Leading zeros do not count towards overflow, so
// '00000000002147483647' is still an int.
TEST_F(Conversions, NumericStrings)
{
    const struct {
        const char *literal;
        // With 0, text after the number makes the string non-numeric; with 1, the numeric prefix
        // is taken silently.
        int allow_errors;
        const char *expected; /* "no" when not numeric */
        // The direction in which the integer digits leave the range of a long: 1 above, -1 below,
        // 0 if they fit. '12345678901.5' reports 1 too, although it is written as a double.
        int oflow;
    } cases[] = {
        {"'123'", 0, "int(123)", 0},
        {"' 123'", 0, "int(123)", 0},
        {"'\\t\\n 7'", 0, "int(7)", 0},
        {"'+5'", 0, "int(5)", 0},
        {"'123 '", 0, "no", 0},
        {"'123 '", 1, "int(123)", 0},
        {"'1.5'", 0, "float(1.5)", 0},
        {"'.5'", 0, "float(0.5)", 0},
        {"'5.'", 0, "float(5)", 0},
        {"'-.5'", 0, "float(-0.5)", 0},
        {"'1e3'", 0, "float(1000)", 0},
        {"'1E-2'", 0, "float(0.01)", 0},
        {"'1e'", 0, "no", 0},
        {"'1e'", 1, "int(1)", 0},
        {"'1e+'", 1, "int(1)", 0},
        {"'1.5.5'", 0, "no", 0},
        {"'1.5.5'", 1, "float(1.5)", 0},
        {"'0x1A'", 0, "int(26)", 0},
        {"'0X1a'", 0, "int(26)", 0},
        {"' 0x1A'", 0, "int(26)", 0},
        {"'0x7FFFFFFF'", 0, "int(2147483647)", 0},
        {"'0x00000000FF'", 0, "int(255)", 0},
        {"'0x80000000'", 0, "float(2147483648)", 1},
        {"'0xFFFFFFFFFF'", 0, "float(1099511627775)", 1},
        {"'-0x1A'", 0, "no", 0},
        {"'0x'", 0, "no", 0},
        {"'0xg'", 0, "no", 0},
        {"'2147483647'", 0, "int(2147483647)", 0},
        {"'2147483648'", 0, "float(2147483648)", 1},
        {"'-2147483648'", 0, "int(-2147483648)", 0},
        {"'-2147483649'", 0, "float(-2147483649)", -1},
        {"'00000000002147483647'", 0, "int(2147483647)", 0},
        {"'12345678901'", 0, "float(12345678901)", 1},
        {"'-99999999999'", 0, "float(-99999999999)", -1},
        {"'12345678901.5'", 0, "float(12345678901.5)", 1},
        {"''", 0, "no", 0},
        {"' '", 0, "no", 0},
        {"'-'", 0, "no", 0},
        {"'.'", 0, "no", 0},
        {"'abc'", 1, "no", 0},
    };

    for (const auto &c : cases) {
        zval z = ops_value(c.literal), number;
        long lval;
        double dval;
        // No row expects 7, so a call that leaves oflow unwritten fails, even for strings that are
        // not numeric.
        int oflow = 7;

        zend_uchar type = is_numeric_string_ex(Z_STRVAL(z), Z_STRLEN(z), &lval, &dval,
                                               c.allow_errors, &oflow);
        if (type == IS_LONG) {
            ZVAL_LONG(&number, lval);
        } else if (type == IS_DOUBLE) {
            ZVAL_DOUBLE(&number, dval);
        }
        // number is set just for the two numeric types, so it is dumped only when type is not 0.
        EXPECT_EQ(c.expected, type ? ops_dump(&number) : "no")
            << c.literal << " allowing errors " << c.allow_errors;
        EXPECT_EQ(c.oflow, oflow) << c.literal;
        // Callers may ask for the type alone by passing NULL for both results; the answer has to
        // be the same.
        EXPECT_EQ(type, is_numeric_string(Z_STRVAL(z), Z_STRLEN(z), NULL, NULL, c.allow_errors))
            << c.literal << " without places for the value";
        zval_dtor(&z);
    }
    EXPECT_TRUE(ops_take_errors().empty());
}

// Mode -1 takes the prefix as mode 1 does but raises a notice about the rest: "1e5x" yields 100000
// and one notice, while "12" has nothing left over and raises none.
TEST_F(Conversions, TrailingTextCanBeReported)
{
    long lval;
    double dval;

    EXPECT_EQ(IS_DOUBLE, is_numeric_string("1e5x", 4, &lval, &dval, -1));
    EXPECT_EQ(100000.0, dval);
    std::vector<ops_error> errors = ops_take_errors();
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(E_NOTICE, errors[0].type);
    EXPECT_EQ("A non well formed numeric value encountered", errors[0].message);
    EXPECT_EQ(IS_LONG, is_numeric_string("12", 2, &lval, &dval, -1));
    EXPECT_TRUE(ops_take_errors().empty());
}

// zend_write takes a plain function with no user pointer, so the captured output has to live
// outside the test.
std::string printed;

// Appending by length keeps zero bytes that a C string would lose.
int capture_write(const char *str, uint len)
{
    printed.append(str, len);
    return (int) len;
}

TEST_F(Conversions, PrintableAndPrinted)
{
    zval s = ops_value("'abc'"), d = ops_value("1.5"), copy;
    int use_copy;

    // A string can be printed as it stands, so use_copy is 0 and copy holds nothing to free. The
    // double needs a string made for it, which the caller must destroy.
    zend_make_printable_zval(&s, &copy, &use_copy);
    EXPECT_EQ(0, use_copy);
    zend_make_printable_zval(&d, &copy, &use_copy);
    EXPECT_EQ(1, use_copy);
    EXPECT_EQ("\"1.5\"", ops_dump(&copy));
    EXPECT_EQ("float(1.5)", ops_dump(&d)) << "the original stays";
    zval_dtor(&copy);

    // zend_write is shared by the whole engine, so it is replaced just around the four calls and
    // restored before the output is compared. The returned lengths 3, 3, 0 and 1 add up to the 7
    // bytes of "1.5abc1".
    zend_write_func_t saved = zend_write;
    zval empty = ops_value("''"), yes = ops_value("true");

    zend_write = capture_write;
    printed.clear();
    EXPECT_EQ(3, zend_print_zval(&d, 0));
    EXPECT_EQ(3, zend_print_zval(&s, 0));
    EXPECT_EQ(0, zend_print_zval(&empty, 0));
    EXPECT_EQ(1, zend_print_zval(&yes, 0));
    zend_write = saved;
    EXPECT_EQ("1.5abc1", printed);
    // d and yes hold their values inside the zval, so the two strings are what is left to free.
    zval_dtor(&s);
    zval_dtor(&empty);
}

} // namespace
