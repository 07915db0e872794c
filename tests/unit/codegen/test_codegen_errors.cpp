/*
** test_codegen_errors.cpp: what compiling refuses, with the message and
** the line the engine reports it on, and what a refused compile leaves
** behind.
*/
#include "codegen_engine.h"

// Compiles short PHP sources that must be refused, then checks what the engine put in errors and
// whether the compiler can still be used. A table of refusal rows covers the constructs rejected
// with a fixed message, all run through one loop. The remaining tests look at a warning from the
// scanner, at the compiler globals after a failure inside a function, and at a missing file handed
// straight to zend_compile_file. Since errors collects across compiles, a test that compiles more
// than once and inspects it has to clear it in between.
struct refusal {
    const char *source;
    int type;
    uint line;
    const char *message;
};

class CodegenErrors : public CodegenEngine {};

TEST_F(CodegenErrors, RefusedConstructsNameTheirLine)
{
    const refusal table[] = {
        {"<?php\n$this = 1;", E_COMPILE_ERROR, 2, "Cannot re-assign $this"},
        {"<?php\nglobal $this;", E_COMPILE_ERROR, 2, "Cannot re-assign $this"},
        {"<?php\n\necho $a[];", E_COMPILE_ERROR, 3, "Cannot use [] for reading"},
        {"<?php isset($a[]);", E_COMPILE_ERROR, 1, "Cannot use [] for reading"},
        {"<?php\nforeach ($a[] as $v) {}", E_COMPILE_ERROR, 2, "Cannot use [] for reading"},
        {"<?php unset($a[]);", E_COMPILE_ERROR, 1, "Cannot use [] for unsetting"},
        {"<?php\nfunction f() {}\nfunction F() {}", E_COMPILE_ERROR, 3,
         "Cannot redeclare F() (previously declared in test.php:2)"},
        {"<?php function strlen() {}", E_COMPILE_ERROR, 1, "Cannot redeclare strlen()"},
        {"<?php\ngoto a;\nwhile (1) { a: }", E_COMPILE_ERROR, 2,
         "'goto' into loop or switch statement is disallowed"},
        {"<?php\n\ngoto nowhere;", E_COMPILE_ERROR, 3, "'goto' to undefined label 'nowhere'"},
        {"<?php a: a:", E_COMPILE_ERROR, 1, "Label 'a' already defined"},
        {"<?php while (1) break 0;", E_COMPILE_ERROR, 1,
         "'break' operator accepts only positive numbers"},
        {"<?php while (1) continue $a;", E_COMPILE_ERROR, 1,
         "'continue' operator with non-constant operand is no longer supported"},
        {"<?php unknown(&$a);", E_COMPILE_ERROR, 1, "Call-time pass-by-reference has been removed"},
        {"<?php function g($a) {} g(&$a);", E_COMPILE_ERROR, 1,
         "Call-time pass-by-reference has been removed; If you would like to pass argument by "
         "reference, modify the declaration of g()."},
        {"<?php function h(&$a) {} h(1);", E_COMPILE_ERROR, 1,
         "Only variables can be passed by reference"},
        {"<?php f() = 1;", E_COMPILE_ERROR, 1, "Can't use function return value in write context"},
        {"<?php isset(f());", E_COMPILE_ERROR, 1,
         "Can't use function return value in write context"},
        {"<?php foreach (array() as &$v) {}", E_COMPILE_ERROR, 1,
         "Cannot create references to elements of a temporary array expression"},
        {"<?php foreach ($a as &$k => $v) {}", E_COMPILE_ERROR, 1,
         "Key element cannot be a reference"},
        {"<?php function p1($_GET) {}", E_COMPILE_ERROR, 1,
         "Cannot re-assign auto-global variable _GET"},
        {"<?php function p2(array $a = 1) {}", E_COMPILE_ERROR, 1,
         "Default value for parameters with array type hint can only be an array or NULL"},
        {"<?php function p3(Foo $a = 1) {}", E_COMPILE_ERROR, 1,
         "Default value for parameters with a class type hint can only be NULL"},
        {"<?php function __autoload() {}", E_COMPILE_ERROR, 1,
         "__autoload() must take exactly 1 argument"},
        {"<?php const NULL = 1;", E_COMPILE_ERROR, 1, "Cannot redeclare constant 'NULL'"},
        {"<?php const A = array(1);", E_COMPILE_ERROR, 1, "Arrays are not allowed as constants"},
        {"<?php\nif (1) {\n}\n}", E_PARSE, 4, "syntax error, unexpected '}'"},
        {"<?php\n$a = new Foo;", E_COMPILE_ERROR, 2, "Objects are not supported yet"},
    };
    for (const refusal &r : table) {
        // Without this, back() could return an error left by the previous row and hide a compile
        // that reported nothing.
        errors.clear();
        EXPECT_FALSE(compile(r.source)) << r.source;
        // An ASSERT, because back() on an empty list is undefined. It leaves the whole test, so
        // later rows are not run, while a failed EXPECT lets the loop go on.
        ASSERT_FALSE(errors.empty()) << r.source;
        // Only the last error is compared, so a row tolerates notices or warnings reported before
        // the refusal.
        const compile_error &error = errors.back();
        EXPECT_EQ(r.type, error.type) << r.source;
        EXPECT_EQ(r.message, error.message) << r.source;
        EXPECT_EQ(r.line, error.line) << r.source;
        EXPECT_EQ("test.php", error.file) << r.source;
    }
}

