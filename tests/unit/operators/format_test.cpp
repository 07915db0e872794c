/*
** format_test.cpp: the engine's printf family: doubles at precision 14
** and 17 and the other float forms, integers, strings and pointers with
** flags, widths and precisions, truncation and the returned lengths,
** formatting into request memory, and reading decimal text back.
*/
#include <math.h>

#include "operators_env.h"
#include "zend_strtod.h"
#include "main/snprintf.h"

namespace {

// Adds nothing to the base fixture, whose memory check covers the strings that zend_spprintf
// allocates.
class Format : public OperatorsTest {
};

// The caller owns the va_list and must start and end it. Results have to fit in 2047 bytes.
std::string format_args(const char *fmt, va_list ap)
{
    char buf[2048];
    int len = ap_php_vsnprintf(buf, sizeof(buf), fmt, ap);

    // The returned length is the full one even when the text is cut, so equality also shows that
    // nothing was truncated.
    EXPECT_EQ(strlen(buf), (size_t) len) << fmt;
    return buf;
}

// The attribute lets the compiler check the arguments against the format, since a wrong type in a
// variadic call is undefined behaviour.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char *fmt, ...)
{
    va_list ap;

    va_start(ap, fmt);
    std::string out = format_args(fmt, ap);
    va_end(ap);
    return out;
}

/* For what C's printf does not know (or knows otherwise). */
std::string format_unchecked(const char *fmt, ...)
{
    va_list ap;

    va_start(ap, fmt);
    std::string out = format_args(fmt, ap);
    va_end(ap);
    return out;
}

// Each row runs through both %.*G and zend_format_double, which must agree. Precision 0 acts as 1,
// so 1.5 gives "2". 9007199254740993 is 2^53 + 1, which a double cannot hold, so its neighbour
// ending in 2 is printed.
TEST_F(Format, DoublesWithSignificantDigits)
{
    const struct {
        int precision;
        double value;
        const char *expected;
    } cases[] = {
        {14, 0.1 + 0.2, "0.3"},
        {14, 1e20, "1.0E+20"},
        {14, 1.5e-7, "1.5E-7"},
        {14, 1e100, "1.0E+100"},
        {14, 123456789.12345678, "123456789.12346"},
        {14, 1e14, "1.0E+14"},
        {14, 1e13, "10000000000000"},
        {14, 0.0001, "0.0001"},
        {14, 0.00001, "1.0E-5"},
        {14, 0.0, "0"},
        {14, -0.0, "-0"},
        {14, -1.5, "-1.5"},
        {14, INFINITY, "INF"},
        {14, -INFINITY, "-INF"},
        {14, NAN, "NAN"},
        {17, 0.1, "0.10000000000000001"},
        {17, 1.0 / 3, "0.33333333333333331"},
        {17, 0.1 + 0.2, "0.30000000000000004"},
        {17, 2.5, "2.5"},
        {17, 1e16, "10000000000000000"},
        {17, 1e17, "1.0E+17"},
        {17, 1.2345678901234568e17, "1.2345678901234568E+17"},
        {17, 9007199254740993.0, "9007199254740992"},
        {17, 1e-7, "9.9999999999999995E-8"},
        {17, 5e-324, "4.9406564584124654E-324"},
        {17, 1.7976931348623157e308, "1.7976931348623157E+308"},
        {1, 0.5, "0.5"},
        {1, 1.5, "2"},
        {1, 2.5, "2"},
        {1, 15.0, "2.0E+1"},
        {0, 1.5, "2"},
    };

    for (const auto &c : cases) {
        char buf[64];

        EXPECT_EQ(c.expected, format("%.*G", c.precision, c.value))
            << c.value << " at precision " << c.precision;
        // The return value is the length of the text without its terminator.
        EXPECT_EQ((int) strlen(c.expected), zend_format_double(buf, sizeof(buf), c.value,
                                                               c.precision));
        EXPECT_STREQ(c.expected, buf);
    }
    // Without a precision six digits are used. The exponent form differs from C's: the mantissa
    // keeps at least one decimal and the exponent is not padded, giving 1.0e-5 where C prints
    // 1e-05.
    EXPECT_EQ("1.23457E+6", format("%G", 1234567.0));
    EXPECT_EQ("1.0e-5", format("%g", 0.00001));
    EXPECT_EQ("1.5", format_unchecked("%H", 1.5));
    // The # flag keeps the decimal point although no digit follows it.
    EXPECT_EQ("[  1.5|+1.5|2.]", format("[%5G|%+G|%#.1G]", 1.5, 1.5, 2.0));
}

// Rounding works on the exact binary value: 2.675 is stored slightly below that, so it gives 2.67,
// while 0.0005 is stored slightly above and rounds up. True ties such as 0.5 and 1.5 go to the
// even digit.
TEST_F(Format, FixedAndExponentForms)
{
    EXPECT_EQ("1.500000", format("%f", 1.5));
    EXPECT_EQ("2.67", format("%.2f", 2.675));
    EXPECT_EQ("0", format("%.0f", 0.5));
    EXPECT_EQ("2", format("%.0f", 1.5));
    EXPECT_EQ("1.", format("%#.0f", 1.0));
    EXPECT_EQ("-0.001", format("%.3f", -0.0005));
    // Negative zero loses its sign in %f, though %G prints it as -0.
    EXPECT_EQ("0.000000", format("%f", -0.0));
    EXPECT_EQ("0.00", format("%.2f", 0.001));
    EXPECT_EQ("10.00", format("%.2f", 9.999));
    EXPECT_EQ("  3.1", format("%5.1f", 3.14159));
    // Zero padding goes between the sign and the digits, and the sign counts towards the width of
    // 5.
    EXPECT_EQ("-03.1", format("%05.1f", -3.14159));
    EXPECT_EQ("100000000000000000000", format("%.0F", 1e20));
    EXPECT_EQ("1.500000e+3", format("%e", 1500.0));
    EXPECT_EQ("1.23E-4", format("%.2E", 0.000123));
    EXPECT_EQ("0.000000e+0", format("%e", 0.0));
    EXPECT_EQ("1.0e+100", format("%.1e", 1e100));
    EXPECT_EQ("INF NAN", format("%f %e", INFINITY, NAN));
}

TEST_F(Format, IntegersStringsAndPointers)
{
    EXPECT_EQ("-5|   -5|-5   |-0005|+5| 5",
              format("%d|%5d|%-5d|%05d|%+d|% d", -5, -5, -5, -5, 5, 5));
    // A precision sets the least number of digits and is filled with zeros; the width is then
    // filled with blanks.
    EXPECT_EQ("00042|  042", format("%.5d|%5.3d", 42, 42));
    EXPECT_EQ("ff|FF|0xff|10|010|0", format("%x|%X|%#x|%o|%#o|%#x", 255, 255, 255, 8, 8, 0));
    // The 0x prefix does not count towards the precision but does count towards the width: 0XFF
    // takes 4 of 7 places. Octal 10 padded to three digits already starts with 0, so # adds no
    // other.
    EXPECT_EQ("0x000ff|010|   0XFF", format("%#.5x|%#.3o|%#7X", 255, 8, 255));
    EXPECT_EQ("4294967295", format("%u", -1));
    // LONG_MIN has no positive counterpart in a long, so it tests the sign handling. The expected
    // text fits a 32-bit long.
    EXPECT_EQ("-2147483648", format("%ld", LONG_MIN));
    // Bit 40 lies above the low 32 bits, so an argument read too narrowly would print 0.
    EXPECT_EQ("1099511627776", format("%lld", 1LL << 40));
    EXPECT_EQ("18446744073709551615", format("%llu", ~0ULL));
    EXPECT_EQ("7|-7", format("%zu|%zd", (size_t) 7, (ssize_t) -7));
    EXPECT_EQ("5|6", format_unchecked("%I64d|%I32d", 5LL, 6));
    // The cast makes NULL a pointer in the variadic call, where a bare NULL may be passed as an
    // integer.
    EXPECT_EQ("   ab|a|ab   |(null)",
              format_unchecked("%5s|%.1s|%-5s|%s", "ab", "ab", "ab", (char *) NULL));
    EXPECT_EQ("ab", format("%.*s", 2, "abcdef"));
    EXPECT_EQ("x|%|  y", format("%c|%%|%3c", 'x', 'y'));
    EXPECT_EQ("0x1234|0", format("%p|%p", (void *) 0x1234, (void *) NULL));
    // An unknown conversion is copied out together with its percent sign.
    EXPECT_EQ("%y|", format_unchecked("%y|%")) << "a closing % prints nothing";

    // %n prints nothing and stores the number of characters written so far.
    int count = 0;
    EXPECT_EQ("abc", format("abc%n", &count));
    EXPECT_EQ(3, count);
}

// buf has room for three characters and the terminator. For "abcdef" ap_php_snprintf returns the 6
// characters the full text needs, while ap_php_slprintf returns the 3 it stored.
TEST_F(Format, TruncationAndReturnedLengths)
{
    char buf[4];

    EXPECT_EQ(6, ap_php_snprintf(buf, sizeof(buf), "%s", "abcdef"));
    EXPECT_STREQ("abc", buf);
    EXPECT_EQ(3, ap_php_slprintf(buf, sizeof(buf), "%s", "abcdef"));
    EXPECT_STREQ("abc", buf);
    EXPECT_EQ(2, ap_php_slprintf(buf, sizeof(buf), "%d", 42));
    EXPECT_STREQ("42", buf);
    // The marker shows that size 0 also suppresses the terminator, while the full length is still
    // returned.
    buf[0] = 'z';
    EXPECT_EQ(6, ap_php_snprintf(buf, 0, "%s", "abcdef"));
    EXPECT_EQ('z', buf[0]) << "nothing is written into no room";
}

// The function allocates the result, and the caller must efree it, even when it is an empty
// string. A limit of 0 means no limit, which gives 1000 + 2 characters; a limit of 3 cuts the text
// and the returned length.
TEST_F(Format, IntoRequestMemory)
{
    std::string big(1000, 'x');
    char *out;

    EXPECT_EQ(1002, zend_spprintf(&out, 0, "<%s>", big.c_str()));
    EXPECT_EQ("<" + big + ">", out);
    efree(out);
    EXPECT_EQ(3, zend_spprintf(&out, 3, "%s", "abcdef"));
    EXPECT_STREQ("abc", out);
    efree(out);
    EXPECT_EQ(0, zend_spprintf(&out, 0, "%s", ""));
    EXPECT_STREQ("", out);
    efree(out);
}

// consumed includes leading white space: in " \t-2e3x" the blank, the tab and "-2e3" make 6.
// Without a number the end pointer stays at the start and the value is 0. "-0x1A" reads just "-0",
// hence negative zero and 2 characters.
TEST_F(Format, ReadingDecimalText)
{
    const struct {
        const char *text;
        double value;
        size_t consumed;
    } cases[] = {
        {"1.5", 1.5, 3},       {" \t-2e3x", -2000, 6}, {"+.5", 0.5, 3},
        {"5.", 5, 2},          {"1e", 1, 1},           {"1e+", 1, 1},
        {"0x1A", 0, 1},        {"-0x1A", -0.0, 2},     {"inf", 0, 0},
        {"nan", 0, 0},         {".", 0, 0},            {"", 0, 0},
        {"1e999", INFINITY, 5}, {"0.1000000000000000055511151231257827", 0.1, 36},
    };

    for (const auto &c : cases) {
        const char *end;
        double d = zend_strtod(c.text, &end);

        EXPECT_EQ(c.value, d) << c.text;
        // -0.0 and 0.0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(signbit(c.value), signbit(d)) << c.text;
        EXPECT_EQ(c.consumed, (size_t) (end - c.text)) << c.text;
    }

    const char *end;
    // The 0x prefix is optional, and reading stops at the first character that is not a digit of
    // the base. Ten F digits make 2^40 - 1, more than 32 bits hold, and the double keeps it
    // exactly.
    EXPECT_EQ(26.0, zend_hex_strtod("0x1Ag", &end));
    EXPECT_STREQ("g", end);
    EXPECT_EQ(1099511627775.0, zend_hex_strtod("FFFFFFFFFF", &end));
    EXPECT_EQ(0.0, zend_hex_strtod("zz", &end));
    EXPECT_STREQ("zz", end);
    EXPECT_EQ(511.0, zend_oct_strtod("0777", &end));
    EXPECT_EQ(8.0, zend_oct_strtod("0109", &end));
    EXPECT_STREQ("9", end);
}

// In mode 2 ndigits counts significant digits, in mode 3 digits after the decimal point; trailing
// zeros are dropped. decpt places the point relative to the digits: "15" with 4 is 0.15 * 10^4 =
// 1500, and "12" with -3 is 0.00012. If everything rounds away, as for 0.004 to two places, the
// string is empty and decpt is -ndigits.
TEST_F(Format, DigitsOfADouble)
{
    const struct {
        double value;
        int mode, ndigits;
        const char *digits;
        int decpt;
    } cases[] = {
        {0.1, 2, 17, "10000000000000001", 0}, {1500, 2, 3, "15", 4},
        {0.000123, 2, 2, "12", -3},           {2.5, 2, 1, "2", 1},
        {1234.5, 3, 2, "12345", 4},           {0.0123, 3, 3, "12", -1},
        {0.004, 3, 2, "", -2},                {9.999, 3, 2, "1", 2},
        {0, 2, 5, "0", 1},
    };

    for (const auto &c : cases) {
        int decpt, sign;
        char *end;
        char *digits = zend_dtoa(c.value, c.mode, c.ndigits, &decpt, &sign, &end);

        EXPECT_STREQ(c.digits, digits) << c.value << " mode " << c.mode;
        EXPECT_EQ(c.decpt, decpt) << c.value << " mode " << c.mode;
        EXPECT_EQ(digits + strlen(digits), end);
        // The digits come from zend_dtoa's own allocator, so they go back through zend_freedtoa
        // and not efree.
        zend_freedtoa(digits);
    }
}

} // namespace
