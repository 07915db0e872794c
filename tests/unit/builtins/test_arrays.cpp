/*
** test_arrays.cpp: the array functions: counting and searching, keys and
** values, building arrays, slicing and splicing, the stack functions (and
** what they do to their argument), merging, sets, range, the internal
** pointer, callbacks with built-in functions.
*/
#include "builtins_env.h"

// Most of these tests hand tables of literal calls to expect_calls, which compares the rendered
// return value and the errors. Where a function changes its array, the test uses call() and reads
// args[0], since the tables have no column for that. Where the array must survive from one call to
// the next, as for its next free key or its internal pointer, the test builds one zval, marks it
// as a reference and calls the engine function directly. A rendered array shows its keys unless
// they are exactly 0, 1, 2 and so on, so a lost or renumbered key shows up in the text.
TEST_F(Builtins, CountingAndSearching)
{
    // The recursive count adds the inner array as an element and then its contents: 2 outer plus 2
    // inner gives 4. Loose comparison turns 'a' into 0, so 0 is found in ['a'], while the strict
    // flag keeps '1' apart from 1. For a key lookup '1' becomes the integer 1 and null becomes '',
    // but a float is refused with a warning.
    expect_calls(this, {
        {"count", "[1, [2, 3]]", "2", ""},
        {"count", "[1, [2, 3]], 1", "4", ""},
        {"count", "null", "0", ""},
        {"count", "'abc'", "1", ""},
        {"sizeof", "[1, 2]", "2", ""},
        {"in_array", "'1', [1, 2]", "true", ""},
        {"in_array", "'1', [1, 2], true", "false", ""},
        {"in_array", "0, ['a']", "true", ""},
        {"array_search", "2, ['a' => 1, 'b' => 2]", "'b'", ""},
        {"array_search", "3, [1]", "false", ""},
        {"array_keys", "['a' => 1, 'b' => 2, 'c' => 1]", "['a', 'b', 'c']", ""},
        {"array_keys", "['a' => 1, 'b' => '1', 'c' => 2], 1", "['a', 'b']", ""},
        {"array_keys", "['a' => 1, 'b' => '1'], 1, true", "['a']", ""},
        {"array_values", "['x' => 'a', 5 => 'b']", "['a', 'b']", ""},
        {"array_key_exists", "'1', [1 => 'a']", "true", ""},
        {"array_key_exists", "null, ['' => 1]", "true", ""},
        {"key_exists", "'b', ['a' => 1]", "false", ""},
        {"array_key_exists", "1.5, [1 => 1]", "false",
         "Warning: array_key_exists(): The first argument should be either a string or an integer"},
        {"count", "", "null", "Warning: count() expects at least 1 parameter, 0 given"},
    });
}

