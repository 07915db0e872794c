/*
** test_math.cpp: the math functions: the types they return, rounding with
** pre-rounding and modes, integer powers and their overflow, logarithms,
** max and min with PHP's comparison, base conversions, random numbers in
** their ranges.
*/
#include "builtins_env.h"

// The tables check the type of a result as well as its value, because a float is rendered with a
// point or an exponent: 5.0 and 5 are different answers. Several rows sit at the edge of a 32-bit
// integer, where results turn into floats. Random functions are checked by range, and by repeating
// a seed, since their values can't be listed.
TEST_F(Builtins, RoundingReturnsFloats)
{
    // abs keeps the kind of number, even from the string '-3', while floor, ceil and round give
    // floats for integers too. 5.055 has no exact binary form, yet must round as the decimal it is
    // written as, to 5.06. Negative places round left of the point: 1241757 to thousands is
    // 1242000.0. Mode 3 sends halves to the even neighbour, so 2.5 gives 2.0 and 3.5 gives 4.0.
    expect_calls(this, {
        {"abs", "-5", "5", ""},
        {"abs", "-5.5", "5.5", ""},
        {"abs", "'-3'", "3", ""},
        {"abs", "-2147483647", "2147483647", ""},
        {"abs", "[]", "false", ""},
        {"floor", "1.7", "1.0", ""},
        {"floor", "-1.5", "-2.0", ""},
        {"ceil", "4", "4.0", ""},
        {"ceil", "'4.1'", "5.0", ""},
        {"round", "3.4", "3.0", ""},
        {"round", "3.5", "4.0", ""},
        {"round", "-3.5", "-4.0", ""},
        {"round", "5", "5.0", ""},
        {"round", "1.955, 2", "1.96", ""},
        {"round", "5.045, 2", "5.05", ""},
        {"round", "5.055, 2", "5.06", ""},
        {"round", "1234567.891, -3", "1235000.0", ""},
        {"round", "1241757, -3", "1242000.0", ""},
        {"round", "2.5, 0, 3", "2.0", ""},
        {"round", "3.5, 0, 3", "4.0", ""},
        {"round", "2.5, 0, 2", "2.0", ""},
        {"round", "2.5, 0, 4", "3.0", ""},
        {"round", "-2.5, 0, 3", "-2.0", ""},
        {"round", "[]", "false", ""},
    });
}

TEST_F(Builtins, PowersStayIntegersWhileTheyFit)
{
    // 2 to the 31st is 2147483648, one more than a 32-bit integer holds, so it comes back as a
    // float. A negative exponent or a float operand gives a float as well, while numeric strings
    // count as integers. NAN is not equal to itself, but comparing rendered text still lets a row
    // expect it.
    expect_calls(this, {
        {"pow", "2, 10", "1024", ""},
        {"pow", "-3, 3", "-27", ""},
        {"pow", "2, 31", "2147483648.0", ""},
        {"pow", "2, -1", "0.5", ""},
        {"pow", "'3', '2'", "9", ""},
        {"pow", "2.0, 2", "4.0", ""},
        {"pow", "0, 0", "1", ""},
        {"sqrt", "16", "4.0", ""},
        {"sqrt", "-1", "NAN", ""},
        {"exp", "0", "1.0", ""},
        {"log", "8, 2", "3.0", ""},
        {"log", "100, 10", "2.0", ""},
        {"log", "1, 0", "false", "Warning: log(): base must be greater than 0"},
        {"log10", "1000", "3.0", ""},
        {"fmod", "10, 3", "1.0", ""},
        {"hypot", "3, 4", "5.0", ""},
        {"intval", "'12abc'", "12", ""},
        {"deg2rad", "180", "3.14159265358979", ""},
        {"rad2deg", "0", "0.0", ""},
        {"pi", "", "3.14159265358979", ""},
        {"is_nan", "NAN", "true", ""},
        {"is_infinite", "-INF", "true", ""},
        {"is_finite", "1e308", "true", ""},
        {"atan2", "1, 1", "0.785398163397448", ""},
    });
}

