/*
** builtins_env.h: a started engine (SAPI "embed"-like, no php.ini) with
** one request per test, and a small notation for values so that tests
** read as tables: arguments and results are written as PHP literals
** ("'abc', -1", "[1, 'k' => 2.5]", "true", "null"), and results are
** rendered the same way (a float always shows a '.' or an exponent, so
** 2.0 and 2 differ). Errors raised and output written during a call are
** recorded.
*/
#ifndef BUILTINS_ENV_H
#define BUILTINS_ENV_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "php.h"

/* What one call did. */
struct call_result {
    std::string value;             /* the return value, rendered */
    std::vector<std::string> args; /* the arguments after the call, rendered */
    std::string output;            /* what it wrote */
    std::string errors;            /* "Warning: message" lines, joined by '\n' */
};

class Builtins : public ::testing::Test {
public:
    void ***tsrm_ls = nullptr;

    void SetUp() override;
    void TearDown() override;

    /* Calls the function `name` with the arguments written in `args` (a
    ** comma-separated list of literals). Arguments the function takes by
    ** reference are passed as references, so `args` of the result shows
    ** what the call did to them. */
    call_result call(const char *name, const char *args);
    /* The rendered return value alone. */
    std::string value(const char *name, const char *args);
};

/* A fresh value parsed from a literal; release it with zval_ptr_dtor. */
zval *php_literal(const char *text);
/* The literal notation of a value. */
std::string render(zval *value);

/* One row of a table of calls: the function, its arguments, the rendered
** result and the errors expected ("" for none). */
struct call_case {
    const char *function;
    const char *args;
    const char *result;
    const char *errors;
};

/* Runs every row, reporting each mismatch with its row. */
void expect_calls(Builtins *t, const std::vector<call_case> &cases);

#endif