TEST_F(Builtins, BuildingArrays)
{
    // A duplicate in array_flip keeps its first position but takes the last key, so 'a' at 0 and 2
    // gives 'a' => 2. After a negative start array_fill goes on from 0, hence -3, 0, 1. Padding to
    // -4 puts two zeros in front and renumbers the integer key 5 to 2, while 'k' stays. 65536 *
    // 65536 is 4294967296, too big for a 32-bit integer, so the product becomes a float. array_sum
    // passes over the nested array: 1 + 2.5 + 3 is 6.5.
    expect_calls(this, {
        {"array_combine", "['a', 'b', 1], [1, 2, 3]", "['a' => 1, 'b' => 2, 1 => 3]", ""},
        {"array_combine", "[], []", "[]", ""},
        {"array_combine", "['a'], [1, 2]", "false",
         "Warning: array_combine(): Both parameters should have an equal number of elements"},
        {"array_flip", "['a', 'b', 'a']", "['a' => 2, 'b' => 1]", ""},
        {"array_flip", "[1.5, 'x']", "['x' => 1]",
         "Warning: array_flip(): Can only flip STRING and INTEGER values!"},
        {"array_fill", "5, 3, 'v'", "[5 => 'v', 6 => 'v', 7 => 'v']", ""},
        {"array_fill", "-3, 3, 0", "[-3 => 0, 0 => 0, 1 => 0]", ""},
        {"array_fill", "0, 0, 1", "false",
         "Warning: array_fill(): Number of elements must be positive"},
        {"array_fill_keys", "['a', 5, '7'], 0", "['a' => 0, 5 => 0, 7 => 0]", ""},
        {"array_pad", "[1, 2], 4, 0", "[1, 2, 0, 0]", ""},
        {"array_pad", "['k' => 1, 5 => 2], -4, 0", "[0 => 0, 1 => 0, 'k' => 1, 2 => 2]", ""},
        {"array_pad", "[1, 2, 3], 2, 0", "[1, 2, 3]", ""},
        {"array_chunk", "[1, 2, 3], 2", "[[1, 2], [3]]", ""},
        {"array_chunk", "['a' => 1, 'b' => 2], 1, true", "[['a' => 1], ['b' => 2]]", ""},
        {"array_chunk", "[1], 0", "null",
         "Warning: array_chunk(): Size parameter expected to be greater than 0"},
        {"array_reverse", "['x' => 1, 2, 3]", "[0 => 3, 1 => 2, 'x' => 1]", ""},
        {"array_reverse", "[1, 2], true", "[1 => 2, 0 => 1]", ""},
        {"array_sum", "[1, 2.5, '3', [4]]", "6.5", ""},
        {"array_sum", "[]", "0", ""},
        {"array_product", "[2, '3']", "6", ""},
        {"array_product", "[]", "1", ""},
        {"array_product", "[65536, 65536]", "4294967296.0", ""},
        {"array_count_values", "[1, 'a', 1, 'b', 'a']", "[1 => 2, 'a' => 2, 'b' => 1]", ""},
        {"array_change_key_case", "['Ab' => 1, 2 => 2], 1", "['AB' => 1, 2 => 2]", ""},
        {"array_unique", "[4, '4', 3, 'a', 'A', 3]", "[0 => 4, 2 => 3, 3 => 'a', 4 => 'A']", ""},
    });
}

TEST_F(Builtins, RangesOfIntegersFloatsAndCharacters)
{
    // The sign of the step is ignored; the direction comes from the two ends, so 0 to 6 by -3
    // still climbs. The end appears only when a step lands on it: 4, 1, 2 stops at 2 because 0
    // would pass 1. A fractional step or end makes every element a float, so the first row with
    // 0.25 starts at 0.0. A step of 5 over a distance of 1 fails.
    expect_calls(this, {
        {"range", "1, 4", "[1, 2, 3, 4]", ""},
        {"range", "4, 1, 2", "[4, 2]", ""},
        {"range", "0, 1, 0.25", "[0.0, 0.25, 0.5, 0.75, 1.0]", ""},
        {"range", "0, 6, -3", "[0, 3, 6]", ""},
        {"range", "'a', 'e', 2", "['a', 'c', 'e']", ""},
        {"range", "'z', 'x'", "['z', 'y', 'x']", ""},
        {"range", "'1', '3'", "[1, 2, 3]", ""},
        {"range", "1.5, 3", "[1.5, 2.5]", ""},
        {"range", "5, 5", "[5]", ""},
        {"range", "1, 2, 5", "false", "Warning: range(): step exceeds the specified range"},
    });
}

TEST_F(Builtins, SlicesKeepStringKeys)
{
    // A negative offset counts from the end, so -2 of four elements starts at index 2, and a
    // negative length stops that far before the end. A null length means up to the end, which lets
    // the fourth row reach the flag that keeps integer keys. Without that flag keys 5 and 6 become
    // 0 and 1. An offset past the end gives an empty array and no warning.
    expect_calls(this, {
        {"array_slice", "[1, 2, 3, 4], 1, 2", "[2, 3]", ""},
        {"array_slice", "[1, 2, 3, 4], -2", "[3, 4]", ""},
        {"array_slice", "[1, 2, 3, 4], 1, -1", "[2, 3]", ""},
        {"array_slice", "[1, 2, 3], 1, null, true", "[1 => 2, 2 => 3]", ""},
        {"array_slice", "['a' => 1, 5 => 2, 6 => 3], 1", "[2, 3]", ""},
        {"array_slice", "['a' => 1, 'b' => 2], 1", "['b' => 2]", ""},
        {"array_slice", "[1, 2], 5", "[]", ""},
    });
}

