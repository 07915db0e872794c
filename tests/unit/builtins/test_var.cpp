/*
** test_var.cpp: the types of values and their printed forms: gettype,
** settype and the conversions, the is_* tests, and the exact layouts of
** var_dump, print_r and var_export.
*/
#include "builtins_env.h"

// intval reads as far as the base allows: '0x1A' in base 10 stops at the x and gives 0, while base
// 0 takes the base from the prefix, so '012' is octal, 8 + 2 = 10. is_numeric allows blanks before
// a number but not after it.
TEST_F(Builtins, TypesAndConversions)
{
    expect_calls(this, {
        {"gettype", "1", "'integer'", ""},
        {"gettype", "1.5", "'double'", ""},
        {"gettype", "true", "'boolean'", ""},
        {"gettype", "'s'", "'string'", ""},
        {"gettype", "[]", "'array'", ""},
        {"gettype", "null", "'NULL'", ""},
        {"intval", "'42abc'", "42", ""},
        {"intval", "'0x1A'", "0", ""},
        {"intval", "'1A', 16", "26", ""},
        {"intval", "'012', 0", "10", ""},
        {"intval", "'101', 2", "5", ""},
        {"intval", "42.99", "42", ""},
        {"intval", "[1]", "1", ""},
        {"floatval", "'1.5e3abc'", "1500.0", ""},
        {"doubleval", "'x'", "0.0", ""},
        {"strval", "1.0", "'1'", ""},
        {"strval", "0.1", "'0.1'", ""},
        {"strval", "true", "'1'", ""},
        {"strval", "false", "''", ""},
        {"is_int", "1", "true", ""},
        {"is_integer", "'1'", "false", ""},
        {"is_long", "1.0", "false", ""},
        {"is_float", "1.0", "true", ""},
        {"is_double", "1", "false", ""},
        {"is_real", "1.5", "true", ""},
        {"is_string", "''", "true", ""},
        {"is_bool", "0", "false", ""},
        {"is_array", "[]", "true", ""},
        {"is_null", "null", "true", ""},
        {"is_object", "[]", "false", ""},
        {"is_numeric", "' 1.5e3'", "true", ""},
        {"is_numeric", "'1.5e3 '", "false", ""},
        {"is_numeric", "'.5'", "true", ""},
        {"is_numeric", "''", "false", ""},
        {"is_numeric", "null", "false", ""},
        {"is_scalar", "1.5", "true", ""},
        {"is_scalar", "null", "false", ""},
    });
    // settype changes its argument in place, so each case also lists the value left in the
    // variable. The two refused types give false and must leave 'x' as it was.
    struct settype_case {
        const char *args, *result, *after, *errors;
    } cases[] = {
        {"'12abc', 'integer'", "true", "12", ""},
        {"'1.5', 'float'", "true", "1.5", ""},
        {"5, 'string'", "true", "'5'", ""},
        {"'x', 'array'", "true", "['x']", ""},
        {"'x', 'bool'", "true", "true", ""},
        {"'x', 'null'", "true", "null", ""},
        {"'x', 'nonsense'", "false", "'x'", "Warning: settype(): Invalid type"},
        {"'x', 'resource'", "false", "'x'", "Warning: settype(): Cannot convert to resource type"},
    };
    for (const settype_case &c : cases) {
        call_result r = call("settype", c.args);
        EXPECT_EQ(c.result, r.value) << c.args;
        EXPECT_EQ(c.after, r.args[0]) << c.args;
        EXPECT_EQ(c.errors, r.errors) << c.args;
    }
}

// String lengths count bytes, and a quote inside a string is printed without an escape, so the
// length is what tells where the string ends. Each nesting level indents by two spaces.
TEST_F(Builtins, VarDumpShowsTypesLengthsAndNesting)
{
    EXPECT_EQ("int(1)\nfloat(1.5)\nbool(true)\nNULL\nstring(3) \"a\"b\"\n",
              call("var_dump", "1, 1.5, true, null, 'a\"b'").output);
    // Whole floats print without a decimal point, and negative zero keeps its sign.
    EXPECT_EQ("float(0.1)\nfloat(1.0E+25)\nfloat(-0)\nfloat(INF)\nfloat(2)\n",
              call("var_dump", "0.1, 1e25, -0.0, INF, 2.0").output);
    EXPECT_EQ("array(2) {\n"
              "  [0]=>\n"
              "  int(1)\n"
              "  [\"k\"]=>\n"
              "  array(1) {\n"
              "    [0]=>\n"
              "    string(0) \"\"\n"
              "  }\n"
              "}\n",
              call("var_dump", "[1, 'k' => ['']]").output);
    EXPECT_EQ("array(0) {\n}\n", call("var_dump", "[]").output);
    EXPECT_EQ("Warning: var_dump() expects at least 1 parameter, 0 given",
              call("var_dump", "").errors);
}

