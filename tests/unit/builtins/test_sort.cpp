/*
** test_sort.cpp: the sorting functions: by value and key, with each sort
** flag, keys kept or renumbered, natural order, callbacks, shuffling.
*/
#include "builtins_env.h"

TEST_F(Builtins, SortsByValueAndKeyUnderEachFlag)
{
    // The number after the array is the sort flag: 1 compares as numbers, so 'abc' counts as 0 and
    // '1e1' as 10; 2 compares as strings, so '10' comes before '2'; 6 is natural order; 10 is 2
    // with the case-folding bit 8. In the plain ksort row the string keys equal 0 against the
    // integer 3 and therefore come first. sort, rsort and usort renumber the keys, the others keep
    // them.
    struct sort_case {
        const char *function, *args, *array_after;
    } cases[] = {
        {"sort", "[3, 1, 2]", "[1, 2, 3]"},
        {"sort", "['b' => 2, 'a' => 1]", "[1, 2]"},
        {"rsort", "[1, 3, 2]", "[3, 2, 1]"},
        {"sort", "['10', '9', '2', '1'], 2", "['1', '10', '2', '9']"},
        {"sort", "['10', '9', '2', '1']", "['1', '2', '9', '10']"},
        {"sort", "['b', 'a', 'C'], 2", "['C', 'a', 'b']"},
        {"sort", "['b', 'a', 'C'], 10", "['a', 'b', 'C']"},
        {"sort", "['img12', 'img10', 'img2'], 6", "['img2', 'img10', 'img12']"},
        {"sort", "['1e1', '9', 'abc'], 1", "['abc', '9', '1e1']"},
        {"asort", "['x' => 3, 'y' => 1, 'z' => 2]", "['y' => 1, 'z' => 2, 'x' => 3]"},
        {"arsort", "['x' => 3, 'y' => 1, 'z' => 2]", "['x' => 3, 'z' => 2, 'y' => 1]"},
        {"ksort", "['b' => 1, 'a' => 2, 3 => 0]", "['a' => 2, 'b' => 1, 3 => 0]"},
        {"krsort", "[1 => 'a', 3 => 'b', 2 => 'c']", "[3 => 'b', 2 => 'c', 1 => 'a']"},
        {"ksort", "['10' => 1, '9' => 2, 'x' => 3], 2", "[10 => 1, 9 => 2, 'x' => 3]"},
        {"natsort", "['img12.png', 'img10.png', 'IMG2.png', 'img1.png']",
         "[2 => 'IMG2.png', 3 => 'img1.png', 1 => 'img10.png', 0 => 'img12.png']"},
        {"natcasesort", "['img12', 'IMG2', 'img1']", "[2 => 'img1', 1 => 'IMG2', 0 => 'img12']"},
        {"usort", "[3, 1, 2], 'strcmp'", "[1, 2, 3]"},
        {"uasort", "['a' => 'b', 'b' => 'a'], 'strcmp'", "['b' => 'a', 'a' => 'b']"},
        {"uksort", "['b' => 1, 'a' => 2], 'strcasecmp'", "['a' => 2, 'b' => 1]"},
    };
    for (const sort_case &c : cases) {
        call_result r = call(c.function, c.args);
        EXPECT_EQ("true", r.value) << c.function << "(" << c.args << ")";
        // The functions sort in place through a reference, so the sorted array is read from the
        // first argument and not from the result.
        EXPECT_EQ(c.array_after, r.args[0]) << c.function << "(" << c.args << ")";
        EXPECT_EQ("", r.errors) << c.function << "(" << c.args << ")";
    }
    // A bad callback makes usort return null, whereas sort answers a wrong argument type with
    // false.
    expect_calls(this, {
        {"usort", "[1, 2], 'no_such'", "null",
         "Warning: usort() expects parameter 2 to be a valid callback, function 'no_such' not "
         "found or invalid function name"},
        {"sort", "'x'", "false", "Warning: sort() expects parameter 1 to be array, string given"},
    });
}

// The order is random, so the test checks what holds for any order: four elements under keys 0 to
// 3, and the original values once sorted.
TEST_F(Builtins, ShuffleKeepsTheValuesAndRenumbers)
{
    call_result r = call("shuffle", "['a' => 1, 'b' => 2, 'c' => 3, 'd' => 4]");
    EXPECT_EQ("true", r.value);
    // The rendered array is itself PHP source, so it can be parsed back into a value to inspect
    // its keys and passed to sort as an argument.
    zval *shuffled = php_literal(r.args[0].c_str());
    EXPECT_EQ(4, zend_hash_num_elements(Z_ARRVAL_P(shuffled)));
    for (long k = 0; k < 4; k++)
        EXPECT_TRUE(zend_hash_index_exists(Z_ARRVAL_P(shuffled), k)) << r.args[0];
    zval_ptr_dtor(&shuffled);
    call_result sorted = call("sort", r.args[0].c_str());
    EXPECT_EQ("[1, 2, 3, 4]", sorted.args[0]);
}