TEST_F(Builtins, SpliceAndTheStackFunctionsChangeTheirArgument)
{
    // The extra column holds the array as it stands after the call, which call_case can't express.
    // In the third splice row offset -1 of three elements is index 2, so 3 is removed and
    // returned, 'z' takes its place, and the integer keys restart at 0 while 'a' stays. array_push
    // continues from the highest integer key instead: after 5 comes 6.
    struct by_ref_case {
        const char *function, *args, *result, *array_after;
    } cases[] = {
        {"array_splice", "[1, 2, 3, 4], 1, 2", "[2, 3]", "[1, 4]"},
        {"array_splice", "[1, 2, 3], 1, 0, ['x', 'y']", "[]", "[1, 'x', 'y', 2, 3]"},
        {"array_splice", "['a' => 1, 5 => 2, 9 => 3], -1, 1, 'z'", "[3]", "['a' => 1, 0 => 2, 1 => 'z']"},
        {"array_splice", "[1, 2, 3], 1", "[2, 3]", "[1]"},
        {"array_push", "[1], 2, 3", "3", "[1, 2, 3]"},
        {"array_push", "[5 => 'a'], 'b'", "2", "[5 => 'a', 6 => 'b']"},
        {"array_pop", "[1, 2, 3]", "3", "[1, 2]"},
        {"array_pop", "[]", "null", "[]"},
        {"array_shift", "[5 => 'a', 'k' => 'b', 9 => 'c']", "'a'", "['k' => 'b', 0 => 'c']"},
        {"array_unshift", "['k' => 1, 5 => 2], 0", "3", "[0 => 0, 'k' => 1, 1 => 2]"},
    };
    for (const by_ref_case &c : cases) {
        call_result r = call(c.function, c.args);
        EXPECT_EQ(c.result, r.value) << c.function << "(" << c.args << ")";
        // The array is the first argument in every row, so args[0] is the one the function
        // received by reference.
        EXPECT_EQ(c.array_after, r.args[0]) << c.function << "(" << c.args << ")";
        EXPECT_EQ("", r.errors) << c.function << "(" << c.args << ")";
    }
    // Calls refused for their parameters return null, and only that and the warning matter here,
    // so the plain table is enough.
    expect_calls(this, {
        {"array_push", "[1]", "null", "Warning: array_push() expects at least 2 parameters, 1 given"},
        {"array_push", "'x', 1", "null",
         "Warning: array_push() expects parameter 1 to be array, string given"},
    });
}

// Popping must also lower the array's next free key. [1, 2] has next key 2; after the pop it must
// be 1, so that 'x' lands at key 1 and the array renders as a plain list. If the key stayed at 2
// the text would be [0 => 1, 2 => 'x']. Both calls have to work on the same zval, because an array
// parsed again from text would have a fresh next key.
TEST_F(Builtins, PoppingRenumbersTheNextKey)
{
    zval *array = php_literal("[1, 2]");
    zend_function *pop, *push;
    zval result;
    // The functions are called directly here, without call() to arrange the reference, so the flag
    // is set by hand to let them change this very array.
    Z_SET_ISREF_P(array);
    zend_hash_find(EG(function_table), "array_pop", sizeof("array_pop"), (void **) &pop);
    zend_hash_find(EG(function_table), "array_push", sizeof("array_push"), (void **) &push);
    zend_call_internal_function(pop, 1, &array, &result, tsrm_ls);
    // The popped value is released before the push reuses result. The zval itself is on the stack,
    // so only its contents are destroyed.
    zval_dtor(&result);
    zval *args[] = {array, php_literal("'x'")};
    zend_call_internal_function(push, 2, args, &result, tsrm_ls);
    EXPECT_EQ("[1, 'x']", render(array)) << "the popped key is free again";
    // args[0] is the same pointer as array, so it is released once, through array.
    zval_ptr_dtor(&args[1]);
    zval_ptr_dtor(&array);
}