TEST_F(CodegenErrors, ScannerWarningsComeBeforeTheScriptCompiles)
{
    zend_op_array *op_array = compile("<?php\n\n$a = 1 ^ \001;");

    EXPECT_FALSE(op_array);
    ASSERT_FALSE(errors.empty());
    // Index 0 rather than back(): the warning has to be the first entry, ahead of the error that
    // stops the compile.
    EXPECT_EQ(E_COMPILE_WARNING, errors[0].type);
    EXPECT_EQ(3u, errors[0].line);
}

TEST_F(CodegenErrors, AFailedCompileLeavesTheCompilerAsItWas)
{
    zend_op_array *before = CG(active_op_array);
    int functions = zend_hash_num_elements(CG(function_table));

    // The refused assignment sits in a function body, so the error strikes while the op array of
    // inner is the active one. The checks below therefore prove that the outer state comes back
    // from a nested level, not just from the top one.
    EXPECT_FALSE(compile("<?php function inner() { $this = 1; }"));
    EXPECT_EQ(before, CG(active_op_array));
    EXPECT_FALSE(CG(in_compilation));
    EXPECT_EQ(NULL, CG(state));

    // A valid script compiled straight afterwards shows that nothing left from the failure
    // disturbs the next compile.
    zend_op_array *op_array = compile("<?php echo 1;");
    ASSERT_TRUE(op_array);
    // Only ECHO comes from the source; the compiler appends the RETURN and HANDLE_EXCEPTION that
    // end the op array.
    EXPECT_EQ("ECHO CONST; RETURN CONST; HANDLE_EXCEPTION", dump_ops(op_array));
    free_op_array(op_array);
    // A lower bound only: the table may have gained entries, but the failure must not have removed
    // functions that were there before.
    EXPECT_LE(functions, zend_hash_num_elements(CG(function_table)));
}

TEST_F(CodegenErrors, AMissingFileIsAWarningForIncludeAndFatalForRequire)
{
    zend_file_handle handle;

    // Zeroed so that the fields not set below hold no stack garbage when the handle is read or
    // destroyed.
    memset(&handle, 0, sizeof(handle));
    handle.type = ZEND_HANDLE_FILENAME;
    handle.filename = "/nonexistent/missing.php";
    EXPECT_FALSE(zend_compile_file(&handle, ZEND_INCLUDE, tsrm_ls));
    // Exactly two errors are expected, and the ASSERT keeps errors[1] in range; the checks look at
    // the second one.
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ(E_WARNING, errors[1].type);
    EXPECT_EQ("include(): Failed opening '/nonexistent/missing.php' for inclusion "
              "(include_path='.:/usr/share/php')",
              errors[1].message);
    zend_destroy_file_handle(&handle, tsrm_ls);

    // The count of two below is for the require alone, so the errors of the include must go first.
    errors.clear();
    memset(&handle, 0, sizeof(handle));
    handle.type = ZEND_HANDLE_FILENAME;
    handle.filename = "/nonexistent/missing.php";
    // A fatal error does not return but jumps out through the engine's bailout. zend_try catches
    // that jump here, so the checks and the handle's cleanup after it still run.
    zend_try {
        zend_compile_file(&handle, ZEND_REQUIRE, tsrm_ls);
    } zend_end_try();
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ(E_COMPILE_ERROR, errors[1].type);
    zend_destroy_file_handle(&handle, tsrm_ls);
}
