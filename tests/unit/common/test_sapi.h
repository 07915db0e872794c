/*
** test_sapi.h: the server interface the suites start the whole engine
** under: its output goes into test_sapi_output, its log lines into
** test_sapi_log, and it reads no php.ini unless a suite says otherwise.
*/
#ifndef TEST_SAPI_H
#define TEST_SAPI_H

#include <string>
#include <vector>

#include "php.h"
#include "SAPI.h"
#include "php_main.h"

extern std::string test_sapi_output;
extern std::vector<std::string> test_sapi_log;

/* The record to copy and adjust before sapi_startup. */
extern const sapi_module_struct test_sapi_module;

#endif