TEST_F(Builtins, MergingRenumbersIntegerKeys)
{
    // Two entries with integer key 5 both survive a merge, as 0 and 1, while the second 'k'
    // overwrites the first in its old position. The recursive form collects values that share a
    // string key into a list, and a null counts as a value there. array_replace differs in keeping
    // integer keys, so 1 => 'b' overwrites the 2 instead of being appended.
    expect_calls(this, {
        {"array_merge", "[5 => 'a', 'k' => 'b'], [5 => 'c', 'k' => 'd']", "[0 => 'a', 'k' => 'd', 1 => 'c']", ""},
        {"array_merge", "[]", "[]", ""},
        {"array_merge", "[1], 'x'", "null", "Warning: array_merge(): Argument #2 is not an array"},
        {"array_merge_recursive", "['a' => 1, 'b' => ['x' => 1]], ['a' => 2, 'b' => ['x' => 2, 'y' => 3]]",
         "['a' => [1, 2], 'b' => ['x' => [1, 2], 'y' => 3]]", ""},
        {"array_merge_recursive", "['a' => null], ['a' => 1]", "['a' => [null, 1]]", ""},
        {"array_replace", "[1, 2, 'k' => 3], [1 => 'b'], ['k' => 'c']", "[0 => 1, 1 => 'b', 'k' => 'c']", ""},
    });
}

TEST_F(Builtins, SetOperationsCompareStringForms)
{
    // 2 and '2' match because their string forms are equal, and survivors keep their keys from the
    // first array: [1, 2, 3] without 1 and 3 is [1 => 2]. The _assoc forms need key and value to
    // match. In the key-only difference '0' is the same key as 0, so the 3 goes too.
    expect_calls(this, {
        {"array_diff", "['a' => 1, 'b' => '2', 'c' => 3], [2, '3']", "['a' => 1]", ""},
        {"array_diff", "[1, 2, 3], [1], [3]", "[1 => 2]", ""},
        {"array_intersect", "['a' => 1, 'b' => 2, 'c' => 3], ['2', 3], [3, 2, 4]", "['b' => 2, 'c' => 3]", ""},
        {"array_diff_key", "['a' => 1, 'b' => 2, 0 => 3], ['a' => 9, '0' => 9]", "['b' => 2]", ""},
        {"array_intersect_key", "['a' => 1, 'b' => 2], ['b' => 0]", "['b' => 2]", ""},
        {"array_diff_assoc", "['a' => 1, 'b' => 2], ['a' => '1', 'b' => 3]", "['b' => 2]", ""},
        {"array_intersect_assoc", "['a' => 1, 'b' => 2], ['a' => '1', 'b' => 3]", "['a' => 1]", ""},
        {"array_diff", "[1]", "null", "Warning: array_diff(): at least 2 parameters are required, 1 given"},
        {"array_diff", "[1], 2", "null", "Warning: array_diff(): Argument #2 is not an array"},
    });
}

TEST_F(Builtins, TheInternalPointerMovesAndReports)
{
    zval *array = php_literal("['a' => 1, 'b' => 2]");
    Z_SET_ISREF_P(array);
    // Calls one function on the shared array and renders its result. The position lives in the
    // array, so value() would not do: it parses a new array each time. The name length includes
    // the terminating zero, as the function table's keys do.
    auto step = [&](const char *name) {
        zend_function *f;
        zval result;
        std::string lc(name);
        zend_hash_find(EG(function_table), lc.c_str(), lc.size() + 1, (void **) &f);
        zend_call_internal_function(f, 1, &array, &result, tsrm_ls);
        std::string rendered = render(&result);
        zval_dtor(&result);
        return rendered;
    };
    EXPECT_EQ("1", step("current"));
    EXPECT_EQ("'a'", step("key"));
    EXPECT_EQ("2", step("next"));
    EXPECT_EQ("false", step("next"));
    // Moving past the last element leaves no current one: key says null and current says false.
    // Only end or reset brings the pointer back, which is why the next move is end.
    EXPECT_EQ("null", step("key"));
    EXPECT_EQ("false", step("current"));
    EXPECT_EQ("2", step("end"));
    EXPECT_EQ("1", step("prev"));
    EXPECT_EQ("1", step("reset"));
    // each returns the current pair under both number and name, then advances, so it depends on
    // the reset just before. Two elements give two pairs and then false.
    EXPECT_EQ("[1 => 1, 'value' => 1, 0 => 'a', 'key' => 'a']", step("each"));
    EXPECT_EQ("[1 => 2, 'value' => 2, 0 => 'b', 'key' => 'b']", step("each"));
    EXPECT_EQ("false", step("each"));
    EXPECT_EQ("false", value("reset", "[]"));
    zval_ptr_dtor(&array);
}

