/*
** test_error.cpp: where zend_error says an error happened, what the
** executor reports about the running code, and the error callback that
** serves until main/ installs its own.
*/
#include "core_engine.h"

namespace {

class Error : public CoreEngine {
protected:
    zend_op_array script = {};
    zend_op ops[2] = {};
    zend_op *running = nullptr;

    void SetUp() override
    {
        CoreEngine::SetUp();
        finish_startup();
        start_request();
        script.type = ZEND_USER_FUNCTION;
        script.filename = "/srv/run.php";
        ops[1].lineno = 12;
        running = &ops[1];
    }

    // Compiles nothing: it only sets the globals from which the place is read. They hold until a
    // bailout clears in_compilation.
    void compile(const char *file, int line)
    {
        CG(in_compilation) = 1;
        CG(compiled_filename) = (char *) file;
        CG(zend_lineno) = line;
    }

    void execute(void)
    {
        EG(in_execution) = 1;
        EG(active_op_array) = &script;
        // The engine gets the address of the member, not of an instruction, so running has to
        // outlive this call.
        EG(opline_ptr) = &running;
    }

    core_error raise(int type)
    {
        zend_try {
            zend_error(type, "%s %d", "value", 42);
        } zend_end_try();
        return core_errors().back();
    }
};

TEST_F(Error, OutsideOfCodeThePlaceIsUnknown)
{
    core_error e = raise(E_WARNING);

    EXPECT_EQ(E_WARNING, e.type);
    EXPECT_EQ("value 42", e.message);
    EXPECT_EQ("Unknown", e.file);
    EXPECT_EQ(0u, e.line);
}

TEST_F(Error, ThePlaceIsTheCodeBeingCompiledBeforeTheCodeBeingRun)
{
    execute();
    core_error running_error = raise(E_NOTICE);
    EXPECT_EQ("/srv/run.php", running_error.file);
    EXPECT_EQ(12u, running_error.line);

    /* an include compiled while the script runs */
    compile("/srv/inc.php", 7);
    core_error compile_error = raise(E_COMPILE_ERROR);
    EXPECT_EQ("/srv/inc.php", compile_error.file);
    EXPECT_EQ(7u, compile_error.line);
}

TEST_F(Error, CoreErrorsNeverNameAPlace)
{
    execute();
    compile("/srv/inc.php", 7);
    // The warning goes first because it returns. The bailout after E_CORE_ERROR clears both the
    // compiling and the executing flag, so a type placed after it would be raised outside of code.
    for (int type : {E_CORE_WARNING, E_CORE_ERROR}) {
        core_error e = raise(type);
        EXPECT_EQ("Unknown", e.file) << type;
        EXPECT_EQ(0u, e.line) << type;
    }
}

TEST_F(Error, ExecutorQueries)
{
    zend_op_array named = script;
    zend_internal_function builtin = {};
    zend_execute_data frame = {};

    EXPECT_FALSE(zend_is_executing(tsrm_ls));
    EXPECT_STREQ("[no active file]", zend_get_executed_filename(tsrm_ls));
    EXPECT_EQ(0u, zend_get_executed_lineno(tsrm_ls));
    EXPECT_EQ(nullptr, get_active_function_name(tsrm_ls));

    execute();
    EG(current_execute_data) = &frame;
    // The function name in script is null, which is reported as "main"; the copy in named gets a
    // name of its own.
    frame.function_state.function = (zend_function *) &script;
    EXPECT_TRUE(zend_is_executing(tsrm_ls));
    EXPECT_STREQ("/srv/run.php", zend_get_executed_filename(tsrm_ls));
    EXPECT_EQ(12u, zend_get_executed_lineno(tsrm_ls));
    EXPECT_STREQ("main", get_active_function_name(tsrm_ls));

    named.function_name = "render";
    frame.function_state.function = (zend_function *) &named;
    EXPECT_STREQ("render", get_active_function_name(tsrm_ls));

    builtin.type = ZEND_INTERNAL_FUNCTION;
    builtin.function_name = "strlen";
    frame.function_state.function = (zend_function *) &builtin;
    EXPECT_STREQ("strlen", get_active_function_name(tsrm_ls));
}

TEST_F(Error, AThrownExceptionReportsTheLineThatThrew)
{
    zend_op thrower = {};
    zval exception = {};

    execute();
    ops[1].opcode = ZEND_HANDLE_EXCEPTION;
    ops[1].lineno = 0;
    thrower.lineno = 30;
    EG(exception) = &exception;
    EG(opline_before_exception) = &thrower;
    EXPECT_EQ(30u, zend_get_executed_lineno(tsrm_ls));
    // exception is a local, so the global must not still point to it when TearDown ends the
    // request.
    EG(exception) = NULL;
}

/* Without an error function from main/, errors go to standard error. */
class DefaultErrorCallback : public ::testing::Test {
protected:
    void ***tsrm_ls = nullptr;

    void SetUp() override
    {
        tsrm_startup(1, 1, 0, NULL);
        zend_startup(NULL, NULL);
        tsrm_ls = (void ***) ts_resource(0);
        zend_post_startup(tsrm_ls);
        zend_activate(tsrm_ls);
        // Leaves notices out, so "hidden" is raised but not written.
        EG(error_reporting) = E_ALL & ~E_NOTICE;
    }
    void TearDown() override
    {
        zend_deactivate(tsrm_ls);
        zend_shutdown(tsrm_ls);
        tsrm_shutdown();
    }
};

TEST_F(DefaultErrorCallback, WritesReportedLevelsAndBailsOutAfterFatalOnes)
{
    volatile int returned = 0;

    CG(in_compilation) = 1;
    CG(compiled_filename) = (char *) "/srv/a.php";
    CG(zend_lineno) = 3;
    ::testing::internal::CaptureStderr();
    // The last error bails out; the try brings control back so that the capture can be ended and
    // read.
    zend_try {
        zend_error(E_NOTICE, "hidden");
        zend_error(E_WARNING, "careful %s", "now");
        returned = 1;
        zend_error(E_COMPILE_ERROR, "broken");
        returned = 2;
    } zend_end_try();
    std::string text = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(1, returned);
    EXPECT_EQ("PHP Warning:  careful now in /srv/a.php on line 3\n"
              "PHP Fatal error:  broken in /srv/a.php on line 3\n",
              text);
}

} // namespace