TEST_F(Builtins, MaxAndMinUsePhpComparison)
{
    // 'abc' and 0 compare as equal, and on a tie the first argument is kept, so swapping them
    // changes the answer. The winner keeps its type, so '5' stays a string. Arrays of equal length
    // are compared element by element.
    expect_calls(this, {
        {"max", "1, 3, 2", "3", ""},
        {"max", "[1, '5', 3]", "'5'", ""},
        {"max", "'apple', 'banana'", "'banana'", ""},
        {"max", "[1, 2], [1, 3]", "[1, 3]", ""},
        {"max", "'abc', 0", "'abc'", ""},
        {"max", "0, 'abc'", "0", ""},
        {"min", "2, 1.5, 3", "1.5", ""},
        {"min", "[]", "false", "Warning: min(): Array must contain at least one element"},
        {"max", "1", "null",
         "Warning: max(): When only one parameter is given, it must be an array"},
        {"max", "", "null", "Warning: max(): At least one value should be passed"},
    });
}

TEST_F(Builtins, BaseConversions)
{
    // Negative numbers are taken as 32-bit unsigned, so -1 is ffffffff; read back, that exceeds
    // the largest integer and becomes a float. Characters that are not digits of the base are
    // skipped, which is how '0xFF' and '1 1 1' work. 'zz' in base 36 is 35 * 36 + 35 = 1295. Bases
    // 1 and 37 lie just outside the accepted 2 to 36.
    expect_calls(this, {
        {"dechex", "255", "'ff'", ""},
        {"dechex", "-1", "'ffffffff'", ""},
        {"decbin", "10", "'1010'", ""},
        {"decoct", "8", "'10'", ""},
        {"hexdec", "'ff'", "255", ""},
        {"hexdec", "'0xFF'", "255", ""},
        {"hexdec", "'ffffffff'", "4294967295.0", ""},
        {"bindec", "'1 1 1'", "7", ""},
        {"octdec", "'777'", "511", ""},
        {"base_convert", "'ff', 16, 2", "'11111111'", ""},
        {"base_convert", "'zz', 36, 10", "'1295'", ""},
        {"base_convert", "'1', 1, 10", "false", "Warning: base_convert(): Invalid `from base' (1)"},
        {"base_convert", "'1', 10, 37", "false", "Warning: base_convert(): Invalid `to base' (37)"},
    });
}

TEST_F(Builtins, RandomNumbersStayInTheirRanges)
{
    EXPECT_EQ("2147483647", value("mt_getrandmax", ""));
    EXPECT_EQ("32767", value("getrandmax", ""));
    // A single draw could fall in the range by luck, so each range is tried 50 times. Both ends
    // count as valid results.
    for (int i = 0; i < 50; i++) {
        long n = std::stol(value("mt_rand", "5, 7"));
        EXPECT_TRUE(n >= 5 && n <= 7) << n;
        n = std::stol(value("rand", "-2, 2"));
        EXPECT_TRUE(n >= -2 && n <= 2) << n;
    }
    call("mt_srand", "42");
    std::string first = value("mt_rand", "");
    // Seeding again restarts the sequence, so the next draw must equal the first one. Without it
    // the second call would simply move on.
    call("mt_srand", "42");
    EXPECT_EQ(first, value("mt_rand", "")) << "a seed gives its sequence again";
    // mt_rand takes no arguments or both limits; one alone gives null, and limits in the wrong
    // order give false.
    expect_calls(this, {
        {"mt_rand", "5, 1", "false", "Warning: mt_rand(): max(1) is smaller than min(5)"},
        {"mt_rand", "5", "null", "Warning: mt_rand() expects exactly 2 parameters, 1 given"},
    });
    double lcg = std::stod(value("lcg_value", ""));
    // Neither 0 nor 1 is accepted.
    EXPECT_TRUE(lcg > 0 && lcg < 1) << lcg;
    std::string id = value("uniqid", "'p'");
    EXPECT_EQ(16u, id.size()) << id << ": the quotes, the prefix and 13 hexadecimal digits";
}
