/*
** main_engine.cpp: the engine's life cycle under the test server
** around each test.
*/
#include "main_engine.h"
#include "test_sapi.h"

void MainEngine::startup(void)
{
    // A copy for each start, so that the ini fields set below do not stay in test_sapi_module for
    // the next test.
    sapi_module_struct module = test_sapi_module;

    // Borrows the text of a member, as php_ini_path_override does below, so neither string may
    // change while the engine runs.
    module.ini_entries = ini_entries_text.empty() ? NULL : (char *) ini_entries_text.c_str();
    if (!php_ini_text.empty()) {
        module.php_ini_ignore = 0;
        module.php_ini_path_override = (char *) php_ini_text.c_str();
    }
    // Emptied before the start and not after it, so that a test can still take what the start-up
    // itself wrote.
    test_sapi_output.clear();
    test_sapi_log.clear();
    tsrm_startup(1, 1, 0, NULL);
    sapi_startup(&module);
    // A failure here leaves started false, and shutdown() then skips the engine's shutdown calls.
    ASSERT_EQ(SUCCESS, module.startup(&module));
    tsrm_ls = (void ***) ts_resource(0);
    started = true;
}

void MainEngine::shutdown(void)
{
    // A failed ASSERT returns from the test before its end_request(), so an open request is closed
    // here, while the modules are still up.
    if (in_request) {
        end_request();
    }
    if (started) {
        // The reverse of the order in startup(): modules, server interface, thread resources.
        php_module_shutdown(tsrm_ls);
        sapi_shutdown();
        tsrm_shutdown();
        started = false;
    }
}

void MainEngine::SetUp()
{
    ini_entries_text = "html_errors=0\n";
    php_ini_text.clear();
    startup();
}

void MainEngine::TearDown()
{
    shutdown();
}

void MainEngine::restart(const char *ini_entries, const char *php_ini_path)
{
    // Has to come first: the running engine was given pointers into the two strings assigned next.
    shutdown();
    ini_entries_text = ini_entries ? ini_entries : "";
    php_ini_text = php_ini_path ? php_ini_path : "";
    startup();
}

void MainEngine::start_request(void)
{
    ASSERT_EQ(SUCCESS, php_request_startup(tsrm_ls));
    in_request = true;
    /* the test is the script: its start-up phase is over, as
    ** php_execute_script ends it */
    PG(during_request_startup) = 0;
}

void MainEngine::end_request(void)
{
    php_request_shutdown(NULL);
    in_request = false;
}

zval MainEngine::call(const char *function, std::vector<const char *> args)
{
    zend_function *f = NULL;
    zval result;
    std::vector<zval *> argv;

    // The key length counts the terminating NUL, as the function table's keys do.
    EXPECT_EQ(SUCCESS, zend_hash_find(EG(function_table), function, strlen(function) + 1,
                                      (void **) &f))
        << function;
    for (const char *arg : args) {
        zval *z;
        MAKE_STD_ZVAL(z);
        // The last argument asks for a copy of the text, so that zval_ptr_dtor below frees memory
        // the zval owns.
        ZVAL_STRING(z, arg, 1);
        argv.push_back(z);
    }
    /* as the executor would be running, with an argument stack of its own
    ** unless the request has one */
    bool own_stack = !EG(argument_stack);
    if (own_stack) {
        zend_vm_stack_init(tsrm_ls);
    }
    EG(in_execution) = 1;
    zend_call_internal_function(f, (int) argv.size(), argv.data(), &result, tsrm_ls);
    EG(in_execution) = 0;
    if (own_stack) {
        zend_vm_stack_destroy(tsrm_ls);
    }
    for (zval *z : argv) {
        zval_ptr_dtor(&z);
    }
    return result;
}

std::string MainEngine::call_string(const char *function, std::vector<const char *> args)
{
    zval result = call(function, args);
    std::string text;

    // Booleans and null are spelled out because convert_to_string would make both false and null
    // an empty string, and true "1".
    if (Z_TYPE(result) == IS_BOOL) {
        text = Z_LVAL(result) ? "true" : "false";
    } else if (Z_TYPE(result) == IS_NULL) {
        text = "null";
    } else {
        convert_to_string(&result);
        text.assign(Z_STRVAL(result), Z_STRLEN(result));
    }
    zval_dtor(&result);
    return text;
}

std::string MainEngine::take_output(void)
{
    std::string text;
    text.swap(test_sapi_output);
    return text;
}

std::vector<std::string> MainEngine::take_log(void)
{
    std::vector<std::string> lines;
    lines.swap(test_sapi_log);
    return lines;
}
