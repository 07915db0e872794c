/*
** test_strings.cpp: the string functions: substrings and their false
** cases, searching with offsets, case, trimming with ranges, splitting
** and joining, replacing (with arrays and counts), comparing, HTML
** escaping, and the byte-level helpers.
*/
#include "builtins_env.h"

// A start before the string is moved to its beginning, so -10 with length 2 gives 'ab'. A start at
// the very end, or a negative length that ends before the start, gives false and not an empty
// string.
TEST_F(Builtins, SubstringsFollowNegativeStartsAndLengths)
{
    // Matches are counted without overlap, so 'aaa' holds 'aa' once. chr keeps only the low byte:
    // 321 - 256 = 65, which is 'A'.
    expect_calls(this, {
        {"strlen", "'abc'", "3", ""},
        {"strlen", "[]", "null", "Warning: strlen() expects parameter 1 to be string, array given"},
        {"substr", "'abcdef', 1, 3", "'bcd'", ""},
        {"substr", "'abcdef', -2", "'ef'", ""},
        {"substr", "'abcdef', 1, -2", "'bcd'", ""},
        {"substr", "'abcdef', -10, 2", "'ab'", ""},
        {"substr", "'abc', 3", "false", ""},
        {"substr", "'', 0", "false", ""},
        {"substr", "'abc', 1, -5", "false", ""},
        {"substr", "'abc', 0, 10", "'abc'", ""},
        {"substr_count", "'hello hello', 'll'", "2", ""},
        {"substr_count", "'aaa', 'aa'", "1", ""},
        {"substr_count", "'abc', ''", "false", "Warning: substr_count(): Empty substring"},
        {"substr_count", "'abc', 'a', 5", "false",
         "Warning: substr_count(): Offset value 5 exceeds string length"},
        {"str_repeat", "'ab', 3", "'ababab'", ""},
        {"str_repeat", "'ab', 0", "''", ""},
        {"str_repeat", "'ab', -1", "null",
         "Warning: str_repeat(): Second argument has to be greater than or equal to 0"},
        {"strrev", "'abc'", "'cba'", ""},
        {"chr", "65", "'A'", ""},
        {"chr", "321", "'A'", ""},
        {"ord", "'a'", "97", ""},
        {"ord", "''", "0", ""},
    });
}

// Offsets move the start of the search, but positions are still counted from the start of the
// string. A numeric needle is a byte value, so 98 searches for 'b'.
TEST_F(Builtins, SearchesHonourOffsetsAndCase)
{
    // A negative offset to strrpos limits how far right a match may start: with -3 in 'hello' that
    // is 5 - 3 = 2, so the 'l' at 3 is out of reach and 2 is found. An empty needle warns in
    // strpos but not in stripos. strrchr uses only the first character of its needle, so '/x' acts
    // as '/'.
    expect_calls(this, {
        {"strpos", "'hello', 'l'", "2", ""},
        {"strpos", "'hello', 'l', 3", "3", ""},
        {"strpos", "'hello', 'z'", "false", ""},
        {"strpos", "'abc', 98", "1", ""},
        {"strpos", "'abc', ''", "false", "Warning: strpos(): Empty delimiter"},
        {"strpos", "'abc', 'a', 4", "false", "Warning: strpos(): Offset not contained in string"},
        {"strpos", "'abc', 'a', -1", "false", "Warning: strpos(): Offset not contained in string"},
        {"stripos", "'HeLLo', 'll'", "2", ""},
        {"stripos", "'abc', ''", "false", ""},
        {"strrpos", "'hello', 'l'", "3", ""},
        {"strrpos", "'hello', 'l', -3", "2", ""},
        {"strrpos", "'hello', 'l', 4", "false", ""},
        {"strrpos", "'hello', 'l', 6", "false",
         "Warning: strrpos(): Offset is greater than the length of haystack"},
        {"strripos", "'aXbxc', 'X'", "3", ""},
        {"strstr", "'user@example.com', '@'", "'@example.com'", ""},
        {"strstr", "'user@example.com', '@', true", "'user'", ""},
        {"strstr", "'abc', 'z'", "false", ""},
        {"strstr", "'abc', ''", "false", "Warning: strstr(): Empty delimiter"},
        {"stristr", "'HAYSTACK', 'st'", "'STACK'", ""},
        {"strrchr", "'a/b/c', '/'", "'/c'", ""},
        {"strrchr", "'a/b/c', '/x'", "'/c'", ""},
        {"strspn", "'42 is it', '1234567890'", "2", ""},
        {"strcspn", "'abcd', 'cd'", "2", ""},
    });
}

