/*
** test_functions.cpp: the built-in functions of "Core", "standard" and
** "date" that run without the executor, called as the executor calls
** them; above all ini_set's refusal of system settings and the undoing of
** run-time changes at request end.
*/
#include "main_engine.h"

class Functions : public MainEngine {};

TEST_F(Functions, IniSetRefusesSystemSettingsAndUnknownNames)
{
    start_request();
    const char *extension_dir = INI_STR("extension_dir");
    // INI_STR may give NULL, from which a std::string cannot be built; an empty string stands for
    // it.
    std::string before = extension_dir ? extension_dir : "";
    EXPECT_EQ("false", call_string("ini_set", {"extension_dir", "/elsewhere"}));
    EXPECT_EQ(before, call_string("ini_get", {"extension_dir"}));
    // A system setting and an unknown name are refused with the same false, so the return value
    // does not tell them apart.
    EXPECT_EQ("false", call_string("ini_set", {"allow_url_include", "1"}));
    EXPECT_EQ("false", call_string("ini_set", {"no.such.setting", "1"}));
    EXPECT_EQ("false", call_string("ini_get", {"no.such.setting"}));
    end_request();
}

TEST_F(Functions, IniSetChangesLastUntilRestoreOrRequestEnd)
{
    start_request();
    // ini_set returns the value it replaces, here the built-in default. ini_alter below does the
    // same and so returns "/a".
    EXPECT_EQ(".:/usr/share/php", call_string("ini_set", {"include_path", "/a"}));
    EXPECT_EQ("/a", call_string("ini_get", {"include_path"}));
    // Reads the engine's own variable, not the settings table: both have to change together.
    EXPECT_STREQ("/a", PG(include_path)) << "the setting's target follows";
    EXPECT_EQ("/a", call_string("ini_alter", {"include_path", "/b"}));
    call("ini_restore", {"include_path"});
    EXPECT_EQ(".:/usr/share/php", call_string("ini_get", {"include_path"}));

    // Deliberately left without ini_restore, so that only the end of the request can bring the
    // default back for the next one.
    call("ini_set", {"include_path", "/c"});
    end_request();
    start_request();
    EXPECT_EQ(".:/usr/share/php", call_string("ini_get", {"include_path"}));
    end_request();
}

TEST_F(Functions, ErrorReportingReturnsTheOldLevelAndSetsTheNew)
{
    start_request();
    // Read from the engine and not written as a number, so the test does not depend on the default
    // level.
    long initial = EG(error_reporting);
    EXPECT_EQ(std::to_string(initial), call_string("error_reporting", {"7"}));
    EXPECT_EQ(7, EG(error_reporting));
    // Called without an argument it reports the level and leaves it alone.
    EXPECT_EQ("7", call_string("error_reporting"));
    end_request();
}

TEST_F(Functions, LookupsOfFunctionsModulesAndConstants)
{
    start_request();
    // Function and module names match in any case, and a function name may have a leading
    // backslash, but constants are case-sensitive: "php_version" is not defined. PHP_VERSION_ID is
    // 5 * 10000 + 4 * 100 + 17 = 50417. PHP_INT_MAX is 2^31 - 1, in line with a PHP_INT_SIZE of 4.
    const struct {
        const char *function, *arg, *expected;
    } cases[] = {
        {"function_exists", "md5", "true"},
        {"function_exists", "MD5", "true"},
        {"function_exists", "\\phpinfo", "true"},
        {"function_exists", "no_such_function", "false"},
        {"extension_loaded", "standard", "true"},
        {"extension_loaded", "CORE", "true"},
        {"extension_loaded", "sample", "false"},
        {"defined", "PHP_VERSION", "true"},
        {"defined", "php_version", "false"},
        {"defined", "NO_SUCH_CONSTANT", "false"},
        {"constant", "PHP_OS", "WINNT"},
        {"constant", "PHP_EOL", "\n"},
        {"constant", "PHP_VERSION_ID", "50417"},
        {"constant", "PHP_MAJOR_VERSION", "5"},
        {"constant", "PHP_MINOR_VERSION", "4"},
        {"constant", "PHP_RELEASE_VERSION", "17"},
        {"constant", "PHP_INT_MAX", "2147483647"},
        {"constant", "PHP_INT_SIZE", "4"},
        {"constant", "PHP_SAPI", "test"},
        {"constant", "DEFAULT_INCLUDE_PATH", ".:/usr/share/php"},
        {"constant", "INFO_MODULES", "8"},
        {"constant", "INFO_ALL", "-1"},
        {"phpversion", "standard", "5.4.17"},
        {"phpversion", "core", "2.4.0"},
        {"phpversion", "no_such_module", "false"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, call_string(c.function, {c.arg})) << c.function << "(" << c.arg << ")";
    }
    end_request();
}

