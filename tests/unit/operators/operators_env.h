/*
** operators_env.h: what the operator tests share: the engine core started
** once for the suite with every error recorded, values written as PHP
** literals, and values printed in one line for comparison.
**
** Literals: 5, -3 (integers that fit a long, else doubles), 1.5, 1e3, INF,
** -INF, NAN, 'text' (\n, \t, \0, \xHH, \\ and \' escapes), true, false,
** null, and arrays [1, 'k' => 2]. Printed values: int(5), float(1.5)
** (17 significant digits), "text", true, false, null, [0=>int(1),"k"=>int(2)].
*/
#ifndef OPERATORS_ENV_H
#define OPERATORS_ENV_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zend_API.h"
#include "zend_operators.h"

struct ops_error {
    int type;
    std::string message;
};

/* The errors raised since the last call, in order; clears the record. */
std::vector<ops_error> ops_take_errors(void);

/* A value in request memory from a literal; free it with zval_dtor. */
zval ops_value(const char *literal);

/* The one-line form of a value. */
std::string ops_dump(const zval *value);

/* Runs fn(arg) inside zend_try; true when it bailed out. */
bool ops_bails_out(void (*fn)(void *arg), void *arg);

/* Checks that a test gives back all the request memory it took, and clears
** the error record before it starts. */
class OperatorsTest : public ::testing::Test {
protected:
    void ***tsrm_ls = nullptr;
    size_t baseline = 0;

    void SetUp() override;
    void TearDown() override;
};

#endif