// The byte \xC9 must come through unchanged, as only a to z and A to Z are mapped. For ucwords a
// tab separates words just as a space does, and it shows as \x09 in the rendered result.
TEST_F(Builtins, CaseFunctionsChangeOnlyAsciiLetters)
{
    expect_calls(this, {
        {"strtolower", "\"ABC d\\xC9\"", "'abc d\\xC9'", ""},
        {"strtoupper", "'abc'", "'ABC'", ""},
        {"ucfirst", "'hello world'", "'Hello world'", ""},
        {"lcfirst", "'ABC'", "'aBC'", ""},
        {"ucwords", "\"hello big\\tworld\"", "'Hello Big\\x09World'", ""},
        {"ucfirst", "''", "''", ""},
    });
}

// The arguments and results pass through several layers of escaping: the C++ literal, the PHP
// literal inside it and the rendered form. Four backslashes in an argument here therefore stand
// for one in the actual string.
TEST_F(Builtins, TrimTakesCharacterListsWithRanges)
{
    // 'a..c' covers a, b and c. A malformed range warns, but its characters still count one by
    // one: '..x' trims dots and x, leaving 'a', and 'z..a' trims z, dots and a, which leaves
    // nothing of 'zaz'.
    expect_calls(this, {
        {"trim", "\"  \\t x \\n\\0\"", "'x'", ""},
        {"ltrim", "'  x  '", "'x  '", ""},
        {"rtrim", "'  x  '", "'  x'", ""},
        {"trim", "'abcxcba', 'a..c'", "'x'", ""},
        {"rtrim", "'1.500', '0'", "'1.5'", ""},
        {"trim", "'xax', '..x'", "'a'",
         "Warning: trim(): Invalid '..'-range, no character to the left of '..'"},
        {"trim", "'zaz', 'z..a'", "''",
         "Warning: trim(): Invalid '..'-range, '..'-range needs to be incrementing"},
        {"addslashes", "\"O'Re\\\"il\\\\ly\\0\"", "'O\\\\\\'Re\\\\\"il\\\\\\\\ly\\\\0'", ""},
        {"stripslashes", "'O\\\\\\'Re \\\\0 \\\\\\\\'", "'O\\'Re \\x00 \\\\'", ""},
        {"addcslashes", "\"foo[\\n]\", \"[\\n\"", "'foo\\\\[\\\\n]'", ""},
        {"addcslashes", "'foo'", "null", "Warning: addcslashes() expects exactly 2 parameters, 1 given"},
    });
}

// A positive limit caps the number of pieces and the last one takes the rest; 0 acts as 1; a
// negative limit drops pieces from the end, so -1 on a string without the delimiter leaves an
// empty array.
TEST_F(Builtins, ExplodeAndImplodeMirrorEachOther)
{
    // implode accepts its two arguments in either order, and a lone array is joined with nothing
    // between. Elements become strings first: true is '1' and null is empty, hence the two
    // separators in a row.
    expect_calls(this, {
        {"explode", "',', 'a,b,,c'", "['a', 'b', '', 'c']", ""},
        {"explode", "',', 'a,b,c', 2", "['a', 'b,c']", ""},
        {"explode", "',', 'a,b,c', 0", "['a,b,c']", ""},
        {"explode", "',', 'a,b,c', -1", "['a', 'b']", ""},
        {"explode", "',', 'abc', -1", "[]", ""},
        {"explode", "',', ''", "['']", ""},
        {"explode", "'', 'abc'", "false", "Warning: explode(): Empty delimiter"},
        {"implode", "', ', [1, 2.5, true, null, 'x']", "'1, 2.5, 1, , x'", ""},
        {"implode", "['a', 'b'], '-'", "'a-b'", ""},
        {"implode", "['a', 'b']", "'ab'", ""},
        {"join", "'+', ['a', 'b']", "'a+b'", ""},
        {"implode", "'x'", "null", "Warning: implode(): Argument must be an array"},
        {"implode", "'x', 'y'", "null", "Warning: implode(): Invalid arguments passed"},
        {"str_split", "'abcde', 2", "['ab', 'cd', 'e']", ""},
        {"str_split", "''", "['']", ""},
        {"str_split", "'abc', 0", "false",
         "Warning: str_split(): The length of each segment must be greater than zero"},
    });
}