TEST_F(Builtins, CallbacksByNameOfBuiltIns)
{
    // Over one array array_map keeps the keys; over several it renumbers and fills the shorter
    // ones with null, so the last max is of null and 7. A null callback zips the arrays, or
    // returns a single one as it is. array_filter without a callback drops false-like values and
    // leaves gaps in the keys. Function names ignore case and one leading backslash. The flag of
    // is_callable asks only for the right form, so even an unknown name passes.
    expect_calls(this, {
        {"array_map", "'strtoupper', ['k' => 'a', 5 => 'b']", "['k' => 'A', 5 => 'B']", ""},
        {"array_map", "'max', [1, 5], [4, 2, 7]", "[4, 5, 7]", ""},
        {"array_map", "null, [1, 2], ['a']", "[[1, 'a'], [2, null]]", ""},
        {"array_map", "null, ['k' => 1]", "['k' => 1]", ""},
        {"array_map", "'nope', [1]", "null",
         "Warning: array_map() expects parameter 1 to be a valid callback, function 'nope' not "
         "found or invalid function name"},
        {"array_map", "'strlen', 'x'", "null", "Warning: array_map(): Argument #2 should be an array"},
        {"array_filter", "[1, 0, 2, '', null, 'a']", "[0 => 1, 2 => 2, 5 => 'a']", ""},
        {"array_filter", "['a', '1', 'b2'], 'is_numeric'", "[1 => '1']", ""},
        {"array_reduce", "[1, 2, 3], 'max', 0", "3", ""},
        {"array_reduce", "[], 'max', 'init'", "'init'", ""},
        {"call_user_func", "'str_repeat', 'ab', 2", "'abab'", ""},
        {"call_user_func_array", "'\\\\implode', ['-', ['a', 'b']]", "'a-b'", ""},
        {"call_user_func", "'missing'", "null",
         "Warning: call_user_func() expects parameter 1 to be a valid callback, function "
         "'missing' not found or invalid function name"},
        {"is_callable", "'STRLEN'", "true", ""},
        {"is_callable", "'no_such_function'", "false", ""},
        {"is_callable", "'no_such_function', true", "true", ""},
        {"is_callable", "['NoClass', 'm']", "false", ""},
    });
    // array_walk passes the value and then the key, here strpos('ab', 0) and strpos('cd', 1), and
    // ignores what comes back. The array must therefore be unchanged, which takes call() to see.
    call_result r = call("array_walk", "['ab', 'cd'], 'strpos'");
    EXPECT_EQ("true", r.value);
    EXPECT_EQ("['ab', 'cd']", r.args[0]);
    EXPECT_EQ("", r.errors);
}

TEST_F(Builtins, RandomKeysComeFromTheArray)
{
    // One requested key comes back bare, not in an array. Either key is right, so the test checks
    // membership.
    std::string key = value("array_rand", "['a' => 1, 'b' => 2]");
    EXPECT_TRUE(key == "'a'" || key == "'b'") << key;
    // Asking for as many keys as there are elements leaves nothing to chance, so the result can be
    // compared exactly.
    EXPECT_EQ("[0, 1, 2]", value("array_rand", "[7, 8, 9], 3")) << "all keys, in order";
    expect_calls(this, {
        {"array_rand", "[1], 2", "null",
         "Warning: array_rand(): Second argument has to be between 1 and the number of elements "
         "in the array"},
    });
}
