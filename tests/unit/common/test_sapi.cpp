/*
** test_sapi.cpp: the test server interface (see test_sapi.h).
*/
#include "test_sapi.h"

std::string test_sapi_output;
std::vector<std::string> test_sapi_log;

static int test_ub_write(const char *str, unsigned int str_length, void ***tsrm_ls)
{
    test_sapi_output.append(str, str_length);
    return (int) str_length;
}

static void test_log_message(char *message, void ***tsrm_ls)
{
    test_sapi_log.push_back(message);
}

static int test_startup(sapi_module_struct *module)
{
    return php_module_startup(module, NULL, 0);
}

const sapi_module_struct test_sapi_module = {
    "test",             /* name */
    "Unit Test Server", /* pretty name */
    test_startup,       /* startup */
    NULL,               /* shutdown */
    NULL,               /* activate */
    NULL,               /* deactivate */
    test_ub_write,      /* unbuffered write */
    NULL,               /* flush */
    NULL,               /* getenv */
    zend_error,         /* error handler */
    test_log_message,   /* log message */
    NULL,               /* request time */
    NULL,               /* php.ini path override */
    NULL,               /* executable location */
    1,                  /* ignore php.ini */
    1,                  /* ignore php.ini in the working directory */
    1,                  /* phpinfo as text */
    NULL,               /* ini entries */
    NULL,               /* additional functions */
};