// str_replace applies its pairs one after another to the whole text, so 'ab' becomes 'bb' and then
// 'cc'. strtr with an array never rereads what it has put in, so the 'Hello' made from 'Hi' is not
// turned into 'x'.
TEST_F(Builtins, ReplacingWithArraysAndCounts)
{
    // When the replacement array is shorter, the missing entries are empty: 'abc' loses its b and
    // gives '1c'. An array subject keeps its keys, and a nested array in it is passed through
    // untouched. In substr_replace a negative length counts from the end, so 1, -1 replaces all
    // but the first and last letters.
    expect_calls(this, {
        {"str_replace", "'l', 'L', 'hello'", "'heLLo'", ""},
        {"str_replace", "['a', 'b'], ['b', 'c'], 'ab'", "'cc'", ""},
        {"str_replace", "['a', 'b'], 'x', 'abc'", "'xxc'", ""},
        {"str_replace", "['a', 'b'], ['1'], 'abc'", "'1c'", ""},
        {"str_replace", "'a', 'b', ['k' => 'aa', 5 => 'ca', 6 => [1]]", "['k' => 'bb', 5 => 'cb', 6 => [1]]", ""},
        {"str_replace", "'', 'x', 'abc'", "'abc'", ""},
        {"str_ireplace", "'L', 'x', 'HelLo'", "'Hexxo'", ""},
        {"strtr", "'Hi all', 'ai', 'eo'", "'Ho ell'", ""},
        {"strtr", "'Hi all', ['Hi' => 'Hello', 'Hello' => 'x', 'a' => 'A']", "'Hello All'", ""},
        {"strtr", "'abc', ['' => 'x']", "false", ""},
        {"strtr", "'abc', 'x'", "false", "Warning: strtr(): The second argument is not an array"},
        {"strtr", "'1 2', [1 => 'one']", "'one 2'", ""},
        {"substr_replace", "'Hello', 'J', 0, 1", "'Jello'", ""},
        {"substr_replace", "'Hello', 'p!', -1", "'Hellp!'", ""},
        {"substr_replace", "'Hello', 'X', 1, -1", "'HXo'", ""},
        {"substr_replace", "['abc', 'def'], 'X', 1, 1", "['aXc', 'dXf']", ""},
    });
    call_result r = call("str_replace", "'a', 'b', 'banana', 0");
    EXPECT_EQ("'bbnbnb'", r.value);
    EXPECT_EQ("3", r.args[3]) << "the count comes back through the reference";
}

TEST_F(Builtins, ComparisonsOrderAsPhpDoes)
{
    // Only the sign is checked for strings that differ, since the size of the number is not part
    // of what strcmp promises.
    EXPECT_LT(std::stol(value("strcmp", "'a', 'b'")), 0);
    EXPECT_EQ("0", value("strcmp", "'a', 'a'"));
    EXPECT_GT(std::stol(value("strcmp", "'ab', 'a'")), 0);
    EXPECT_EQ("0", value("strcasecmp", "'HELLO', 'hello'"));
    EXPECT_EQ("0", value("strncmp", "'abcd', 'abef', 2"));
    EXPECT_EQ("0", value("strncasecmp", "'ABcd', 'abef', 2"));
    // Natural order compares runs of digits as numbers, so 12 is above 10 and 2 is below it, and a
    // leading zero puts 'x01' before 'x1'. 'World' and 'Word' share 'Wor' and 'd', which makes 4.
    // 'kitten' needs two substitutions and one insertion to become 'sitting'.
    expect_calls(this, {
        {"strncmp", "'a', 'b', -1", "false",
         "Warning: Length must be greater than or equal to 0"},
        {"strnatcmp", "'img12', 'img10'", "1", ""},
        {"strnatcmp", "'img2', 'img10'", "-1", ""},
        {"strnatcmp", "'x01', 'x1'", "-1", ""},
        {"strnatcasecmp", "'IMG2', 'img10'", "-1", ""},
        {"strnatcmp", "'', 'a'", "-1", ""},
        {"similar_text", "'World', 'Word'", "4", ""},
        {"similar_text", "'', ''", "0", ""},
        {"levenshtein", "'kitten', 'sitting'", "3", ""},
        {"substr_compare", "'abcde', 'bc', 1, 2", "0", ""},
        {"substr_compare", "'abcde', 'BC', 1, 2, true", "0", ""},
    });
    // The first longest common piece is 'foo'; to its left 'ba' and 'bar' share 2 more and to its
    // right nothing matches, so the result is 5. The percentage is 5 * 2 * 100 / (8 + 6) = 71.43,
    // returned through the third argument.
    call_result r = call("similar_text", "'bafoobar', 'barfoo', 0");
    EXPECT_EQ("5", r.value);
    EXPECT_EQ("71.4285714285714", r.args[2]);
    // With the strings swapped 'bar' is met first. It stands at the start of one string and the
    // end of the other, so nothing is left to match and 3 remains.
    EXPECT_EQ("3", value("similar_text", "'barfoo', 'bafoobar'")) << "the order matters";
}