TEST_F(Builtins, VarDumpMarksReferencesAndRecursion)
{
    // Builds an array that holds itself by reference at index 1. The added reference belongs to
    // that element, since adding a zval to an array takes over the caller's reference.
    zval *array = php_literal("[1]");
    Z_ADDREF_P(array);
    Z_SET_ISREF_P(array);
    add_next_index_zval(array, array);
    zend_function *f;
    zval result;
    zend_hash_find(EG(function_table), "var_dump", sizeof("var_dump"), (void **) &f);
    zval *copy;
    MAKE_STD_ZVAL(copy);
    // The copy has its own table, but its element 1 is still the original array. The dump
    // therefore enters the original once as '&array(2)' and reports recursion only when that array
    // is met inside itself.
    ZVAL_ZVAL(copy, array, 1, 0);
    INIT_PZVAL(copy);
    // The function is called directly here, so the test opens its own buffer to catch what it
    // prints.
    call("ob_start", "");
    zend_call_internal_function(f, 1, &copy, &result, tsrm_ls);
    zval contents;
    // The contents have to be read before the buffer is discarded, which throws them away.
    php_output_get_contents(&contents, tsrm_ls);
    php_output_discard(tsrm_ls);
    EXPECT_EQ(std::string("array(2) {\n"
                          "  [0]=>\n"
                          "  int(1)\n"
                          "  [1]=>\n"
                          "  &array(2) {\n"
                          "    [0]=>\n"
                          "    int(1)\n"
                          "    [1]=>\n"
                          "    *RECURSION*\n"
                          "  }\n"
                          "}\n"),
              std::string(Z_STRVAL(contents), Z_STRLEN(contents)));
    zval_dtor(&contents);
    zval_ptr_dtor(&copy);
    // Removing the element breaks the cycle. Otherwise the array's reference to itself would keep
    // its count above zero and the release below would not free it.
    zend_hash_index_del(Z_ARRVAL_P(array), 1);
    zval_ptr_dtor(&array);
}

// A nested array's parentheses stand eight spaces further in than its parent's, and a blank line
// follows its closing one.
TEST_F(Builtins, PrintRIndentsNestedArraysByEight)
{
    EXPECT_EQ("Array\n(\n    [0] => 1\n    [k] => Array\n        (\n            [0] => x\n        )\n\n)\n",
              call("print_r", "[1, 'k' => ['x']]").output);
    // With true as second argument the text is returned and nothing is printed. In it true shows
    // as 1 and null as nothing after the arrow.
    call_result r = call("print_r", "[1.5, true, null], true");
    EXPECT_EQ("'Array\\x0A(\\x0A    [0] => 1.5\\x0A    [1] => 1\\x0A    [2] => \\x0A)\\x0A'", r.value);
    EXPECT_EQ("", r.output);
    r = call("print_r", "'text'");
    EXPECT_EQ("text", r.output);
    EXPECT_EQ("true", r.value);
    EXPECT_EQ("'3.1'", value("print_r", "3.1, true"));
}

// A nested array starts on a line of its own, so a space is left behind the arrow of its key. The
// string key does not disturb the numbering, and the next element gets 1.
TEST_F(Builtins, VarExportWritesPhpCode)
{
    EXPECT_EQ("array (\n"
              "  0 => 1,\n"
              "  'k' => \n"
              "  array (\n"
              "    0 => 'it\\'s',\n"
              "  ),\n"
              "  1 => NULL,\n"
              "  2 => false,\n"
              ")",
              call("var_export", "[1, 'k' => [\"it's\"], null, false]").output);
    // Floats are written with 17 significant digits so that they read back exactly, hence
    // 0.10000000000000001. A zero byte cannot be written inside single quotes, so the string is
    // split around a double-quoted "\0".
    expect_calls(this, {
        {"var_export", "0.1, true", "'0.10000000000000001'", ""},
        {"var_export", "1.0, true", "'1'", ""},
        {"var_export", "-1.5, true", "'-1.5'", ""},
        {"var_export", "'a\\\\b', true", "'\\'a\\\\\\\\b\\''", ""},
        {"var_export", "\"a\\0b\", true", "'\\'a\\' . \"\\\\0\" . \\'b\\''", ""},
        {"var_export", "[], true", "'array (\\x0A)'", ""},
    });
}

