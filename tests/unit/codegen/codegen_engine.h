/*
** codegen_engine.h: the engine started under a test server, in a request,
** for compiling snippets; compiled op arrays written out as text; the
** errors that compiling raised.
**
** An op array is written as its ops separated by "; ", each as its opcode
** name without ZEND_, then op1 and op2 (op1 as "-" when only op2 is used)
** and the result after ">": CONST, CVn, Tn (a temporary, n = var / 16),
** Vn (a variable result), with "!" after an unused one; jump targets as
** "@n", the op number.
*/
#ifndef CODEGEN_ENGINE_H
#define CODEGEN_ENGINE_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "php_main.h"

struct compile_error {
    int type;
    std::string file;
    uint line;
    std::string message;
};

class CodegenEngine : public ::testing::Test {
protected:
    void ***tsrm_ls = nullptr;
    std::vector<compile_error> errors;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /* Compiles source as the file "test.php"; NULL when compiling failed
    ** (a fatal error or a syntax error). The op array is the test's. */
    zend_op_array *compile(const std::string &source);
    /* The same for "<?php " + code, written out as text. */
    std::string ops(const std::string &code);
    void free_op_array(zend_op_array *op_array);
    /* A function that compiling declared, under its lower-cased name. */
    zend_op_array *function(const char *lcname);
    /* Runs source as the script "test.php" of a request of its own and
    ** returns what it printed. */
    std::string run(const std::string &source);
};

std::string dump_ops(const zend_op_array *op_array);
const char *opcode_name(zend_uchar opcode);

#endif