// The flags are bits: 2, also the default, escapes double quotes, 3 escapes single ones too and 0
// leaves both alone. 51 is 3 with the HTML5 bits 48, which changes &#039; to &apos;.
TEST_F(Builtins, HtmlSpecialCharsEscapesByFlags)
{
    // An incomplete UTF-8 sequence empties the whole result unless bit 8 is set, as in 10, which
    // puts the replacement character EF BF BD in its place. False as fourth argument leaves
    // existing entities alone. Decoding goes one level deep, so &amp;amp; becomes &amp;.
    expect_calls(this, {
        {"htmlspecialchars", "'<a href=\"x\">T\\'s & more</a>'",
         "'&lt;a href=&quot;x&quot;&gt;T\\'s &amp; more&lt;/a&gt;'", ""},
        {"htmlspecialchars", "\"'\", 3", "'&#039;'", ""},
        {"htmlspecialchars", "\"'\\\"\", 0", "'\\'\"'", ""},
        {"htmlspecialchars", "\"'\", 51", "'&apos;'", ""},
        {"htmlspecialchars", "'&amp; &', 2, 'UTF-8', false", "'&amp; &amp;'", ""},
        {"htmlspecialchars", "\"a\\xC3\\xA9\"", "'a\\xC3\\xA9'", ""},
        {"htmlspecialchars", "\"a\\xC3\"", "''", ""},
        {"htmlspecialchars", "\"a\\xC3b\", 10", "'a\\xEF\\xBF\\xBDb'", ""},
        {"htmlspecialchars_decode", "'&lt;b&gt; &amp;amp; &quot; &#039;'", "'<b> &amp; \" &#039;'", ""},
        {"htmlspecialchars_decode", "'&quot;&#039;', 3", "'\"\\''", ""},
    });
}

// Padding on both sides puts the smaller half on the left and starts the pad string afresh on each
// side: 7 - 2 = 5 splits into '-=' and '-=-'. chunk_split adds its separator after every chunk,
// the last one included, and even after an empty string.
TEST_F(Builtins, LayoutFunctions)
{
    // wordwrap breaks a word longer than the width only when its last argument is true. In
    // str_word_count a digit ends a word and an apostrophe does not, so 'fri3nd' counts as two and
    // 'you're' as one; format 2 uses the byte positions as keys, which puts 'World' at 6.
    expect_calls(this, {
        {"str_pad", "'5', 3, '0', 0", "'005'", ""},
        {"str_pad", "'ab', 7, '-=', 2", "'-=ab-=-'", ""},
        {"str_pad", "'abc', 2", "'abc'", ""},
        {"str_pad", "'a', 3, ''", "null", "Warning: str_pad(): Padding string cannot be empty"},
        {"chunk_split", "'abcd', 2, '|'", "'ab|cd|'", ""},
        {"chunk_split", "'abc', 2, '|'", "'ab|c|'", ""},
        {"chunk_split", "'', 2, '|'", "'|'", ""},
        {"nl2br", "\"a\\nb\\r\\nc\"", "'a<br />\\x0Ab<br />\\x0D\\x0Ac'", ""},
        {"nl2br", "\"a\\n\", false", "'a<br>\\x0A'", ""},
        {"wordwrap", "'The quick brown fox', 10", "'The quick\\x0Abrown fox'", ""},
        {"wordwrap", "'A very long woooooooooooord.', 8, \"\\n\", true",
         "'A very\\x0Along\\x0Awooooooo\\x0Aooooord.'", ""},
        {"wordwrap", "'A very long woooooooooooord.', 8, '<br>'",
         "'A very<br>long<br>woooooooooooord.'", ""},
        {"wordwrap", "'abc', 0, '', true", "false", "Warning: wordwrap(): Break string cannot be empty"},
        {"str_word_count", "\"Hello fri3nd, you're looking good today!\"", "7", ""},
        {"str_word_count", "\"Hello fri3nd, you're\", 1", "['Hello', 'fri', 'nd', 'you\\'re']", ""},
        {"str_word_count", "'Hello World', 2", "[0 => 'Hello', 6 => 'World']", ""},
        {"quotemeta", "'1+1=2?'", "'1\\\\+1=2\\\\?'", ""},
    });
}