// A string is stored with its byte length and without escapes: 'a"b' becomes s:3 with the quote as
// it is. An array gives its element count, then keys and values in turn.
TEST_F(Builtins, SerializeWritesTheStoredForm)
{
    expect_calls(this, {
        {"serialize", "null", "'N;'", ""},
        {"serialize", "true", "'b:1;'", ""},
        {"serialize", "-5", "'i:-5;'", ""},
        {"serialize", "0.1", "'d:0.10000000000000001;'", ""},
        {"serialize", "INF", "'d:INF;'", ""},
        {"serialize", "'a\"b'", "'s:3:\"a\"b\";'", ""},
        {"serialize", "[1, 'k' => [true]]", "'a:2:{i:0;i:1;s:1:\"k\";a:1:{i:0;b:1;}}'", ""},
    });
}

// Values are numbered as they are read, the array being 1 and its first element 2, so R:2 refers
// to 'x'. The string key "5" becomes the integer key 5, as it would in any PHP array.
TEST_F(Builtins, UnserializeReadsItBack)
{
    // A stored false and a failure both return false, and only the notice tells them apart. The
    // offset marks the value that could not be read: in 'a:1:{i:0;x}' the opening takes 5 bytes
    // and the key 4, so it is 9.
    expect_calls(this, {
        {"unserialize", "'a:2:{i:0;i:1;s:1:\"k\";a:1:{i:0;d:0.5;}}'", "[0 => 1, 'k' => [0.5]]", ""},
        {"unserialize", "'s:3:\"a\"b\";'", "'a\"b'", ""},
        {"unserialize", "'a:1:{s:1:\"5\";N;}'", "[5 => null]", ""},
        {"unserialize", "'b:0;'", "false", ""},
        {"unserialize", "'d:-INF;'", "-INF", ""},
        {"unserialize", "'a:2:{i:0;s:1:\"x\";i:1;R:2;}'", "['x', 'x']", ""},
        {"unserialize", "'i:5'", "false", "Notice: unserialize(): Error at offset 0 of 3 bytes"},
        {"unserialize", "'a:1:{i:0;x}'", "false", "Notice: unserialize(): Error at offset 9 of 11 bytes"},
        {"unserialize", "'s:5:\"abc\";'", "false", "Notice: unserialize(): Error at offset 0 of 10 bytes"},
        {"unserialize", "'O:8:\"stdClass\":0:{}'", "false",
         "Notice: unserialize(): Error at offset 0 of 19 bytes"},
    });
}

TEST_F(Builtins, ReferencesSurviveTheRoundTrip)
{
    zval *array = php_literal("['x']");
    zval **first;
    zend_hash_index_find(Z_ARRVAL_P(array), 0, (void **) &first);
    // Makes the first element a reference and counts the second slot's hold on it before the same
    // zval is added again.
    Z_SET_ISREF_PP(first);
    Z_ADDREF_PP(first);
    add_next_index_zval(array, *first);
    zend_function *serialize, *unserialize;
    zend_hash_find(EG(function_table), "serialize", sizeof("serialize"), (void **) &serialize);
    zend_hash_find(EG(function_table), "unserialize", sizeof("unserialize"), (void **) &unserialize);
    zval text, back;
    zend_call_internal_function(serialize, 1, &array, &text, tsrm_ls);
    EXPECT_EQ("'a:2:{i:0;s:1:\"x\";i:1;R:2;}'", render(&text));
    zval *arg;
    MAKE_STD_ZVAL(arg);
    // unserialize gets its own copy of the string, so text and arg can each be released on their
    // own at the end.
    ZVAL_ZVAL(arg, &text, 1, 0);
    INIT_PZVAL(arg);
    zend_call_internal_function(unserialize, 1, &arg, &back, tsrm_ls);
    zval **a, **b;
    zend_hash_index_find(Z_ARRVAL(back), 0, (void **) &a);
    zend_hash_index_find(Z_ARRVAL(back), 1, (void **) &b);
    // Equal contents would not be enough: the two slots must hold the same zval, so that a write
    // through one shows in the other.
    EXPECT_EQ(*a, *b) << "both elements are one reference again";
    EXPECT_TRUE(Z_ISREF_PP(a));
    zval_dtor(&back);
    zval_dtor(&text);
    zval_ptr_dtor(&arg);
    zval_ptr_dtor(&array);
}