TEST_F(Functions, VersionsAndServerName)
{
    start_request();
    EXPECT_EQ("5.4.17", call_string("phpversion"));
    EXPECT_EQ("2.4.0", call_string("zend_version"));
    EXPECT_EQ("test", call_string("php_sapi_name"));
    end_request();
}

TEST_F(Functions, GetLoadedExtensionsListsModulesInLoadOrder)
{
    start_request();
    // The result is an array, which call_string could not show, so it is walked here and freed by
    // hand.
    zval list = call("get_loaded_extensions");
    ASSERT_EQ(IS_ARRAY, Z_TYPE(list));
    std::vector<std::string> names;
    HashPosition pos;
    zval **entry;
    // The position is kept in pos, outside the table, so the walk leaves the array's own pointer
    // alone.
    for (zend_hash_internal_pointer_reset_ex(Z_ARRVAL(list), &pos);
         zend_hash_get_current_data_ex(Z_ARRVAL(list), (void **) &entry, &pos) == SUCCESS;
         zend_hash_move_forward_ex(Z_ARRVAL(list), &pos)) {
        names.push_back(Z_STRVAL_PP(entry));
    }
    // The names were copied into std::string objects, so they outlive the array.
    zval_dtor(&list);
    EXPECT_EQ((std::vector<std::string>{"Core", "date", "standard"}), names);

    // A true argument asks for the Zend extensions instead of the modules; none is loaded here.
    zval zend_list = call("get_loaded_extensions", {"1"});
    EXPECT_EQ(0, zend_hash_num_elements(Z_ARRVAL(zend_list)));
    zval_dtor(&zend_list);
    end_request();
}

TEST_F(Functions, TimeAndMicrotime)
{
    start_request();
    // Taken before the call, so the result cannot be smaller; the upper bound leaves room for the
    // clock to tick over once.
    long before = (long) time(NULL);
    zval now = call("time");
    ASSERT_EQ(IS_LONG, Z_TYPE(now));
    EXPECT_GE(Z_LVAL(now), before);
    EXPECT_LE(Z_LVAL(now), before + 1);

    std::string text = call_string("microtime");
    double msec;
    long sec;
    int consumed = 0;
    // %n is not counted in the result of 2. consumed then has to equal the whole length, which
    // shows that nothing follows the seconds.
    ASSERT_EQ(2, sscanf(text.c_str(), "%lf %ld%n", &msec, &sec, &consumed)) << text;
    EXPECT_EQ(text.size(), (size_t) consumed) << text;
    // "0." and eight digits fill positions 0 to 9, which puts the space at 10.
    EXPECT_EQ(10u, text.find(' ')) << "eight decimals: " << text;
    EXPECT_LT(msec, 1.0);
    EXPECT_NEAR((double) before, (double) sec, 2.0);
    // With a true argument the same time comes back as one floating-point number.
    zval as_float = call("microtime", {"1"});
    ASSERT_EQ(IS_DOUBLE, Z_TYPE(as_float));
    EXPECT_NEAR((double) before, Z_DVAL(as_float), 2.0);
    end_request();
}

TEST_F(Functions, WrongArgumentsAreWarnedAboutByName)
{
    start_request();
    // A wrong number of arguments makes the call return null, not the false of a refused setting,
    // and the warning names the function.
    EXPECT_EQ("null", call_string("ini_set", {"only_one"}));
    end_request();
    EXPECT_NE(std::string::npos,
              take_output().find("Warning: ini_set() expects exactly 2 parameters, 1 given"));
}