// A version is split at its separators and wherever digits meet letters, so '1.0rc1' compares as
// 1, 0, rc, 1. The named parts rank dev, alpha, beta, rc, then a plain release, then pl.
TEST_F(Builtins, VersionsCompareByTheirParts)
{
    // When one version runs out of parts first, a further number makes the longer one greater, so
    // '5.4' is below '5.4.0'. With an operator the answer is a boolean, and an operator that is
    // not known gives null.
    expect_calls(this, {
        {"version_compare", "'5.4.17', '5.4.9'", "1", ""},
        {"version_compare", "'5.4', '5.4.0'", "-1", ""},
        {"version_compare", "'1.0rc1', '1.0'", "-1", ""},
        {"version_compare", "'1.0', '1.0pl1'", "-1", ""},
        {"version_compare", "'1.0-dev', '1.0alpha'", "-1", ""},
        {"version_compare", "'1.0a', '1.0b'", "-1", ""},
        {"version_compare", "'1.0RC1', '1.0rc1'", "0", ""},
        {"version_compare", "'1_0', '1.0'", "0", ""},
        {"version_compare", "'', '1'", "-1", ""},
        {"version_compare", "'5.4.17', '5.3.0', '>='", "true", ""},
        {"version_compare", "'5.4.17', '5.3.0', 'lt'", "false", ""},
        {"version_compare", "'1', '1', 'ne'", "false", ""},
        {"version_compare", "'1', '1', 'huh'", "null", ""},
    });
}

// Inside an enclosure a delimiter is plain text and a doubled quote stands for one. A quote after
// a backslash does not close the field, and the backslash stays in the value.
TEST_F(Builtins, CsvFieldsSplitAtDelimitersOutsideEnclosures)
{
    // Blanks before an opening quote are dropped but those after the closing one are kept, which
    // gives 'b '. A line end after the last field is removed, a trailing delimiter adds an empty
    // field, and an empty string gives a single null.
    expect_calls(this, {
        {"str_getcsv", "'a,b,,c'", "['a', 'b', '', 'c']", ""},
        {"str_getcsv", "'x,\"y, z\",\"say \"\"hi\"\"\"'", "['x', 'y, z', 'say \"hi\"']", ""},
        {"str_getcsv", "'a;  \"b\" ;c', ';'", "['a', 'b ', 'c']", ""},
        {"str_getcsv", "\"a,b\\r\\n\"", "['a', 'b']", ""},
        {"str_getcsv", "'a,'", "['a', '']", ""},
        {"str_getcsv", "''", "[null]", ""},
        {"str_getcsv", "'\"a\\\\\"b\",c'", "['a\\\\\"b', 'c']", ""},
        {"str_getcsv", "\"'a'|b\", '|', \"'\"", "['a', 'b']", ""},
    });
}

// A '>' inside a quoted attribute does not end the tag, and a '<' followed by a space is text. In
// 'c<d' a tag opens and never closes, so everything from there on is dropped.
TEST_F(Builtins, StripTagsKeepsTextAndAllowedTags)
{
    // Comments and PHP blocks are removed together with their contents. Allowed tags match without
    // regard to case and keep their own spelling, so '<p>' lets '<P>' through.
    expect_calls(this, {
        {"strip_tags", "'<p>Test <b>bold</b></p><!-- c --> done'", "'Test bold done'", ""},
        {"strip_tags", "'<p>Test <b>bold</b></p>', '<b>'", "'Test <b>bold</b>'", ""},
        {"strip_tags", "'<a href=\"x>y\">link</a>'", "'link'", ""},
        {"strip_tags", "'a < b and c<d'", "'a < b and c'", ""},
        {"strip_tags", "'x<?php echo 1; ?>y'", "'xy'", ""},
        {"strip_tags", "'<!DOCTYPE html><P>t</P>', '<p>'", "'<P>t</P>'", ""},
    });
}
