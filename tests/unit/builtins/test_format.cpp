/*
** test_format.cpp: sprintf and its family (conversions, flags, padding,
** precision, argument numbers, the warnings) and number_format.
*/
#include "builtins_env.h"

// Format strings and their arguments are run through tables, and the result text is compared
// whole, so padding, signs and exponents must match to the character. printf and vprintf are
// called one by one, because what they write is recorded apart from the length they return.
TEST_F(Builtins, SprintfConvertsEverySpecifier)
{
    // -1 shows as a 32-bit unsigned number, 4294967295 or ffffffff. Exponents have no leading
    // zero, so e+3 and not e+03. '%d' cuts 3.99 to 3, while '%.0f' rounds 2.7 to 3.
    expect_calls(this, {
        {"sprintf", "'%d|%s|%%', '12abc', 'x'", "'12|x|%'", ""},
        {"sprintf", "'%u', -1", "'4294967295'", ""},
        {"sprintf", "'%b %o %x %X', 5, 8, 255, 255", "'101 10 ff FF'", ""},
        {"sprintf", "'%x', -1", "'ffffffff'", ""},
        {"sprintf", "'%c%c', 80, 72", "'PH'", ""},
        {"sprintf", "'%f', 1.5", "'1.500000'", ""},
        {"sprintf", "'%.2f|%5.1f|%.0f', 3.14159, 3.14159, 2.7", "'3.14|  3.1|3'", ""},
        {"sprintf", "'%F', 1234.5", "'1234.500000'", ""},
        {"sprintf", "'%e', 1234.5678", "'1.234568e+3'", ""},
        {"sprintf", "'%.3E', 0.000123", "'1.230E-4'", ""},
        {"sprintf", "'%g|%G', 0.00001234, 1e20", "'1.234e-5|1.0E+20'", ""},
        {"sprintf", "'%s|%s|%s', 1.0, true, null", "'1|1|'", ""},
        {"sprintf", "'%d', 3.99", "'3'", ""},
    });
}

TEST_F(Builtins, SprintfPadsAndAligns)
{
    // The width includes the sign, and zeros go after it: -12 in five places is -0012. Left
    // alignment with zero padding adds the zeros on the right, turning 12 into 12000. For strings
    // the precision cuts first and the width pads afterwards, so 'abc' under %5.2s is three spaces
    // and 'ab'.
    expect_calls(this, {
        {"sprintf", "'%05d', -12", "'-0012'", ""},
        {"sprintf", "'%5d|%-5d|', 42, 42", "'   42|42   |'", ""},
        {"sprintf", "'%-05d', 12", "'12000'", ""},
        {"sprintf", "\"%'*10s\", 'abc'", "'*******abc'", ""},
        {"sprintf", "'%+d %+d', 5, -5", "'+5 -5'", ""},
        {"sprintf", "'%+05d', 7", "'+0007'", ""},
        {"sprintf", "'%.2s|%5.2s|', 'abcdef', 'abc'", "'ab|   ab|'", ""},
        {"sprintf", "'%08.3f', -3.14159", "'-003.142'", ""},
        {"sprintf", "'%2$s %1$s %2$s', 'a', 'b'", "'b a b'", ""},
    });
}

TEST_F(Builtins, SprintfWarnsAboutMissingArguments)
{
    // Too few arguments give false and no partial text. sprintf without any arguments also returns
    // false, where most functions in these tables return null.
    expect_calls(this, {
        {"sprintf", "'%s %s', 'a'", "false", "Warning: sprintf(): Too few arguments"},
        {"sprintf", "'%3$s', 'a'", "false", "Warning: sprintf(): Too few arguments"},
        {"sprintf", "'%0$s', 'a'", "false",
         "Warning: sprintf(): Argument number must be greater than zero"},
        {"sprintf", "", "false", "Warning: Wrong parameter count for sprintf()"},
        {"vsprintf", "'%d-%s', [3, 'x']", "'3-x'", ""},
        {"vsprintf", "'%d-%s', [3]", "false", "Warning: vsprintf(): Too few arguments"},
    });
}

TEST_F(Builtins, PrintfWritesAndReturnsTheLength)
{
    call_result r = call("printf", "'%s=%d;', 'x', 42");
    EXPECT_EQ("5", r.value);
    EXPECT_EQ("x=42;", r.output);
    r = call("vprintf", "'[%s]', ['y']");
    EXPECT_EQ("3", r.value);
    EXPECT_EQ("[y]", r.output);
}

TEST_F(Builtins, NumberFormatRoundsAndGroups)
{
    // Rounding comes before grouping, so 1234.567 becomes 1235 and then 1,235. 0.285 has no exact
    // binary form but must still round up to 0.29. -0.4 loses its sign with its digits, and
    // negative decimals count as 0. Separators come as a pair, so three arguments are refused.
    expect_calls(this, {
        {"number_format", "1234.567", "'1,235'", ""},
        {"number_format", "1234.567, 2", "'1,234.57'", ""},
        {"number_format", "1234.5678, 2, ',', '.'", "'1.234,57'", ""},
        {"number_format", "1234567.891, 2, '.', ' '", "'1 234 567.89'", ""},
        {"number_format", "1234.5, 2, '', ''", "'123450'", ""},
        {"number_format", "-1234.567, 1", "'-1,234.6'", ""},
        {"number_format", "-0.4", "'0'", ""},
        {"number_format", "0.285, 2", "'0.29'", ""},
        {"number_format", "0.5", "'1'", ""},
        {"number_format", "1000, -2", "'1,000'", ""},
        {"number_format", "1, 2, '.'", "null", "Warning: Wrong parameter count for number_format()"},
    });
}
